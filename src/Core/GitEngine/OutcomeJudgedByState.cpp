#include "Core/GitEngine/OutcomeJudgedByState.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"

std::optional<QString> runJudgedByState(const RepositoryActor& actor, const QStringList& arguments,
                                        const std::function<bool()>& isReached) {
    const bool wasReached = isReached();
    try {
        actor.cli().run(arguments, actor.repositoryURL());
        return std::nullopt;
    } catch (const GitCLIError& error) {
        // Where the repository already was in that state, a failure says nothing of what the run did.
        if (error.kind() != GitCLIError::Kind::nonZeroExit || wasReached || !isReached()) throw;
        return error.standardError().trimmed();
    }
}
