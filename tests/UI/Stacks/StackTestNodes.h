#pragma once

#include "Core/Models/ReviewStackModels.h"

#include <optional>

// One branch of a stack as the sheet tests show it; a node without a parent is the trunk.
inline StackedBranchNode stackNode(const QString& name, const std::optional<QString>& parent, int depth, int ahead,
                                   int behind, bool current = false, const QString& sha = QStringLiteral("abc1234"),
                                   const QString& subject = {}) {
    return StackedBranchNode{.branchName = name,
                             .parentBranchName = parent,
                             .depth = depth,
                             .commitsAheadOfParent = ahead,
                             .commitsBehindParent = behind,
                             .isCurrent = current,
                             .isTrunk = !parent,
                             .tipShortSHA = sha,
                             .tipSubject = subject.isEmpty() ? name + QStringLiteral(" work") : subject};
}
