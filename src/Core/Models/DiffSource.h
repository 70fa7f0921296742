#pragma once

// Where the files a diff view shows come from. Each view has one for its life: the working copy (the one
// view with staging actions), the selected commit of the history, the selected stash, or the open
// comparison of two refs. A view asks for the texts and diffs of its own source only, so two views shown
// at once (the main window behind the comparison sheet) never read each other's files.
enum class DiffSource { workingCopy, commit, stash, comparison };
