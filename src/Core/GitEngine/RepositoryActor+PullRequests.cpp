#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"

QString RepositoryActor::checkoutPullRequestHead(qint64 number, const QString& headRef, const QString& headSHA) const {
    requireNotOption(headRef, "branch name");
    // The name comes from GitHub: it must be a branch name git accepts before it is used as one.
    git({"check-ref-format", "--branch", headRef});

    GitRunOptions options;
    options.allowNonZeroExit = true;
    const QString tips =
        git({"for-each-ref", "--format=%(objectname)", "refs/remotes/*/" + headRef}, options).stdout;
    if (tips.split(u'\n', Qt::SkipEmptyParts).contains(headSHA)) {
        git({"checkout", headRef, "--"});
        return headRef;
    }
    // No remote branch of that name holds the head commit: the pull request comes from a fork. Its head
    // goes into a branch of its own; an existing one is only fast-forwarded, never overwritten.
    const QString localBranch = QStringLiteral("pr/") + QString::number(number);
    git({"fetch", "origin", QStringLiteral("pull/%1/head:refs/heads/%2").arg(number).arg(localBranch)});
    git({"checkout", localBranch, "--"});
    return localBranch;
}
