/*
 * Carries out branch requests on the active repository, from switching and creating to merging,
 * rebasing and dropping one branch on another. The git methods share one path: they give
 * runGitAction a job that works through the repository's actor, a follow-up that may record an
 * undo, and a function that builds the toast, the last two fed by what the job returned. Without
 * an active repository they do nothing. Jobs that move HEAD or delete a branch read the old commit
 * first, since undo and wording depend on it. A drop sets a prompt, which the two methods at the
 * end turn into a merge or a rebase.
 */
#include "Core/State/WorkspaceStore+GitAction.h"

#include "Core/GitEngine/BranchNameRules.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/Models/BranchRef.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/Models/UndoIdentityModels.h"
#include "Core/State/OutcomeTexts.h"

#include <QDateTime>

namespace {

// Why git could not make `name` a new branch, in words rather than git's, or none. The local branches are
// read from git now, as the list the store shows may be older.
std::optional<QString> newBranchProblem(const RepositoryActor& actor, const QString& name) {
    // The name itself is judged first, so the branches are listed for a well-formed name alone.
    if (const auto problem = actor.branchNameProblem(name)) return problem;
    // lstrip=2 cuts the first two path parts, so refs/heads/feature/login is listed as
    // feature/login, the form in which the new name arrives.
    const QString listing = actor.cli()
                                .run({"for-each-ref", "--format=%(refname:lstrip=2)", "refs/heads"},
                                     actor.repositoryURL(), {.isBackgroundRead = true})
                                .stdout;
    // The listing ends with a newline; without SkipEmptyParts the split would add an empty name to
    // the existing branches.
    return BranchNameRules::clashWithExisting(name, listing.split(u'\n', Qt::SkipEmptyParts));
}

const QString branchSymbol = QStringLiteral("arrow.triangle.branch");

// Shared by merge and rebase, for the case where HeadMove::changedNothing() holds.
ToastMessage alreadyUpToDate(const QString& branch) {
    return ToastMessage{.title = OutcomeTexts::alreadyUpToDateWith(branch), .symbol = QStringLiteral("checkmark.circle")};
}

// Where HEAD was before a merge or rebase and after it. One that found the branch already contained
// ("Already up to date", "Current branch is up to date") leaves HEAD where it was.
struct HeadMove {
    HeadPosition before;
    HeadPosition after;

    // Compares commits, not branch names. A fast-forward from commit A to B counts as a change
    // although it creates no commit.
    bool changedNothing() const { return before.sha == after.sha; }
};

// A switch of HEAD: where it was and is, and the text of a post-checkout hook that failed after it.
struct Switch {
    HeadMove move;
    std::optional<QString> hookFailure;
};

} // namespace

// The future lets a caller wait for the switch; with no active repository it is already finished.
QFuture<void> WorkspaceStore::checkoutBranch(const Branch& branch) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    const auto actor = actorFor(*repository);
    return runGitAction(repository->id,
        [actor, name = branch.name] {
            // Has to come before the checkout: afterwards HEAD names the new branch and the place
            // to return to can't be read from it.
            const HeadPosition before = actor->readHeadPosition();
            // A failed post-checkout hook comes back as a value, because HEAD has moved by then.
            // The job therefore still succeeds, the undo is recorded, and the hook's text ends up
            // in the toast.
            const auto hookFailure = actor->checkoutBranch(name);
            return Switch{{before, actor->readHeadPosition()}, hookFailure};
        },
        {},
        [this, name = branch.name, repositoryID = repository->id](const Switch& done) {
            const HeadMove& move = done.move;
            // Where git says the switch started: a branch, or on a detached HEAD no branch and the commit,
            // which is what the undo returns to.
            const QString& previousBranch = move.before.branchName;
            // Leaving main gives "Switch back to main"; leaving a detached HEAD gives the
            // abbreviated commit instead. The undo entry itself keeps the unshortened sha.
            const QString previousPlace = previousBranch.isEmpty() ? shortCommitID(move.before.sha) : previousBranch;
            // The previous fields say where HEAD was, the left fields where the switch put it.
            // Both come from git's own answers in the job, not from the branch list in the store.
            recordUndoAction(GitUndoAction{.kind = GitUndoAction::Kind::checkout,
                                           .title = QStringLiteral("Switched to ") + name,
                                           .detail = QStringLiteral("Switch back to ") + previousPlace,
                                           .previousHeadSHA = move.before.sha,
                                           .previousBranchName = previousBranch,
                                           .timestamp = QDateTime::currentDateTimeUtc(),
                                           .repositoryID = repositoryID,
                                           .leftBranchName = move.after.branchName,
                                           .leftHeadSHA = move.after.sha});
        },
        [name = branch.name](const Switch& done) {
            return OutcomeTexts::withHookWarning(
                ToastMessage{.title = QStringLiteral("Checked out ") + name, .symbol = branchSymbol}, done.hookFailure);
        });
}

