#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/CommitPatchReads.h"
#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"

namespace {

// Pinned against user configuration: colour codes, an external diff tool's output or text converted for
// display would not apply as a patch, and neither would a change of a binary file without its bytes or
// paths without the "a/" and "b/" that git apply expects.
const QStringList patchOptions = QStringList{QStringLiteral("--binary"), QStringLiteral("--no-color"),
                                             QStringLiteral("--no-ext-diff"), QStringLiteral("--no-textconv")} +
                                 pinnedPathPrefixes();

}  // namespace

QByteArray RepositoryActor::exportCommitPatch(const QString& sha) const {
    requireNotOption(sha, "commit");
    // A merge commit has no one patch (format-patch would print nothing for it), so it is refused in words.
    if (CommitPatchReads::isMergeCommit(*this, sha))
        throw GitCLIError::invalidArgument(
            QStringLiteral("%1 is a merge commit; a patch can only be made of a commit with one parent.")
                .arg(sha.left(7)));
    const QByteArray patch = CommitPatchReads::formatPatch(*this, sha);
    if (patch.trimmed().isEmpty())
        throw GitCLIError::invalidArgument(
            QStringLiteral("Commit %1 changes no file, so there is no patch to make of it.").arg(sha.left(7)));
    return patch;
}

QByteArray RepositoryActor::createPatchFromWorkingCopy(bool stagedOnly) const {
    QStringList arguments{QStringLiteral("diff")};
    if (stagedOnly) arguments.append(QStringLiteral("--cached"));
    return git(arguments + patchOptions, {.readsOutputAsBytes = true}).stdoutBytes;
}

QString RepositoryActor::checkPatch(const QString& patchPath) const {
    return git({"apply", "--stat", "--check", "--", patchPath}).stdout;
}

void RepositoryActor::applyPatch(const QString& patchPath, bool asCommit) const {
    // A stopped "am" stays in progress as git leaves it, for the operation banner to continue or abort.
    if (asCommit)
        git({"am", "--", patchPath});
    else
        git({"apply", "--", patchPath});
}
