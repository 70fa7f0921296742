/*
 * Sets the limits for a diff run and turns its output into hunks, dropping the tail of a cut run.
 */
#include "Core/GitEngine/BoundedDiffRead.h"

#include "Core/GitEngine/GitParsers+Diff.h"

namespace BoundedDiffRead {

GitRunOptions options() {
    return {.allowNonZeroExit = true, .readsOutputAsBytes = true, .maxOutputBytes = maxBytes, .maxOutputLines = maxLines};
}

DiffHunkList hunksOf(const GitCLIResult& run, bool isStaged) {
    QByteArrayView output = run.stdoutBytes;
    if (run.isOutputCut) {
        // The + 1 keeps the line feed ending the previous hunk; without a match nothing is left to
        // parse.
        const qsizetype lastHunk = output.lastIndexOf("\n@@ ");
        output = output.first(lastHunk < 0 ? 0 : lastHunk + 1);
    }
    return {GitParsers::parseUnifiedDiff(output, isStaged), run.isOutputCut};
}

}  // namespace BoundedDiffRead
