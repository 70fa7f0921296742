#include "Core/State/WorkspaceStore+GitAction.h"

namespace {

const QString traySymbol = QStringLiteral("tray");
const QString savedSymbol = QStringLiteral("archivebox.fill");

// Answers whether stash@{n} still names the stash the user chose. Saving or dropping a stash renumbers the
// others, so an index read with an older list may name another stash by now.
bool stillNamesChosenStash(const RepositoryActor& actor, const StashEntry& stash) {
    const auto sha = actor.stashCommitSHA(stash.index);
    return sha && !stash.sha.isEmpty() && *sha == stash.sha;
}

ToastMessage stashChangedToast(const StashEntry& stash) {
    return ToastMessage{.title = stash.refName()
                                 + QStringLiteral(" is no longer the chosen stash: the stash list changed"),
                        .symbol = QStringLiteral("exclamationmark.triangle.fill"),
                        .isError = true};
}

// The last component of a repository-relative path.
QString fileName(const QString& path) { return path.section(u'/', -1); }

} // namespace

void WorkspaceStore::createStash(const QString& message, bool includeUntracked) {
    const auto repository = activeRepository();
    if (!repository) return;
    // Judged by the last refresh; git is not asked.
    if (repository->workingCopyFiles.isEmpty()) {
        showToast(QStringLiteral("Working copy is clean — nothing to stash"), traySymbol, true);
        return;
    }
    runGitAction(
        [actor = actorFor(*repository), message, includeUntracked] { actor->stashSave(message, includeUntracked); }, {},
        [] {}, [] { return ToastMessage{.title = QStringLiteral("Saved stash"), .symbol = savedSymbol}; });
}

void WorkspaceStore::applyStash(const StashEntry& stash, bool pop) {
    const auto repository = activeRepository();
    if (!repository) return;
    // A refusal reloads too: the list the user chose from is out of date.
    runGitAction(
        [actor = actorFor(*repository), stash, pop] {
            if (!stillNamesChosenStash(*actor, stash)) return false;
            actor->stashApply(stash.index, pop);
            return true;
        },
        {}, [](bool) {},
        [stash, pop](bool acted) {
            if (!acted) return stashChangedToast(stash);
            const QString verb = pop ? QStringLiteral("Popped ") : QStringLiteral("Applied ");
            return ToastMessage{.title = verb + stash.refName(), .symbol = QStringLiteral("tray.and.arrow.up")};
        });
}

void WorkspaceStore::popLatestStash(bool pop) {
    const auto repository = activeRepository();
    if (repository && !repository->stashes.isEmpty()) {
        applyStash(repository->stashes.first(), pop);
        return;
    }
    showToast(QStringLiteral("No stashes available to ") + (pop ? QStringLiteral("pop") : QStringLiteral("apply")),
              traySymbol, true);
}

void WorkspaceStore::dropStash(const StashEntry& stash) {
    const auto repository = activeRepository();
    if (!repository) return;
    runGitAction(
        [actor = actorFor(*repository), stash] {
            if (!stillNamesChosenStash(*actor, stash)) return false;
            actor->stashDrop(stash.index);
            return true;
        },
        {}, [](bool) {},
        [stash](bool acted) {
            if (!acted) return stashChangedToast(stash);
            return ToastMessage{.title = QStringLiteral("Dropped ") + stash.refName(),
                                .symbol = QStringLiteral("trash")};
        });
}

void WorkspaceStore::stashSingleFile(const FileChange& file) {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString name = fileName(file.path);
    runGitAction(
        [actor = actorFor(*repository), path = file.path, name] {
            actor->stashSpecificPaths({path}, QStringLiteral("Partial stash: ") + name);
        },
        {}, [] {}, [name] { return ToastMessage{.title = QStringLiteral("Stashed ") + name, .symbol = savedSymbol}; });
}
