#include "Core/GitEngine/OutcomeJudgedByState.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"

Judged<GitCLIResult> runJudgedByState(const GitCLIExecutor& cli, const std::optional<QString>& folder,
                                      const QStringList& arguments, const std::function<bool()>& isReached) {
    const bool wasReached = isReached();
    try {
        return {cli.run(arguments, folder), std::nullopt};
    } catch (const GitCLIError& error) {
        // Where the repository already was in that state, a failure says nothing of what the run did.
        if (error.kind() != GitCLIError::Kind::nonZeroExit || wasReached || !isReached()) throw;
        return {GitCLIResult{}, error.standardError().trimmed()};
    }
}

Judged<GitCLIResult> runJudgedByState(const RepositoryActor& actor, const QStringList& arguments,
                                      const std::function<bool()>& isReached) {
    return runJudgedByState(actor.cli(), actor.repositoryURL(), arguments, isReached);
}
