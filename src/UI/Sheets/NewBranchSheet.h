#pragma once

#include <QDialog>

class ElidedLabel;
class LineLimitedLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkspaceStore;

// Names a new branch of the active repository, starting at the store's start point (else HEAD), and whether
// to switch to it. Creating stays disabled, saying why, for a name git would refuse or that clashes with a
// listed branch. Hands both to the store's createBranch and closes; the store cleans the name, checks it
// again against git, runs git and reports.
class NewBranchSheet final : public QDialog {
public:
    explicit NewBranchSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

private:
    void showStartingPoint();
    void validate();
    void create();

    WorkspaceStore& m_store;
    ElidedLabel* m_subtitle;
    QLineEdit* m_nameField;
    LineLimitedLabel* m_nameProblem;
    QCheckBox* m_checkout;
    QPushButton* m_createButton;
};
