/*
 * Ends a git action with its toast, after a refresh if one is wanted, and reads the newest commit
 * at HEAD.
 */
#include "Core/State/WorkspaceStore+GitAction.h"

QFuture<void> WorkspaceStore::finishGitAction(const QUuid& repositoryID, bool refresh,
                                              std::function<ToastMessage()> toast) {
    const auto show = [this](const ToastMessage& message) { showToast(message.title, message.symbol, message.isError); };
    if (!refresh) {
        // The toast's text is built only when it is shown.
        show(toast());
        return QtFuture::makeReadyFuture();
    }
    // The refresh reports nothing of its own, so the toast follows it whatever it found.
    return refreshChangedRepository(repositoryID).then(this, [show, toast = std::move(toast)] { show(toast()); });
}

std::optional<Commit> WorkspaceStore::readHeadCommit(const RepositoryActor& actor) {
    try {
        const QList<Commit> head = actor.loadCommits(QStringLiteral("HEAD"), 1);
        if (head.isEmpty()) return std::nullopt;
        return head.first();
    } catch (const GitCLIError&) {
        // A git error reads like an empty list: the caller learns that there is no commit, not
        // why.
        return std::nullopt;
    }
}