// The name is normalized before anything else, and one that comes out empty is dropped without a
// message. The normalized form is then used for the check, for git and for the toast. No undo is
// recorded.
void WorkspaceStore::createBranch(const QString& name, bool checkout, const std::optional<QString>& startPoint) {
    const QString branchName = BranchNameRules::normalized(name);
    if (branchName.isEmpty()) return;
    const auto repository = activeRepository();
    if (!repository) return;
    runGitAction(repository->id,
        [actor = actorFor(*repository), branchName, checkout, startPoint] {
            // Checked inside the job, right before the branch is made. Throwing ends the job
            // before createBranch is reached, with the same error type that git's own failures
            // have.
            if (const auto problem = newBranchProblem(*actor, branchName)) throw GitCLIError::invalidArgument(*problem);
            return actor->createBranch(branchName, checkout, startPoint);
        },
        {}, [](const std::optional<QString>&) {},
        [branchName](const std::optional<QString>& hookFailure) {
            return OutcomeTexts::withHookWarning(
                ToastMessage{.title = QStringLiteral("Created branch ") + branchName, .symbol = branchSymbol},
                hookFailure);
        });
}

// The start point is set before the sheet is presented, so the sheet finds it in place when it
// opens.
void WorkspaceStore::presentNewBranchSheet(const QString& startPoint) {
    setNewBranchStartPoint(startPoint);
    setIsNewBranchSheetPresented(true);
}

// The job hands the deleted branch's last commit to the follow-up, which offers to recreate the
// branch there. The force flag goes to the actor unchanged.
void WorkspaceStore::deleteBranch(const Branch& branch, bool force) {
    const auto repository = activeRepository();
    if (!repository) return;
    runGitAction(repository->id,
        [actor = actorFor(*repository), name = branch.name, force] {
            // The full hash, read before the branch goes: an abbreviated one may name several commits
            // once the repository grows.
            const auto tip = actor->resolveCommit(fullBranchRef(name));
            // Must stay after the lookup above: once the ref is gone, its name no longer leads to
            // the commit.
            actor->deleteBranch(name, force);
            // A tip that could not be resolved becomes an empty string. The branch is deleted and
            // the toast shown all the same, but no undo is recorded.
            return tip.value_or(QString());
        },
        {},
        [this, name = branch.name, repositoryID = repository->id](const QString& tip) {
            // Without a known tip there is nothing to recreate the branch at.
            if (tip.isEmpty()) return;
            // previousHeadSHA holds the tip of the deleted branch here, not a position of HEAD;
            // affectedBranchName says which branch it belongs to.
            recordUndoAction(GitUndoAction{.kind = GitUndoAction::Kind::deleteBranch,
                                           .title = QStringLiteral("Deleted branch ") + name,
                                           .detail = QStringLiteral("Recreate %1 at %2").arg(name, shortCommitID(tip)),
                                           .previousHeadSHA = tip,
                                           .affectedBranchName = name,
                                           .timestamp = QDateTime::currentDateTimeUtc(),
                                           .repositoryID = repositoryID});
        },
        [name = branch.name](const QString&) {
            return ToastMessage{.title = QStringLiteral("Deleted branch ") + name, .symbol = QStringLiteral("trash")};
        });
}

// An empty normalized name is ignored, as in createBranch. The rename records no undo.
void WorkspaceStore::renameBranch(const Branch& branch, const QString& newName) {
    const QString normalizedName = BranchNameRules::normalized(newName);
    if (normalizedName.isEmpty()) return;
    const auto repository = activeRepository();
    if (!repository) return;
    runGitAction(repository->id,
        [actor = actorFor(*repository), oldName = branch.name, normalizedName] {
            actor->renameBranch(oldName, normalizedName);
        },
        {}, [] {},
        [oldName = branch.name, normalizedName] {
            // arg() with two strings fills both places in one pass, so a branch name that contains
            // "%2" itself is shown unchanged.
            return ToastMessage{.title = QStringLiteral("Renamed %1 \u2192 %2").arg(oldName, normalizedName),
                                .symbol = QStringLiteral("pencil")};
        });
}

void WorkspaceStore::deleteRemoteBranch(const Branch& branch) {
    const auto repository = activeRepository();
    if (!repository) return;
    // A branch that carries no remote name is taken to belong to origin.
    const QString remote = branch.remoteName.value_or(QStringLiteral("origin"));
    // The remote's own name for it, by its fetch refspecs; a remote-tracking branch that follows no branch
    // there names nothing to delete.
    const std::optional<QString> name = branch.remoteBranchName();
    if (!name) return;
    // Request and toast use the same remote and name pair, so the message names what was deleted
    // on the remote.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), remote, name = *name] { actor->deleteRemoteBranch(remote, name); },
                 {}, [] {},
                 [remote, name = *name] {
                     return ToastMessage{.title = QStringLiteral("Deleted %1/%2").arg(remote, name),
                                         .symbol = QStringLiteral("trash")};
                 });
}

