#pragma once

#include <QWidget>

class QTabWidget;
class WorkspaceStore;

// The content of the Settings window: five tabs (General, Git Engine, AI & Templates, GitHub, Diff & Font)
// in a fixed frame 610 wide, at least 450 high and as high as the General tab, the first one shown, needs
// to show all of itself where the screen has room. Each control reads its user-defaults value when the view is built and writes
// it only when the user changes it; opening the window writes nothing.
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize smallestSize{610, 450};

    explicit SettingsView(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The tab symbols are drawn in the text colour, so they follow the appearance.
    void paintTabSymbols();
    int generalTabHeight() const;

    QTabWidget* m_tabs = nullptr;
};
