#pragma once

#include <QString>
#include <QStringList>

// What a pull-request description is written from: the head branch's own commits and the change against
// the point where it left the base branch.
struct BranchComparison {
    QStringList commits{};  // "<short hash> <subject>", newest first, at most 40
    QString diffStat{};     // git's statistics of the change
    QString diffExcerpt{};  // the start of the patch

    bool operator==(const BranchComparison&) const = default;
};
