#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/FastForwardCheckout.h"
#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RemoteRefspecs.h"

Judged<QString> RepositoryActor::checkoutPullRequestHead(qint64 number, const QString& headRef, const QString& headSHA) const {
    requireNotOption(headRef, "branch name");
    // The name comes from GitHub: it must be a branch name git accepts before it is used as one.
    git({"check-ref-format", "--branch", headRef});

    // The head's own name is used only for a local branch that follows a remote branch holding the head;
    // any other branch of that name (the person's own "main" beside a contributor's) is theirs, and the
    // head gets a branch of its own.
    QString branch = QStringLiteral("pr/") + QString::number(number);
    QString startPoint;
    for (const RemoteTrackingRef& tracking : remoteTrackingRefsOf(*this, headRef)) {
        if (tracking.commit != headSHA) continue;
        const QString& headSource = tracking.ref;
        if (startPoint.isEmpty()) startPoint = headSource;
        if (mayBringBranchToHead(*this, headRef, headSource)) {
            branch = headRef;
            startPoint = headSource;
            break;
        }
    }
    if (startPoint.isEmpty()) {
        // No remote branch of that name holds the head commit: the pull request comes from a fork, and its
        // head is fetched from GitHub's own ref for it.
        git({"fetch", "--write-fetch-head", "origin", QStringLiteral("pull/%1/head").arg(number)});
        startPoint = git({"rev-parse", "--verify", "FETCH_HEAD^{commit}"}).stdout.trimmed();
    }
    // A local branch of that name may be behind the head (brought forward) or hold work of its own (kept,
    // and nothing is checked out): either way the person never lands on other code than the pull request's.
    const auto checkedOut = checkoutBranchFastForwarded(*this, branch, startPoint);
    if (!checkedOut.value) {
        throw GitCLIError::invalidArgument(
            QStringLiteral("Not checked out: \u201C%1\u201D has commits that PR #%2 does not have")
                .arg(branch, QString::number(number)));
    }
    return {branch, checkedOut.hookWarning};
}
