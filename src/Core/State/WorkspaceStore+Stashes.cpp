#include "Core/State/WorkspaceStore+GitAction.h"

#include <functional>

namespace {

const QString traySymbol = QStringLiteral("tray");
const QString savedSymbol = QStringLiteral("archivebox.fill");

// Answers whether stash@{n} still names the stash the user chose. Saving or dropping a stash renumbers the
// others, so an index read with an older list may name another stash by now.
bool stillNamesChosenStash(const RepositoryActor& actor, const StashEntry& stash) {
    const auto sha = actor.stashCommitSHA(stash.index);
    return sha && !stash.sha.isEmpty() && *sha == stash.sha;
}

// Runs `save` and answers whether it made a stash. Git finds nothing to save in files it does not stash (new
// files without "include untracked", an edit undone meanwhile): it says "No local changes to save" and
// succeeds, and the newest stash is still the one from before.
bool madeStash(const RepositoryActor& actor, const std::function<void()>& save) {
    const auto newestBefore = actor.stashCommitSHA(0);
    save();
    return actor.stashCommitSHA(0) != newestBefore;
}

ToastMessage nothingStashedToast(const QString& changes) {
    return ToastMessage{.title = QStringLiteral("Nothing stashed \u2014 no %1 to save").arg(changes),
                        .symbol = traySymbol,
                        .isError = true};
}

ToastMessage stashChangedToast(const StashEntry& stash) {
    return ToastMessage{.title = stash.refName()
                                 + QStringLiteral(" is no longer the chosen stash: the stash list changed"),
                        .symbol = QStringLiteral("exclamationmark.triangle.fill"),
                        .isError = true};
}

enum class StashApplyOutcome { stashListChanged, applied, conflicted };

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
    runGitAction(repository->id,
        [actor = actorFor(*repository), message, includeUntracked] {
            return madeStash(*actor, [&] { actor->stashSave(message, includeUntracked); });
        },
        {}, [](bool) {},
        [includeUntracked](bool saved) {
            if (!saved)
                return nothingStashedToast(includeUntracked ? QStringLiteral("changes") : QStringLiteral("tracked changes"));
            return ToastMessage{.title = QStringLiteral("Saved stash"), .symbol = savedSymbol};
        });
}

void WorkspaceStore::applyStash(const StashEntry& stash, bool pop) {
    const auto repository = activeRepository();
    if (!repository) return;
    // A refusal reloads too: the list the user chose from is out of date. So does an apply that stopped on
    // conflicts: git kept the stash and left the conflicts in the working tree, where they must show now.
    runGitAction(repository->id,
        [actor = actorFor(*repository), stash, pop] {
            if (!stillNamesChosenStash(*actor, stash)) return StashApplyOutcome::stashListChanged;
            // Git refuses to apply onto unresolved conflicts; those are not this apply's.
            const bool conflictedBefore = actor->hasUnmergedPaths();
            try {
                actor->stashApply(stash.index, pop);
            } catch (const GitCLIError&) {
                if (conflictedBefore || !actor->hasUnmergedPaths()) throw;
                return StashApplyOutcome::conflicted;
            }
            return StashApplyOutcome::applied;
        },
        {}, [](StashApplyOutcome) {},
        [stash, pop](StashApplyOutcome outcome) {
            switch (outcome) {
            case StashApplyOutcome::stashListChanged: return stashChangedToast(stash);
            case StashApplyOutcome::conflicted:
                return ToastMessage{
                    .title = stash.refName()
                             + QStringLiteral(" applied with conflicts \u2014 resolve them in Working Copy; the stash is kept"),
                    .symbol = QStringLiteral("exclamationmark.triangle.fill"),
                    .isError = true};
            case StashApplyOutcome::applied: break;
            }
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
    runGitAction(repository->id,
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
    runGitAction(repository->id,
        [actor = actorFor(*repository), path = file.path, name] {
            return madeStash(*actor,
                             [&] { actor->stashSpecificPaths({path}, QStringLiteral("Partial stash: ") + name); });
        },
        {}, [](bool) {},
        [name](bool saved) {
            if (!saved) return nothingStashedToast(QStringLiteral("changes"));
            return ToastMessage{.title = QStringLiteral("Stashed ") + name, .symbol = savedSymbol};
        });
}
