#pragma once

#include "Core/Models/GitHubModels.h"
#include "Core/Models/GitLabModels.h"
#include "Core/Models/LibraryModels.h"

#include <QList>
#include <QString>

#include <optional>

// The title and the one-line summary at the top of the library's content, for the current filter.
struct LibraryHeaderInputs {
    LibraryFilter filter = LibraryFilter::all();
    QList<LogicalFolder> folders{};        // stored order
    QList<RepositoryItem> repositories{};  // the whole library
    std::optional<GitHubUser> githubUser{};
    std::optional<GitLabUser> gitlabUser{};
    QString gitlabHost{};                  // lower case, as configured
};

QString libraryHeaderTitle(const LibraryHeaderInputs& inputs);
QString libraryHeaderSubtitle(const LibraryHeaderInputs& inputs);
