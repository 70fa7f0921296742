#pragma once

#include "Core/Models/CommitModels.h"

#include <QDialog>

class LineLimitedLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkspaceStore;

// Creates a tag at one commit: lightweight when the message is blank, annotated otherwise. Hands the name
// and the message as typed to the store's createTag and closes; the store trims, runs git and reports. A
// name that git would read as an option is refused beside the field.
class CreateTagSheet final : public QDialog {
public:
    CreateTagSheet(WorkspaceStore& store, Commit commit, QWidget* parent = nullptr);

private:
    void validate();
    void create();

    WorkspaceStore& m_store;
    Commit m_commit;
    QLineEdit* m_nameField;
    QLineEdit* m_messageField;
    LineLimitedLabel* m_nameProblem;
    QPushButton* m_createButton;
};
