#pragma once

#include <QObject>
#include <QPointer>

class BranchDropDialog;
class ForcePushDialog;
class QWidget;
class WorkspaceStore;

// Shows the two confirmations of the main window while the store asks for them: the branch-drop question
// while `branchDropPrompt` is set, the force-push question while `isForcePushConfirmationPresented` is
// true. Each is a window-modal dialog built fresh for every request; however it closes, the request is
// cleared, and clearing the request closes it.
class ConfirmationDialogController final : public QObject {
    Q_OBJECT
public:
    ConfirmationDialogController(WorkspaceStore& store, QWidget* window);

private:
    void syncBranchDrop();
    void syncForcePush();

    WorkspaceStore& m_store;
    QPointer<QWidget> m_window;
    QPointer<BranchDropDialog> m_branchDrop;
    QPointer<ForcePushDialog> m_forcePush;
};
