#pragma once

#include "Core/Platform/DataFolder.h"

#include <QDir>

// Removes the workspace file an earlier store of the benchmarks saved (in the test-mode data folder main
// sets up, never the user's). Call it before making a store: a
// store restores the last saved workspace and loads its active repository and library summaries in the
// background, which would run beside the measurement. True, so a member can be initialised with it.
inline bool forgetSavedWorkspace() {
    QDir(DataFolder::kelvoDirectory()).removeRecursively();
    return true;
}
