#pragma once

#include "UI/WorkingCopy/WorkingCopyBanner.h"

class CompactButton;
class WorkspaceStore;

// Shown while a merge, rebase, cherry-pick or revert waits for the user: what is in progress, how many
// conflicted files remain, and Abort and Continue. Continue waits until no conflict is left and no git
// operation runs.
class OperationBannerView final : public WorkingCopyBanner {
    Q_OBJECT
public:
    explicit OperationBannerView(WorkspaceStore& store, QWidget* parent = nullptr);

    // "All conflicts resolved — ready to continue", or how many conflicted files remain.
    static QString subtitle(qsizetype conflictCount);

private:
    void refresh();

    WorkspaceStore& m_store;
    QLabel* m_title;
    QLabel* m_subtitle;
    CompactButton* m_continue;
};
