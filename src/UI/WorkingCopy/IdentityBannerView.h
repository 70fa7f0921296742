#pragma once

#include "UI/WorkingCopy/WorkingCopyBanner.h"

class CompactButton;
class ElidedLabel;
class WorkspaceStore;

// Shown while the repository's git identity differs from the default profile of its folder: both
// e-mails, and a button that writes the expected profile into the repository. The button waits while a
// profile is being written.
class IdentityBannerView final : public WorkingCopyBanner {
    Q_OBJECT
public:
    explicit IdentityBannerView(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    void refresh();

    WorkspaceStore& m_store;
    ElidedLabel* m_detail;
    CompactButton* m_switch;
};
