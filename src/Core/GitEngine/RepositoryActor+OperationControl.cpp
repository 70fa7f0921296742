#include "Core/GitEngine/RepositoryActor.h"

namespace {

// The arguments that continue or abort each operation; none for `normal`.
QStringList continueArguments(RepositoryOperationState state) {
    switch (state) {
    case RepositoryOperationState::normal:
        return {};
    case RepositoryOperationState::merging:
        return {"commit", "--no-edit"};
    case RepositoryOperationState::rebasing:
        return {"rebase", "--continue"};
    case RepositoryOperationState::cherryPicking:
        return {"cherry-pick", "--continue"};
    case RepositoryOperationState::reverting:
        return {"revert", "--continue"};
    }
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

void RepositoryActor::continueOperation(RepositoryOperationState state) const {
    const QStringList arguments = continueArguments(state);
    if (arguments.isEmpty()) return;
    // A step that would open an editor gets git's prepared message back unchanged, and nothing waits.
    GitRunOptions options;
    options.extraEnvironment.insert(QStringLiteral("GIT_EDITOR"), QStringLiteral("true"));
    git(arguments, options);
}

void RepositoryActor::abortOperation(RepositoryOperationState state) const {
    const QStringList arguments = abortArguments(state);
    if (arguments.isEmpty()) return;
    git(arguments);
}
