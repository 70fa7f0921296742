#pragma once

#include <QDialog>

class CapsuleBadge;
class LineLimitedLabel;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class WorkspaceStore;

// Follows and shows the pre-commit review: a progress view while the store's review runs, then its summary
// and findings (or an all-clear card), or git's error when the diff could not be read. It never starts a
// review on opening (the operation that opens it has started one); "Re-Scan" runs it again. A view over
// the store only.
class PreCommitAIReviewSheet final : public QDialog {
public:
    explicit PreCommitAIReviewSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void showReview();
    void showResult();

    WorkspaceStore& m_store;
    CapsuleBadge* m_badge;
    QPushButton* m_rescanButton;
    QStackedWidget* m_body;
    QWidget* m_progressPage;
    QWidget* m_resultPage;
    QWidget* m_failurePage;
    QWidget* m_emptyPage;
    QWidget* m_resultContent = nullptr;
    LineLimitedLabel* m_failureText;
};
