#pragma once

#include "Core/Models/CommitModels.h"
#include "Core/Models/RefModels.h"

#include <QDialog>

class QLabel;
class QPushButton;
class SegmentedControl;
class SymbolView;
class WorkspaceStore;

// Moves the current branch to one commit with a chosen reset mode (mixed at first, every time). The hard
// mode turns the sheet red and makes the button destructive; none asks again. Hands the commit and the mode
// to the store's performReset and closes; the store runs git and reports.
class ResetCommitSheet final : public QDialog {
public:
    ResetCommitSheet(WorkspaceStore& store, Commit commit, QWidget* parent = nullptr);

    GitResetMode mode() const { return m_mode; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showMode();
    void reset();

    WorkspaceStore& m_store;
    Commit m_commit;
    GitResetMode m_mode = GitResetMode::mixed;
    SymbolView* m_symbol;
    SegmentedControl* m_modePicker;
    QLabel* m_description;
    QPushButton* m_resetButton;
};
