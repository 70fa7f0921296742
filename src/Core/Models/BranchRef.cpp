#include "Core/Models/BranchRef.h"

#include "Core/Models/CheckedOutBranch.h"

#include <algorithm>

namespace {

const QString localBranchPrefix = QStringLiteral("refs/heads/");

}  // namespace

QString fullBranchRef(const QString& branchName) { return localBranchPrefix + branchName; }

std::optional<QString> localBranchOfRef(const QString& fullRef) {
    if (!fullRef.startsWith(localBranchPrefix) || fullRef.size() == localBranchPrefix.size()) return std::nullopt;
    return fullRef.sliced(localBranchPrefix.size());
}

QString unambiguousBranchRef(const QString& branchName, bool tagOfTheNameExists) {
    return tagOfTheNameExists ? fullBranchRef(branchName) : branchName;
}

QString unambiguousBranchRef(const QString& branchName, const QList<TagItem>& tags) {
    return unambiguousBranchRef(
        branchName, std::any_of(tags.begin(), tags.end(), [&](const TagItem& tag) { return tag.name == branchName; }));
}

QString checkoutRef(const QString& currentBranch, const QList<TagItem>& tags) {
    const auto branch = checkedOutBranch(currentBranch);
    return branch ? unambiguousBranchRef(*branch, tags) : QStringLiteral("HEAD");
}
