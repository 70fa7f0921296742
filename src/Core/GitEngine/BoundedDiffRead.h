#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/Models/WorkingCopyModels.h"

// How much of one file's text diff is read: it is what the viewer shows and what staging and discarding
// choose lines from. A generated file, a minified bundle or a data dump can make git print gigabytes;
// past the bound git is stopped, so what is read, parsed and kept never costs more than this.
namespace BoundedDiffRead {

inline constexpr qsizetype maxBytes = qsizetype(8) << 20;
// Each line becomes a record of its own, so lines are bounded too: a diff of one-character lines costs
// its records, not its bytes.
inline constexpr qsizetype maxLines = 50'000;

// Options for a diff run read within the bound, as bytes, with a non-zero exit handed back.
GitRunOptions options();

// The hunks of such a run. When git was stopped at the bound, its last hunk may be cut short: it is left
// out, and the list says that the diff goes on.
DiffHunkList hunksOf(const GitCLIResult& run, bool isStaged);

}  // namespace BoundedDiffRead
