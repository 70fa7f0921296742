#pragma once

#include "UI/WorkingCopy/WorkingCopyBanner.h"

class CompactButton;
class WorkspaceStore;

// Shown while a bisect runs: the commit under test, with Good, Bad and Exit. After a click the three wait
// until the step has reported (the bisect state changed or a toast came), so a double click never marks a
// second commit that nobody tested.
class BisectMiniBannerView final : public WorkingCopyBanner {
    Q_OBJECT
public:
    explicit BisectMiniBannerView(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    void refresh();
    void startStep();
    void endStep();

    WorkspaceStore& m_store;
    QLabel* m_commit;
    QList<CompactButton*> m_buttons;
    bool m_isStepRunning = false;
};
