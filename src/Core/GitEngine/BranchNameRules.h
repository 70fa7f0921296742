#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a new branch may be called, judged before git runs so that a form can say what is wrong in plain
// words instead of git's. git keeps each branch as a path under refs/heads, so besides its format rules a
// name cannot be both a branch and the folder of other branches.
namespace BranchNameRules {

// A typed name as the branch gets it: trimmed, each blank inside turned into a hyphen.
QString normalized(const QString& typed);

// Why `git check-ref-format --branch` would refuse `name` (a name it would rewrite, such as "@{-1}",
// included); none for a name it takes as it is.
std::optional<QString> formatProblem(const QString& name);

// Why `name` cannot sit beside the local branches `existing`: one of that name, one that would be its
// folder ("feature" for "feature/login") or one inside it ("fix/crash" for "fix"); none when it can.
std::optional<QString> clashWithExisting(const QString& name, const QStringList& existing);

}  // namespace BranchNameRules
