#pragma once

#include <QDialog>

class ElidedLabel;
class QCheckBox;
class QLineEdit;
class WorkspaceStore;

// Stashes the working-copy changes of the active repository with an optional message, untracked files
// included or not. Hands both to the store's createStash and closes; the store checks for a clean working
// copy, runs git and reports.
class NewStashSheet final : public QDialog {
public:
    explicit NewStashSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    void showWorkingCopy();
    void save();

    WorkspaceStore& m_store;
    ElidedLabel* m_subtitle;
    QLineEdit* m_messageField;
    QCheckBox* m_includeUntracked;
};
