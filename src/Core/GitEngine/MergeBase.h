#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"

#include <QString>

#include <optional>

// The best common ancestor of two commits, as `git merge-base` names it: none when they have none, when
// either begins with "-", or when git fails. Never throws and is never logged.
std::optional<QString> mergeBase(const GitCLIExecutor& cli, const QString& folder, const QString& first,
                                 const QString& second);

// The commit a comparison's files are read against: `base` itself, or in three-dot mode (the changes made
// since the two parted) their merge base, none when they have none.
std::optional<QString> comparisonOldSide(const GitCLIExecutor& cli, const QString& folder, const QString& base,
                                         const QString& compare, bool useThreeDot);
