#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitParsers+Submodules.h"
#include "Core/GitEngine/GitPathspec.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A .gitmodules file is a few lines per submodule; anything larger is not read.
constexpr qint64 gitmodulesMaxBytes = 1024 * 1024;

QString trimmedText(const QString& text) { return text.trimmed(); }

}  // namespace

QList<SubmoduleDetail> RepositoryActor::loadSubmoduleDetails() const {
    QString status;
    try {
        status = git({"submodule", "status"}, {.allowNonZeroExit = true, .isBackgroundRead = true}).stdout;
    } catch (const GitCLIError&) {
        // Git could not start: no submodules can be listed.
    }
    // Git reads the file (its quoting and escapes are git's); one that is not a regular file of a sensible
    // size is not handed to it.
    const QFileInfo gitmodules(QDir(m_repositoryURL).filePath(".gitmodules"));
    QString settings;
    if (gitmodules.isFile() && !gitmodules.isSymLink() && gitmodules.size() <= gitmodulesMaxBytes) {
        try {
            settings = git({"config", "-z", "--file", ".gitmodules", "--list"},
                           {.allowNonZeroExit = true, .isBackgroundRead = true})
                           .stdout;
        } catch (const GitCLIError&) {
            // Git could not start: the submodules show without URL and branch.
        }
    }
    return GitParsers::parseSubmoduleDetails(status, settings);
}

void RepositoryActor::addSubmodule(const QString& url, const QString& path,
                                   const std::optional<QString>& branch) const {
    // The URL and branch may come from a pasted text or another repository: neither may become an option,
    // and git's own rules on which transports a submodule may use stay as they are.
    QStringList arguments{"submodule", "add"};
    if (branch && !trimmedText(*branch).isEmpty()) {
        requireNotOption(trimmedText(*branch), "branch");
        arguments << "-b" << trimmedText(*branch);
    }
    requireNotOption(trimmedText(url), "submodule URL");
    arguments << "--" << trimmedText(url);
    if (!trimmedText(path).isEmpty()) arguments << trimmedText(path);
    git(arguments);
}

void RepositoryActor::updateSubmodules(bool initFlag, bool recursive, bool remote) const {
    QStringList arguments{"submodule", "update"};
    if (initFlag) arguments << "--init";
    if (recursive) arguments << "--recursive";
    if (remote) {
        // Where the remote branches stood is not known beforehand, so git's exit code stands.
        git(arguments << "--remote");
        return;
    }
    // Judged by what git left, as a checkout is: done once every submodule the update takes in hand is
    // checked out at the commit this repository records for it ("-" not initialised, "+" another commit,
    // "U" in conflict), whatever a post-checkout hook that failed after it (git-lfs's, where git-lfs is
    // missing) made git answer; git's words stay in the activity log.
    QStringList status{"submodule", "status"};
    if (recursive) status << "--recursive";
    runJudgedByState(*this, arguments, [this, status, initFlag] {
        const QString listing = git(status, {.allowNonZeroExit = true}).stdout;
        for (const QStringView line : GitOutputText::nonEmptyLines(listing))
            if (line[0] == u'+' || line[0] == u'U' || (initFlag && line[0] == u'-')) return false;
        return true;
    });
}

void RepositoryActor::syncSubmodules() const { git({"submodule", "sync", "--recursive"}); }

std::optional<QString> RepositoryActor::initializedSubmoduleGitDir(const QString& path) const {
    const QString folder = QDir(m_repositoryURL).filePath(path);
    if (!QFileInfo(folder).isDir()) return std::nullopt;
    const GitRunOptions quiet{.allowNonZeroExit = true, .isBackgroundRead = true};
    const GitCLIResult own = m_cli.run({"rev-parse", "--absolute-git-dir"}, folder, quiet);
    const GitCLIResult common = git({"rev-parse", "--path-format=absolute", "--git-common-dir"}, quiet);
    if (own.exitCode != 0 || common.exitCode != 0) return std::nullopt;
    // An uninitialised submodule's folder is a plain folder of this repository, and git answers with this
    // repository's own directory: only a directory under this repository's "modules" is the submodule's.
    const QString gitDir = QDir::cleanPath(own.stdout.trimmed());
    const QString modules = QDir::cleanPath(common.stdout.trimmed()) + QStringLiteral("/modules/");
    if (!gitDir.startsWith(modules) || gitDir.size() == modules.size()) return std::nullopt;
    return gitDir;
}

void RepositoryActor::requireNothingToLoseInSubmodule(const QString& path) const {
    const QString folder = QDir(m_repositoryURL).filePath(path);
    const auto runInside = [&](const QStringList& arguments) {
        return m_cli.run(arguments, folder, {.isBackgroundRead = true}).stdout.trimmed();
    };
    const auto refuse = [&](const QString& reason) {
        throw GitCLIError::invalidArgument(QStringLiteral("Submodule %1 was not removed: %2").arg(path, reason));
    };
    if (!runInside({"status", "--porcelain", "--ignore-submodules=none"}).isEmpty())
        refuse(QStringLiteral("it has uncommitted changes."));
    if (!runInside({"stash", "list"}).isEmpty()) refuse(QStringLiteral("it has stashes."));
    if (!runInside({"log", "--oneline", "HEAD", "--branches", "--not", "--remotes", "--"}).isEmpty())
        refuse(QStringLiteral("it has commits that are on no remote."));
}

void RepositoryActor::removeSubmodule(const QString& path) const {
    // Nothing the submodule holds alone (edits, stashes, commits never pushed) is thrown away: removal is
    // refused while there is any, and git's deinit runs without force, so it refuses too.
    const std::optional<QString> moduleGitDir = initializedSubmoduleGitDir(path);
    if (moduleGitDir) requireNothingToLoseInSubmodule(path);
    git({"submodule", "deinit", "--", literalPathspec(path)});
    git({"rm", "-f", "--", literalPathspec(path)});
    // Git keeps the module's repository under the name of the submodule, which a move leaves behind its
    // path; the directory was read before the deinit, while the submodule still named it.
    if (moduleGitDir) QDir(*moduleGitDir).removeRecursively();
}
