#include "Core/Models/BranchRef.h"

#include <algorithm>

QString unambiguousBranchRef(const QString& branchName, bool tagOfTheNameExists) {
    return tagOfTheNameExists ? QStringLiteral("refs/heads/") + branchName : branchName;
}

QString unambiguousBranchRef(const QString& branchName, const QList<TagItem>& tags) {
    return unambiguousBranchRef(
        branchName, std::any_of(tags.begin(), tags.end(), [&](const TagItem& tag) { return tag.name == branchName; }));
}
