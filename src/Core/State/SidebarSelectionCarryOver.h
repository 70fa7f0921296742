#pragma once

// How the repository sidebar's choice survives a reload. Branches, tags and submodules get new ids from
// every load, so a destination that names one is found again by what stays: a branch's name and remote, a
// tag's name, a submodule's path.

#include "Core/Models/LibraryModels.h"

// The destination that names, among the records of `after`, the record `destination` named among those
// of `before`. A destination without a record, or whose record is gone, comes back as it was.
RepoSidebarDestination carriedSidebarSelection(const RepoSidebarDestination& destination,
                                               const RepositoryItem& before, const RepositoryItem& after);
