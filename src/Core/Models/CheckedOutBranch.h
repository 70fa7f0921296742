#pragma once

// `RepositoryItem::currentBranch` is a text for people: the checked-out branch, or `detachedHeadText`. What
// git takes in its place is `checkoutRef` (BranchRef.h).

#include <QString>

#include <optional>

// What `currentBranch` shows while the HEAD is detached. No branch can bear the name (git refuses the
// blank), and no git command may receive it.
inline const QString detachedHeadText = QStringLiteral("Detached HEAD");

// The branch that `currentBranch` names; none while the HEAD is detached or not yet read (the status then
// names it "HEAD").
std::optional<QString> checkedOutBranch(const QString& currentBranch);
