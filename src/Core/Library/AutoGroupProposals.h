#pragma once

// Proposed folder groupings for the library, worked out from the repositories' parent folders on disk and
// from name prefixes they share. Pure functions of the library; nothing is changed.

#include "Core/Library/AutoGroupProposal.h"

namespace AutoGroupProposals {

// The proposals for `strategy`, sorted: non-root containers first, then larger groups, then by folder
// name. `onlyUngrouped` limits the candidates to repositories in no folder; `minRepoCount` is the
// smallest subfolder group proposed (the name-prefix stage never goes below 2). `homePath` is the user's
// home folder, which is never proposed by `smart`.
QList<AutoGroupProposal> compute(const QList<RepositoryItem>& repositories, const QList<LogicalFolder>& folders,
                                 AutoGroupStrategy strategy, bool onlyUngrouped, int minRepoCount,
                                 const QString& homePath);

// The name-prefix stage alone: one proposal per cluster of at least `minRepoCount` names sharing a first
// token or a leading name, in no particular order.
QList<AutoGroupProposal> namePrefixProposals(const QList<RepositoryItem>& candidates,
                                             const QList<LogicalFolder>& folders, int minRepoCount);

// The folder that holds the repository stored at `localPath` ("~" expanded, standardised).
QString parentPath(const QString& localPath);

}  // namespace AutoGroupProposals
