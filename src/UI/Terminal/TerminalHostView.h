#pragma once

#include <QPointer>
#include <QWidget>

class TerminalView;

// The frame a terminal is shown in: the terminal's own background around it (6 points on the left, 4 on
// the other sides), clipping it to its bounds. A session's view can be shown in one place only, so
// attaching takes it from wherever it was and gives it the keyboard focus.
class TerminalHostView final : public QWidget {
    Q_OBJECT

public:
    explicit TerminalHostView(QWidget* parent = nullptr);

    // Shows `terminal` (none shows the bare background); a no-op when it is already the one shown.
    void attach(TerminalView* terminal);
    TerminalView* mountedTerminal() const { return m_mountedTerminal; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<TerminalView> m_mountedTerminal;
};
