#pragma once

#include "UI/Dialogs/ConfirmationDialog.h"

class WorkspaceStore;

// Asks which kind of force push of the checked-out branch to run: with lease, or overwriting the remote.
// Both are always offered. It names the branch and the remote as they stand when it is built.
class ForcePushDialog final : public ConfirmationDialog {
    Q_OBJECT
public:
    ForcePushDialog(WorkspaceStore& store, QWidget* parent);
};
