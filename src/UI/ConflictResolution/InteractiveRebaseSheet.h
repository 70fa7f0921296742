#pragma once

#include "Core/Models/CommitModels.h"
#include "Core/Models/OperationStateModels.h"

#include <QDialog>

class ContentUnavailableView;
class QLabel;
class QPushButton;
class QStackedLayout;
class RebasePlanCanvas;
class WorkspaceStore;

// The planner of an interactive rebase above `baseCommit`: the commits after it, oldest first, each with
// its action, its place and, for reword and squash, its message. It edits its own copy of the plan the
// store loaded ("Reset" returns to that), refuses a plan whose first kept commit would fold into nothing,
// and hands the plan to the store's runInteractiveRebase.
class InteractiveRebaseSheet final : public QDialog {
    Q_OBJECT
public:
    InteractiveRebaseSheet(WorkspaceStore& store, const Commit& baseCommit, QWidget* parent = nullptr);

    const QList<InteractiveRebaseEntry>& entries() const { return m_entries; }

public slots:
    // Escape and the close box, like Cancel, do nothing while the sheet's rebase runs.
    void reject() override;

protected:
    // The footer's summary colour is worked out from the palette: a new appearance works it out again.
    void changeEvent(QEvent* event) override;

private:
    void syncEntries();
    void showPlan();
    void start();
    void cancel();

    WorkspaceStore& m_store;
    Commit m_baseCommit;
    QList<InteractiveRebaseEntry> m_entries;
    bool m_hasSynced = false;
    // From Start until the store has reported the rebase.
    bool m_isRebasing = false;

    QLabel* m_subtitle;
    QPushButton* m_squashAll;
    QPushButton* m_reset;
    QStackedLayout* m_content;
    RebasePlanCanvas* m_canvas;
    QWidget* m_planArea;
    ContentUnavailableView* m_empty;
    QWidget* m_loading;
    QLabel* m_footerSymbol;
    QLabel* m_footerText;
    QPushButton* m_startButton;
    QPushButton* m_cancelButton;
};
