#pragma once

#include <QObject>
#include <QPointer>

class BranchDropDialog;
class QWidget;
class WorkspaceStore;

// Shows the confirmations of the main window while the store asks for them: the branch-drop question while
// `branchDropPrompt` is set. Each is a window-modal dialog built fresh for every request; however it
// closes, the request is cleared, and clearing the request closes it.
class ConfirmationDialogController final : public QObject {
    Q_OBJECT
public:
    ConfirmationDialogController(WorkspaceStore& store, QWidget* window);

private:
    void syncBranchDrop();

    WorkspaceStore& m_store;
    QPointer<QWidget> m_window;
    QPointer<BranchDropDialog> m_branchDrop;
};
