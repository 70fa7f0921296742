#pragma once

#include <QDialog>

class DesignButton;
class LineLimitedLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SymbolView;
class WorkspaceStore;

// Runs a bisect session in the active repository. Without a session: a form naming the bad commit and a
// known good one among the loaded history. During one: the commit under test (or, once git has found it,
// the first bad commit), git's last words, and Mark Good, Mark Bad, Skip and Exit, which rest while a step
// runs. Every action is a store operation.
class BisectManagerSheet final : public QDialog {
    Q_OBJECT
public:
    // The good-commit picker lists at most this many of the loaded commits (the newest is the bad one).
    static constexpr int maxPickerCommits = 80;

    explicit BisectManagerSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* makeStartForm();
    QWidget* makeSessionView();
    void showState();
    void updateStartButton();
    void start();

    WorkspaceStore& m_store;
    QWidget* m_startForm = nullptr;
    QLineEdit* m_badRef = nullptr;
    QComboBox* m_goodCommit = nullptr;
    DesignButton* m_start = nullptr;
    QWidget* m_sessionView = nullptr;
    SymbolView* m_commitSymbol = nullptr;
    QLabel* m_commitCaption = nullptr;
    QLabel* m_commitSHA = nullptr;
    QLabel* m_commitSubject = nullptr;
    QWidget* m_messageBox = nullptr;
    LineLimitedLabel* m_message = nullptr;
    DesignButton* m_markGood = nullptr;
    DesignButton* m_markBad = nullptr;
    DesignButton* m_skip = nullptr;
    DesignButton* m_exit = nullptr;
};
