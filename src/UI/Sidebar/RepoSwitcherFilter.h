#pragma once

#include "Core/Models/LibraryModels.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class WorkspaceStore;

// The repositories the switcher lists under one folder (none: those in no folder), in library order,
// kept when the filter text (trimmed, any letter case) is part of the repository's name, its branch, or
// the name of the folder it is in. A blank filter keeps them all.
QList<RepositoryItem> matchingRepos(const WorkspaceStore& store, const std::optional<QUuid>& folderID,
                                    const QString& filterText);