// Git receives the revision exactly as given, which may be a full ref; the plain name serves the
// texts alone.
void WorkspaceStore::mergeBranch(const QString& revision) {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString name = plainRefName(revision);
    // Both flags in the third argument are set because a merge that stops on conflicts counts as
    // failed, yet has already changed the index and working tree.
    runGitAction(repository->id,
        [actor = actorFor(*repository), revision] {
            // Read in the same job as the merge, on either side of it, so the pair describes this
            // merge. If mergeBranch throws, no HeadMove is returned.
            const HeadPosition before = actor->readHeadPosition();
            actor->mergeBranch(revision);
            return HeadMove{before, actor->readHeadPosition()};
        },
        {.afterSuccess = true, .afterFailure = true},
        [this, name, repositoryID = repository->id](const HeadMove& move) {
            // A merge that moved nothing leaves nothing to reset, so it gets no undo entry.
            if (move.changedNothing()) return;
            recordUndoAction(GitUndoAction{
                .kind = GitUndoAction::Kind::merge,
                .title = QStringLiteral("Merged ") + name,
                .detail = QStringLiteral("Reset HEAD back to pre-merge ") + shortCommitID(move.before.sha),
                .previousHeadSHA = move.before.sha,
                .timestamp = QDateTime::currentDateTimeUtc(),
                .repositoryID = repositoryID,
                .leftBranchName = move.after.branchName,
                .leftHeadSHA = move.after.sha});
        },
        [name](const HeadMove& move) {
            // The same test as in the follow-up, so the "up to date" message appears exactly when
            // no undo was recorded.
            if (move.changedNothing()) return alreadyUpToDate(name);
            const QString into = OutcomeTexts::checkoutName(move.after.branchName);
            return ToastMessage{.title = QStringLiteral("Merged %1 into %2").arg(name, into),
                                .symbol = QStringLiteral("arrow.triangle.merge")};
        });
}

// Works like mergeBranch, including the flags for success and failure, but its follow-up is empty:
// a rebase records no undo.
void WorkspaceStore::rebaseOnto(const QString& revision) {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString name = plainRefName(revision);
    runGitAction(repository->id,
        [actor = actorFor(*repository), revision] {
            const HeadPosition before = actor->readHeadPosition();
            actor->rebaseOnto(revision);
            return HeadMove{before, actor->readHeadPosition()};
        },
        {.afterSuccess = true, .afterFailure = true}, [](const HeadMove&) {},
        [name](const HeadMove& move) {
            if (move.changedNothing()) return alreadyUpToDate(name);
            // Taken from the position before the rebase, which names the branch whose commits were
            // replayed.
            const QString rebased = OutcomeTexts::checkoutName(move.before.branchName);
            return ToastMessage{.title = QStringLiteral("Rebased %1 onto %2").arg(rebased, name),
                                .symbol = QStringLiteral("arrow.triangle.swap")};
        });
}

// Returns whether the drop was accepted. Accepting it runs no git command; it sets the prompt that
// the two methods below act on.
bool WorkspaceStore::dropBranch(const QString& draggedText, const Branch& target) {
    // Text that is not a UUID parses to a null id, so foreign text dragged in is refused here, as
    // is a branch dropped on itself.
    const QUuid draggedID(draggedText);
    if (draggedID.isNull() || draggedID == target.id) return false;
    const auto repository = activeRepository();
    if (!repository) return false;
    for (const Branch& branch : repository->branches) {
        // Remote branches are passed over, so dragging one ends in false. That also lets the
        // prompt's source be turned into a local branch ref later.
        if (branch.isRemote || branch.id != draggedID) continue;
        setBranchDropPrompt(BranchActionPrompt{.sourceBranch = branch, .targetBranch = target});
        return true;
    }
    return false;
}

void WorkspaceStore::mergeDroppedBranch() {
    if (!m_branchDropPrompt) return;
    // The full ref keeps git from picking a tag of the same name, which it prefers when given a
    // short one.
    mergeBranch(fullBranchRef(m_branchDropPrompt->sourceBranch.name));
    // Cleared after the source name has been read from it; the other way round there would be
    // nothing to merge.
    setBranchDropPrompt(std::nullopt);
}

void WorkspaceStore::rebaseOntoDroppedBranch() {
    if (!m_branchDropPrompt) return;
    // Here the dragged branch is the new base, and what HEAD points to is replayed on it.
    rebaseOnto(fullBranchRef(m_branchDropPrompt->sourceBranch.name));
    setBranchDropPrompt(std::nullopt);
}
