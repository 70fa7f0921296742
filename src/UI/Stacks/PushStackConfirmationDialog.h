#pragma once

#include "UI/Dialogs/ConfirmationDialog.h"

class WorkspaceStore;

// Asks before the stack's branches are pushed with --force-with-lease, counting the branches the push
// sends (every branch of the stack but the trunk).
class PushStackConfirmationDialog final : public ConfirmationDialog {
    Q_OBJECT

public:
    PushStackConfirmationDialog(WorkspaceStore& store, int branchCount, QWidget* parent);
};
