#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class RepositoryActor;

// What work judged by the state git left answers: its value, and the text of the hook that failed after
// git had done the work (see runJudgedByState), a warning for the person; none when nothing failed.
template <typename Value>
struct Judged {
    Value value{};
    std::optional<QString> hookWarning;
};

// What a failed run that found the repository in its state already says: nothing of what the run did, or,
// for a run that does nothing more when repeated (a checkout of where HEAD is), that it did its work when the
// same run without hooks succeeds, a hook having failed after it.
enum class AlreadyThere { failureStands, askWithoutHooks };

// Runs git with `arguments` in `folder` (none: the process's own) and judges the outcome by what git left,
// not by its exit code alone. `isReached` tells whether the repository is in the state the run is for (HEAD
// on the branch, a worktree listed, the file restored, the clone there); it is asked before the run and,
// when git fails, after it. A failed run that took the repository into that state did its work: what
// failed came after it, a hook whose exit code git passes through (post-checkout), and the answer carries
// git's failure text as a warning, with an empty result; so does one that was in the state already, as
// `alreadyThere` says. Any other failure throws GitCLIError as usual; a run that succeeds answers git's
// result and no warning.
Judged<GitCLIResult> runJudgedByState(const GitCLIExecutor& cli, const std::optional<QString>& folder,
                                      const QStringList& arguments, const std::function<bool()>& isReached,
                                      AlreadyThere alreadyThere = AlreadyThere::failureStands);
// The same in the actor's repository.
Judged<GitCLIResult> runJudgedByState(const RepositoryActor& actor, const QStringList& arguments,
                                      const std::function<bool()>& isReached,
                                      AlreadyThere alreadyThere = AlreadyThere::failureStands);
