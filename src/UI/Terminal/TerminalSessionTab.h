#pragma once

#include <QWidget>

class KelvoTerminalSession;
class StripButton;

// One session in the dock's session strip: a status dot (the brand colour while its shell runs), the
// session's title (semibold while it is the active one) and, while the dock has two sessions or more, a
// close button. A click selects the session.
class TerminalSessionTab final : public QWidget {
    Q_OBJECT

public:
    TerminalSessionTab(KelvoTerminalSession& session, QWidget* parent = nullptr);

    KelvoTerminalSession& session() const { return m_session; }
    void setActive(bool active);
    bool isActive() const { return m_isActive; }
    void setClosable(bool closable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selected();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont titleFont() const;
    void followSession();

    KelvoTerminalSession& m_session;
    StripButton* m_close;
    bool m_isActive = false;
};
