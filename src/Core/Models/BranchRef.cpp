#include "Core/Models/BranchRef.h"

#include <algorithm>

QString unambiguousBranchRef(const QString& branchName, const QList<TagItem>& tags) {
    const bool tagOfTheName =
        std::any_of(tags.begin(), tags.end(), [&](const TagItem& tag) { return tag.name == branchName; });
    return tagOfTheName ? QStringLiteral("refs/heads/") + branchName : branchName;
}
