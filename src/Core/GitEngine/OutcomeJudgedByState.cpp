#include "Core/GitEngine/OutcomeJudgedByState.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"

namespace {

// Whether git makes the same run with no hook at all: a hooks folder that cannot hold any.
bool succeedsWithoutHooks(const GitCLIExecutor& cli, const std::optional<QString>& folder, const QStringList& arguments) {
    const QStringList withoutHooks = QStringList{"-c", "core.hooksPath=/dev/null"} + arguments;
    return cli.run(withoutHooks, folder, {.allowNonZeroExit = true}).exitCode == 0;
}

}  // namespace

Judged<GitCLIResult> runJudgedByState(const GitCLIExecutor& cli, const std::optional<QString>& folder,
                                      const QStringList& arguments, const std::function<bool()>& isReached,
                                      AlreadyThere alreadyThere) {
    const bool wasReached = isReached();
    try {
        return {cli.run(arguments, folder), std::nullopt};
    } catch (const GitCLIError& error) {
        if (error.kind() != GitCLIError::Kind::nonZeroExit) throw;
        if (wasReached) {
            // Where the repository already was in that state, a failure says nothing of what the run did,
            // unless git, asked again without hooks, shows that only a hook failed.
            if (alreadyThere == AlreadyThere::failureStands || !succeedsWithoutHooks(cli, folder, arguments)) throw;
        }
        if (!isReached()) throw;
        return {GitCLIResult{}, error.standardError().trimmed()};
    }
}

Judged<GitCLIResult> runJudgedByState(const RepositoryActor& actor, const QStringList& arguments,
                                      const std::function<bool()>& isReached, AlreadyThere alreadyThere) {
    return runJudgedByState(actor.cli(), actor.repositoryURL(), arguments, isReached, alreadyThere);
}
