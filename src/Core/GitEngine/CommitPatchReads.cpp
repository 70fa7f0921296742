#include "Core/GitEngine/CommitPatchReads.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"

namespace CommitPatchReads {

namespace {

QString gitOutput(const RepositoryActor& actor, const QStringList& arguments) {
    return actor.cli().run(arguments, actor.repositoryURL()).stdout;
}

}  // namespace

bool isMergeCommit(const RepositoryActor& actor, const QString& sha) {
    const QString commitAndParents = gitOutput(actor, {"rev-list", "--parents", "-n", "1", "--end-of-options", sha});
    return commitAndParents.split(u' ', Qt::SkipEmptyParts).size() > 2;
}

QString formatPatch(const RepositoryActor& actor, const QString& sha) {
    // The patch is read as UTF-8 text, so its message is asked for in UTF-8 whatever the configuration says.
    return gitOutput(actor, QStringList{"format-patch", "-1", "--stdout", "--encoding=UTF-8"} + pinnedPathPrefixes() +
                                QStringList{"--end-of-options", sha});
}

QString changeToExplain(const RepositoryActor& actor, const QString& sha) {
    requireNotOption(sha, QStringLiteral("commit"));
    if (!isMergeCommit(actor, sha)) return formatPatch(actor, sha);
    return gitOutput(actor, QStringList{"diff", "--no-color", "--no-ext-diff", "--no-textconv"} + pinnedPathPrefixes() +
                                QStringList{"--end-of-options", sha + QStringLiteral("^1"), sha, "--"});
}

}  // namespace CommitPatchReads
