#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/GitParsers+Log.h"
#include "Core/GitEngine/GitParsers+Reflog.h"

// These reads parse whatever git printed: an unknown path or revision gives an empty list, not an error.

namespace {

GitRunOptions tolerantRead() {
    GitRunOptions options;
    options.allowNonZeroExit = true;
    return options;
}

}  // namespace

QList<ReflogEntry> RepositoryActor::loadReflog(int limit) const {
    const QStringList arguments{"reflog", "-n", QString::number(limit), "--no-show-signature", "--date=iso-strict",
                                "--format=%H%x1f%gd%x1f%gs"};
    return GitParsers::parseReflog(git(arguments, tolerantRead()).stdout);
}

QList<Commit> RepositoryActor::loadFileHistory(const QString& path, int limit) const {
    QStringList arguments = QStringList{"log"} + GitLogArguments::fileHistory();
    arguments << "--follow" << "-n" << QString::number(limit) << "--" << path;
    return GitParsers::parseCommitLog(git(arguments, tolerantRead()).stdout);
}

QList<BlameLine> RepositoryActor::loadBlame(const QString& path, const QString& ref) const {
    // `git blame` (2.39) does not take "--end-of-options"; the guard alone keeps the revision from
    // being read as an option.
    requireNotOption(ref, "revision");
    return GitParsers::parseBlamePorcelain(git({"blame", "--line-porcelain", ref, "--", path}, tolerantRead()).stdout);
}
