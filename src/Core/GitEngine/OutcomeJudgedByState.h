#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class RepositoryActor;

// Runs git with `arguments` in the actor's repository and judges the outcome by what git left, not by its
// exit code alone. `isReached` tells whether the repository is in the state the run is for (HEAD on the
// branch, a worktree listed); it is asked before the run and, when git fails, after it. A failed run that
// took the repository into that state did its work: what failed came after it, a hook whose exit code git
// passes through (post-checkout), and the answer is git's failure text as a warning. Any other failure
// throws GitCLIError as usual; a run that succeeds answers none.
std::optional<QString> runJudgedByState(const RepositoryActor& actor, const QStringList& arguments,
                                        const std::function<bool()>& isReached);
