#include "Core/GitEngine/CommitPatchReads.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitOutputText.h"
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

QByteArray formatPatch(const RepositoryActor& actor, const QString& sha) {
    // The file contents stay as git wrote them, whatever their encoding, or the patch would not apply; the
    // message is asked for in UTF-8 whatever the configuration says, so that it reads as text when shown.
    return actor.cli()
        .run(QStringList{"format-patch", "-1", "--stdout", "--encoding=UTF-8"} + pinnedPathPrefixes() +
                 QStringList{"--end-of-options", sha},
             actor.repositoryURL(), {.readsOutputAsBytes = true})
        .stdoutBytes;
}

QString changeToExplain(const RepositoryActor& actor, const QString& sha) {
    requireNotOption(sha, QStringLiteral("commit"));
    if (!isMergeCommit(actor, sha)) return GitOutputText::decoded(formatPatch(actor, sha));
    return gitOutput(actor, QStringList{"diff", "--no-color", "--no-ext-diff", "--no-textconv"} + pinnedPathPrefixes() +
                                QStringList{"--end-of-options", sha + QStringLiteral("^1"), sha, "--"});
}

}  // namespace CommitPatchReads
