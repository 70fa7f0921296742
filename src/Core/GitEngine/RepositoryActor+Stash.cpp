#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitPathspec.h"

namespace {

QString stashRef(int index) { return "stash@{" + QString::number(index) + '}'; }

// Whether the stash that stash@{index} names now has left the stash list: what a pop or a drop did, whatever
// git's exit code (a reference-transaction hook refusing the update of refs/stash fails it afterwards; git's
// words then stay in the activity log).
std::function<bool()> stashLeftTheList(const RepositoryActor& actor, int index) {
    const std::optional<QString> stash = actor.stashCommitSHA(index);
    return [&actor, stash] {
        if (!stash) return false;
        const GitCLIResult listed =
            actor.cli().run({"stash", "list", "--format=%H"}, actor.repositoryURL(), {.allowNonZeroExit = true});
        return listed.exitCode == 0 && !GitOutputText::nonEmptyLines(listed.stdout).contains(QStringView(*stash));
    };
}

}  // namespace

void RepositoryActor::stashSave(const QString& message, bool includeUntracked) const {
    QStringList arguments{"stash", "push"};
    if (includeUntracked) arguments << "-u";
    if (const QString trimmed = message.trimmed(); !trimmed.isEmpty()) arguments << "-m" << trimmed;
    git(arguments);
}

void RepositoryActor::stashSpecificPaths(const QStringList& paths, const QString& message) const {
    if (paths.isEmpty()) return;
    // Untracked files among the paths are stashed (and removed) like tracked ones.
    QStringList arguments{"stash", "push", "-u"};
    if (const QString trimmed = message.trimmed(); !trimmed.isEmpty()) arguments << "-m" << trimmed;
    arguments << "--" << literalPathspecs(paths);
    git(arguments);
}

void RepositoryActor::stashApply(int index, bool pop) const {
    if (!pop) {
        git({"stash", "apply", stashRef(index)});
        return;
    }
    // Git drops the stash only once it applied it.
    runJudgedByState(*this, {"stash", "pop", stashRef(index)}, stashLeftTheList(*this, index));
}

void RepositoryActor::stashDrop(int index) const {
    runJudgedByState(*this, {"stash", "drop", stashRef(index)}, stashLeftTheList(*this, index));
}
