/*
 * Separates a real branch name from the texts that stand for none.
 */
#include "Core/Models/CheckedOutBranch.h"

std::optional<QString> checkedOutBranch(const QString& currentBranch) {
    if (currentBranch.isEmpty() || currentBranch == detachedHeadText || currentBranch == u"HEAD") return std::nullopt;
    return currentBranch;
}
