#pragma once

#include <QDialog>

class CapsuleBadge;
class ElidedLabel;
class LineLimitedLabel;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class WorkspaceStore;

// Shows the store's explanation of a change: busy while it is computed, then what changed and why, the
// affected modules, the key changes and the risks to review, with a badge telling a model's explanation
// from the offline one; "Copy Markdown" puts it on the clipboard; or why the change could not be read. It
// starts nothing: the explain operations open it. A view over the store only.
class AIExplainSheet final : public QDialog {
public:
    explicit AIExplainSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void showExplanation();
    void showResult();
    void copyMarkdown();

    WorkspaceStore& m_store;
    CapsuleBadge* m_badge;
    ElidedLabel* m_resultTitle;
    QPushButton* m_copyButton;
    QStackedWidget* m_content;
    QWidget* m_busyPage;
    QWidget* m_resultPage;
    QWidget* m_failurePage;
    LineLimitedLabel* m_failureText;
    QWidget* m_emptyPage;
    QWidget* m_resultScroll = nullptr;
};
