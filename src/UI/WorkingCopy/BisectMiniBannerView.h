#pragma once

#include "UI/WorkingCopy/WorkingCopyBanner.h"

class CompactButton;
class WorkspaceStore;

// Shown while a bisect runs: the commit under test, with Good, Bad and Exit. The three rest while a bisect
// step runs, so a double click never marks a second commit that nobody tested.
class BisectMiniBannerView final : public WorkingCopyBanner {
    Q_OBJECT
public:
    explicit BisectMiniBannerView(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    void refresh();

    WorkspaceStore& m_store;
    QLabel* m_commit;
    QList<CompactButton*> m_buttons;
};
