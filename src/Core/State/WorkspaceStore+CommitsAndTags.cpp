/*
 * Runs commit and tag commands against the active repository and reports each outcome in a toast.
 * Each method hands runGitAction the repository's id, the git work, which outcomes call for a
 * reload, a success step and a toast builder; whatever the work returns is passed to the last two.
 * The callbacks capture the actor and copies of the sha, name or mode, so they depend neither on
 * the caller's objects nor on which repository is shown later. With no active repository a method
 * ends silently.
 */
#include "Core/State/WorkspaceStore+GitAction.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/State/OutcomeTexts.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

ToastMessage successToast(const QString& title, const QString& symbol) {
    return ToastMessage{.title = title, .symbol = symbol};
}

} // namespace

void WorkspaceStore::cherryPickCommit(const Commit& commit) {
    const auto repository = activeRepository();
    if (!repository) return;
    // Reloads after a failure too: a cherry-pick stopped by a conflict counts as failed, yet
    // leaves conflicted files and an unfinished pick behind.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), sha = commit.sha] { actor->cherryPick(sha); },
                 {.afterSuccess = true, .afterFailure = true}, [] {},
                 [sha = commit.sha] {
                     return successToast(QStringLiteral("Cherry-picked ") + shortCommitID(sha), QStringLiteral("arrow.branch"));
                 });
}

void WorkspaceStore::revertCommit(const Commit& commit) {
    const auto repository = activeRepository();
    if (!repository) return;
    // A revert that hits a conflict likewise fails after it has changed the index and files, so
    // both outcomes reload.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), sha = commit.sha] { actor->revertCommit(sha); },
                 {.afterSuccess = true, .afterFailure = true}, [] {},
                 [sha = commit.sha] {
                     return successToast(QStringLiteral("Reverted ") + shortCommitID(sha),
                                         QStringLiteral("arrow.uturn.backward"));
                 });
}

void WorkspaceStore::checkoutCommit(const Commit& commit) {
    const auto repository = activeRepository();
    if (!repository) return;
    // A checkout can succeed while a hook fails. The work returns the hook's failure text as an
    // optional value rather than failing, so the success toast is still built and withHookWarning
    // receives both.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), sha = commit.sha] { return actor->checkoutCommit(sha); }, {},
                 [](const std::optional<QString>&) {},
                 [sha = commit.sha](const std::optional<QString>& hookFailure) {
                     return OutcomeTexts::withHookWarning(
                         successToast(QStringLiteral("Checked out detached HEAD at ") + shortCommitID(sha),
                                      QStringLiteral("location.circle")),
                         hookFailure);
                 });
}

void WorkspaceStore::performReset(const Commit& commit, GitResetMode mode) {
    const auto repository = activeRepository();
    if (!repository) return;
    runGitAction(repository->id,
                 [actor = actorFor(*repository), sha = commit.sha, mode] { actor->reset(sha, mode); }, {}, [] {},
                 [sha = commit.sha, mode] {
                     // The two-argument arg fills both places in one pass, so text put in for %1
                     // is never searched for %2.
                     return successToast(QStringLiteral("Reset (%1) to %2").arg(rawValue(mode), shortCommitID(sha)),
                                         QStringLiteral("arrow.uturn.backward.circle.fill"));
                 });
}

// The clipboard holds text: bytes of the patch that are not UTF-8 become replacement characters there.
void WorkspaceStore::copyCommitPatch(const Commit& commit) {
    const auto repository = activeRepository();
    if (!repository) return;
    // Exporting only reads, so success needs no reload. The clipboard is set in the success step,
    // not in the work, because Qt's clipboard belongs to the GUI thread.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), sha = commit.sha] { return actor->exportCommitPatch(sha); },
                 {.afterSuccess = false},
                                  [](const QByteArray& patch) { QGuiApplication::clipboard()->setText(GitOutputText::decoded(patch)); },
                 [sha = commit.sha](const QByteArray&) {
                     return successToast(QStringLiteral("Copied patch for %1 to clipboard").arg(shortCommitID(sha)),
                                         QStringLiteral("doc.on.clipboard"));
                 });
}

void WorkspaceStore::createTag(const QString& name, const QString& message, const QString& at) {
    // The trimmed name serves both the tag and the toast: " v1.0 " becomes "v1.0", and a name of
    // spaces alone ends here without a toast.
    const QString tagName = name.trimmed();
    if (tagName.isEmpty()) return;
    const auto repository = activeRepository();
    if (!repository) return;
    // The actor trims the message and makes an annotated tag only when something is left.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), tagName, message, at] { actor->createTag(tagName, message, at); }, {},
                 [] {},
                 [tagName] { return successToast(QStringLiteral("Created tag ") + tagName, QStringLiteral("tag.fill")); });
}

void WorkspaceStore::deleteTag(const TagItem& tag) {
    const auto repository = activeRepository();
    if (!repository) return;
    // The name is copied into each callback, since they can run after the caller's tag reference
    // has gone.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), name = tag.name] { actor->deleteTag(name); }, {}, [] {},
                 [name = tag.name] { return successToast(QStringLiteral("Deleted tag ") + name, QStringLiteral("trash")); });
}

void WorkspaceStore::pushTag(const TagItem& tag) {
    const auto repository = activeRepository();
    if (!repository) return;
    // A push changes no local ref: nothing to reload.
    runGitAction(repository->id,
                 [actor = actorFor(*repository), name = tag.name] { return actor->pushTag(name, QStringLiteral("origin")); },
                 {.afterSuccess = false}, [](bool) {},
                 [name = tag.name](bool pushed) {
                     // False is not a failure: the command ended well but origin already had the
                     // tag, so the toast must not claim that something was sent.
                     if (!pushed)
                         return successToast(QStringLiteral("Tag %1 is already on origin").arg(name),
                                             QStringLiteral("checkmark.circle"));
                     return successToast(QStringLiteral("Pushed tag %1 to origin").arg(name),
                                         QStringLiteral("arrow.up.circle.fill"));
                 });
}
