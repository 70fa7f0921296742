#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitPathspec.h"

namespace {

QString stashRef(int index) { return "stash@{" + QString::number(index) + '}'; }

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
    git({"stash", pop ? "pop" : "apply", stashRef(index)});
}

void RepositoryActor::stashDrop(int index) const { git({"stash", "drop", stashRef(index)}); }
