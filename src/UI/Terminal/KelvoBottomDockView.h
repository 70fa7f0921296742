#pragma once

#include <QString>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CompactButton;
class DockResizeHandle;
class KelvoTerminalSession;
class QHBoxLayout;
class QStackedWidget;
class SegmentedControl;
class StripButton;
class TerminalHostView;
class TerminalSessionTab;
class WorkspaceStore;

// The resizable panel under the workspace: a Terminal tab of shell sessions that start in the active
// repository's folder, and a Git Console tab with the log of git commands. Its state (sessions, selection,
// height) lives as long as it is shown: the main window builds it when the store asks for it and deletes
// it when both presentation flags clear, which ends every shell it holds.
class KelvoBottomDockView final : public QWidget {
    Q_OBJECT

public:
    // At the default window size it leaves the working copy's list of changed files six rows and more.
    static constexpr int defaultHeight = 190;
    static constexpr int minimumHeight = 140;
    static constexpr int maximumHeight = 540;
    static constexpr const char* fontSizeKey = "kelvo.terminalFontSize";

    explicit KelvoBottomDockView(WorkspaceStore& store, QWidget* parent = nullptr);
    ~KelvoBottomDockView() override;

    int dockHeight() const { return m_dockHeight; }
    const std::vector<std::unique_ptr<KelvoTerminalSession>>& sessions() const { return m_sessions; }
    // The selected session, else the first one; none without sessions.
    KelvoTerminalSession* activeSession() const;
    // The active repository's folder with "~" expanded, else the home folder.
    QString currentRepoExpandedPath() const;

    KelvoTerminalSession& spawnNewSession(const QString& path);
    void selectSession(const QUuid& id);
    void closeSession(const QUuid& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTabBar();
    void followTab();
    void spawnFirstSessionIfNeeded();
    void rebuildSessionStrip();
    void followActiveSession();
    void updateCdButton();
    void setDockHeight(qreal height);
    double terminalFontSize() const;

    WorkspaceStore& m_store;
    int m_dockHeight = defaultHeight;
    std::optional<int> m_dragStartHeight;
    std::vector<std::unique_ptr<KelvoTerminalSession>> m_sessions;
    std::optional<QUuid> m_activeSessionID;

    DockResizeHandle* m_resizeHandle = nullptr;
    SegmentedControl* m_tabPicker = nullptr;
    QWidget* m_terminalControls = nullptr;
    QHBoxLayout* m_sessionRow = nullptr;
    std::vector<TerminalSessionTab*> m_sessionTabs;
    CompactButton* m_cdButton = nullptr;
    QStackedWidget* m_content = nullptr;
    TerminalHostView* m_terminalHost = nullptr;
    QWidget* m_console = nullptr;
};
