#pragma once

// Reads and writes the workspace file, `workspace.json` in the data folder. Holds no state: every call
// finds the file anew. Calls run synchronously on the calling thread; the store makes them on the main
// thread only, so two saves never overlap. Another process writing the same file is not guarded against.

#include "Core/Persistence/PersistedWorkspace.h"

#include <optional>

namespace WorkspacePersistence {

struct LoadResult {
    // Nothing when the file is missing or cannot be read or decoded.
    std::optional<PersistedWorkspace> workspace;
    // The file is there but could not be read or decoded, so the store can tell the user why the library
    // starts empty. Loading leaves the file as found; the next save moves it aside before writing.
    bool foundUnreadableFile = false;
};

LoadResult load();

// Writes the whole document atomically: a reader sees the previous document or the new one, never half of
// either. Failures are dropped silently and leave the previous file as it was. A file in the way that
// cannot be read or decoded is first renamed to "workspace.json.unreadable-<UTC time>" beside it, so it is
// never replaced unseen; and a symbolic link in the file's place is replaced itself, never written through.
void save(const PersistedWorkspace& workspace);

}  // namespace WorkspacePersistence
