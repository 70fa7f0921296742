#pragma once

#include <QDialog>

class ContentUnavailableView;
class DesignButton;
class QLabel;
class QListView;
class QStackedWidget;
class QWidget;
class StackSheetRowsModel;
class WorkspaceStore;
struct StackedBranchNode;

// The active repository's inferred branch stack as an indented tree, with Refresh, Restack All and a
// confirmed lease push of the stack, a Checkout and a Compare per branch, and the latest restack's log.
// It runs no git itself: every action is a store operation, which keeps running when the sheet closes.
class StackedBranchesSheet final : public QDialog {
    Q_OBJECT

public:
    explicit StackedBranchesSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void showState();
    void checkout(const StackedBranchNode& node);
    void compare(const StackedBranchNode& node);
    void confirmPush();

    WorkspaceStore& m_store;
    StackSheetRowsModel* m_rows = nullptr;
    DesignButton* m_refresh = nullptr;
    DesignButton* m_restack = nullptr;
    DesignButton* m_push = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_loadingPage = nullptr;
    QListView* m_list = nullptr;
    ContentUnavailableView* m_emptyPage = nullptr;
    QWidget* m_footerProgress = nullptr;
    QLabel* m_footerCounts = nullptr;
};
