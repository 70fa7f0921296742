#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/GitParsers+Log.h"
#include "Core/GitEngine/GitParsers+Reflog.h"
#include "Core/GitEngine/GitPathspec.h"

// These reads parse whatever git printed: an unknown path or revision gives an empty list, not an error.
// Subjects, names and summaries come in UTF-8 whatever i18n.logOutputEncoding says: in another encoding a
// branch name in a reflog subject would no longer name the branch.

namespace {

GitRunOptions tolerantRead() {
    GitRunOptions options;
    options.allowNonZeroExit = true;
    return options;
}

}  // namespace

QList<ReflogEntry> RepositoryActor::loadReflog(int limit) const {
    const QStringList arguments{"reflog",           "-n", QString::number(limit), "--no-show-signature",
                                "--encoding=UTF-8", "--date=iso-strict",     "--format=%H%x1f%gd%x1f%gs"};
    return GitParsers::parseReflog(git(arguments, tolerantRead()).stdout);
}

QList<Commit> RepositoryActor::loadFileHistory(const QString& path, int limit) const {
    QStringList arguments = QStringList{"log"} + GitLogArguments::fileHistory();
    arguments << "--follow" << "-n" << QString::number(limit) << "--" << literalPathspec(path);
    return GitParsers::parseCommitLog(git(arguments, tolerantRead()).stdout);
}

QList<BlameLine> RepositoryActor::loadBlame(const QString& path, const QString& ref) const {
    // `git blame` (2.39) does not take "--end-of-options"; the guard alone keeps the revision from
    // being read as an option. Its path is one file's name, never a pattern, so it goes as it is.
    requireNotOption(ref, "revision");
    return GitParsers::parseBlamePorcelain(
        git({"blame", "--line-porcelain", "--encoding=UTF-8", ref, "--", path}, tolerantRead()).stdout);
}
