#pragma once

#include <QWidget>

class CommitDescriptionEditor;
class CommitSubjectField;
class CompactButton;
class QCheckBox;
class QLabel;
class QMenu;
class WorkspaceStore;

// Where the commit message is written and the commit made: the template menu, the review and Generate
// buttons, the summary with its character counter, the growing description, Amend, the staged count and
// Commit (Ctrl+Return). The draft lives in the store, which every other view and operation shares; the
// composer only binds to it and calls the store's operations.
class CommitComposerView final : public QWidget {
    Q_OBJECT
public:
    explicit CommitComposerView(WorkspaceStore& store, QWidget* parent = nullptr);

    // A summary that is not blank, something staged (or amend on) and no git operation running.
    bool canCommit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void commitIfPossible();
    void rebuildTemplateMenu();
    void refreshDraft();
    void refreshControls();
    // The description as the person sees it, every character as it is.
    QString shownDescription() const;

    WorkspaceStore& m_store;
    CompactButton* m_templateButton;
    QMenu* m_templateMenu;
    CompactButton* m_reviewButton;
    CompactButton* m_generateButton;
    CommitSubjectField* m_subject;
    CommitDescriptionEditor* m_description;
    bool m_showingDraft = false;  // the store's own text is being shown, not edited
    QCheckBox* m_amend;
    QLabel* m_stagedCount;
    CompactButton* m_commitButton;
};
