#include "Core/GitEngine/GitDirectoryFiles.h"
#include "Core/GitEngine/RepositoryActor.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

// The entries git leaves in its directory while an operation waits for the user, in the order they are
// tested: a rebase that stops on a conflicting merge has both "rebase-merge" and "MERGE_HEAD", and is a
// rebase.
constexpr std::pair<const char*, RepositoryOperationState> operationMarkers[] = {
    {"rebase-merge", RepositoryOperationState::rebasing},
    {"rebase-apply", RepositoryOperationState::rebasing},
    {"MERGE_HEAD", RepositoryOperationState::merging},
    {"CHERRY_PICK_HEAD", RepositoryOperationState::cherryPicking},
    {"REVERT_HEAD", RepositoryOperationState::reverting},
};

}  // namespace

QString RepositoryActor::resolveGitDirURL() const {
    const QDir repository(m_repositoryURL);
    const QString dotGit = repository.filePath(QStringLiteral(".git"));
    // A linked worktree or a submodule has a ".git" file whose "gitdir:" line names the real directory.
    const QFileInfo entry(dotGit);
    if (!entry.exists() || entry.isDir()) return dotGit;
    const std::optional<QString> text = GitDirectoryFiles::readUTF8Text(dotGit);
    static const QString prefix = QStringLiteral("gitdir:");
    if (!text || !text->startsWith(prefix)) return dotGit;
    const QString target = QStringView(*text).sliced(prefix.size()).trimmed().toString();
    return QDir::cleanPath(repository.filePath(target));
}

RepositoryOperationState RepositoryActor::detectOperationState() const {
    const QDir gitDirectory(resolveGitDirURL());
    for (const auto& [name, state] : operationMarkers)
        if (QFileInfo::exists(gitDirectory.filePath(QString::fromLatin1(name)))) return state;
    return RepositoryOperationState::normal;
}

bool RepositoryActor::isApplyingMailbox() const {
    return QFileInfo::exists(QDir(resolveGitDirURL()).filePath(QStringLiteral("rebase-apply/applying")));
}

bool RepositoryActor::hasUnmergedPaths() const {
    return !git({"ls-files", "--unmerged"}, {.isBackgroundRead = true}).stdout.isEmpty();
}
