#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/InteractiveRebaseFolder.h"
#include "Core/GitEngine/StoppedPick.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The arguments that continue or abort each operation; none for `normal`.
QStringList continueArguments(RepositoryOperationState state) {
    switch (state) {
    case RepositoryOperationState::normal:
        return {};
    case RepositoryOperationState::merging:
        // The prepared message lists the conflicts as comment lines; unedited, git would keep them.
        return {"commit", "--no-edit", "--cleanup=strip"};
    case RepositoryOperationState::rebasing:
        return {"rebase", "--continue"};
    case RepositoryOperationState::cherryPicking:
        return {"cherry-pick", "--continue"};
    case RepositoryOperationState::reverting:
        return {"revert", "--continue"};
    }
    return {};
}

// The ref git sets while a cherry-pick or revert is stopped, or none.
QString stopRef(RepositoryOperationState state) {
    if (state == RepositoryOperationState::cherryPicking) return QStringLiteral("CHERRY_PICK_HEAD");
    if (state == RepositoryOperationState::reverting) return QStringLiteral("REVERT_HEAD");
    return {};
}

QStringList abortArguments(RepositoryOperationState state) {
    switch (state) {
    case RepositoryOperationState::normal:
        return {};
    case RepositoryOperationState::merging:
        return {"merge", "--abort"};
    case RepositoryOperationState::rebasing:
        return {"rebase", "--abort"};
    case RepositoryOperationState::cherryPicking:
        return {"cherry-pick", "--abort"};
    case RepositoryOperationState::reverting:
        return {"revert", "--abort"};
    }
    return {};
}

}  // namespace

namespace {

// A "git am" stopped in progress is continued and aborted with "am".
QStringList withAmInPlaceOfRebase(QStringList arguments) {
    arguments.first() = QStringLiteral("am");
    return arguments;
}

bool rebaseHasEnded(const QString& gitDirectory) {
    return !QFileInfo(QDir(gitDirectory).filePath(QStringLiteral("rebase-merge"))).isDir();
}

}  // namespace

void RepositoryActor::continueOperation(RepositoryOperationState state) const {
    QStringList arguments = continueArguments(state);
    if (arguments.isEmpty()) return;
    // A step that would open an editor gets git's prepared message back unchanged, and nothing waits.
    GitRunOptions options;
    options.extraEnvironment.insert(QStringLiteral("GIT_EDITOR"), QStringLiteral("true"));
    // A step resolved to nothing has nothing to commit, and git's continue would fail on it every time.
    if (const QString ref = stopRef(state); !ref.isEmpty() && isStoppedWithNothingToCommit(*this, ref))
        arguments.last() = QStringLiteral("--skip");
    if (state != RepositoryOperationState::rebasing) {
        git(arguments, options);
        return;
    }
    const QString gitDirectory = resolveGitDirURL();
    if (isApplyingMailbox()) {
        git(withAmInPlaceOfRebase(arguments), options);
        return;
    }
    // A planned rebase of ours goes on handing out its planned messages, and its folder goes with it.
    const std::optional<QString> folder = InteractiveRebaseFolder::pausedRebaseFolder(gitDirectory);
    if (folder) options.extraEnvironment = InteractiveRebaseFolder::editorEnvironment(*folder, gitDirectory, false);
    try {
        git((folder ? InteractiveRebaseFolder::messageCleanupOptions(*folder) : QStringList()) + arguments, options);
    } catch (...) {
        if (folder && rebaseHasEnded(gitDirectory)) InteractiveRebaseFolder::remove(*folder);
        throw;
    }
    if (folder && rebaseHasEnded(gitDirectory)) InteractiveRebaseFolder::remove(*folder);
}

void RepositoryActor::abortOperation(RepositoryOperationState state) const {
    const QStringList arguments = abortArguments(state);
    if (arguments.isEmpty()) return;
    if (state != RepositoryOperationState::rebasing) {
        git(arguments);
        return;
    }
    const QString gitDirectory = resolveGitDirURL();
    if (isApplyingMailbox()) {
        git(withAmInPlaceOfRebase(arguments));
        return;
    }
    const std::optional<QString> folder = InteractiveRebaseFolder::pausedRebaseFolder(gitDirectory);
    git(arguments);
    if (folder) InteractiveRebaseFolder::remove(*folder);
}
