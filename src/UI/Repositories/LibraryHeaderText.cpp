/*
 * Turns the current library filter into the two text lines above the content. Both public
 * functions switch on the filter's kind and work only from the inputs passed in, so the caller has
 * to ask again after a change. Fixed wording serves most kinds, while a folder filter is looked up
 * through activeSelectedFolder and, for the subtitle, may fall back to a count of its
 * repositories.
 */
#include "UI/Repositories/LibraryHeaderText.h"

#include "Core/Models/CountedNoun.h"
#include "UI/Repositories/LibrarySections.h"

QString libraryHeaderTitle(const LibraryHeaderInputs& inputs) {
    switch (inputs.filter.kind()) {
    case LibraryFilter::Kind::folder: {
        // The lookup gives nothing when no folder in the inputs has the filter's ID, and the
        // generic word then stands in for the name.
        const auto folder = activeSelectedFolder(inputs.filter, inputs.folders);
        return folder ? folder->name : QStringLiteral("Folder");
    }
    case LibraryFilter::Kind::all: return QStringLiteral("All Repositories");
    case LibraryFilter::Kind::favorites: return QStringLiteral("Favorites");
    case LibraryFilter::Kind::dirty: return QStringLiteral("Repositories with Changes");
    case LibraryFilter::Kind::ungrouped: return QStringLiteral("Ungrouped Repositories");
    case LibraryFilter::Kind::github: return QStringLiteral("GitHub Repositories");
    case LibraryFilter::Kind::gitlab: return QStringLiteral("GitLab Projects");
    }
    return {};
}

namespace {

// "3 repositories · 1 with changes", over every repository assigned to the folder, whatever the search.
QString folderCountLine(const QUuid& folderID, const QList<RepositoryItem>& repositories) {
    int count = 0;
    int dirty = 0;
    for (const RepositoryItem& repository : repositories) {
        // The repository's folder ID is optional, and an empty optional never equals a UUID, so
        // repositories without a folder are skipped here too.
        if (repository.logicalFolderID != folderID) continue;
        ++count;
        if (!repository.workingCopyFiles.isEmpty()) ++dirty;
    }
    QString line = countedNoun(count, QStringLiteral("repository"), QStringLiteral("repositories"));
    if (dirty > 0) line += QStringLiteral(" \u00B7 ") + QString::number(dirty) + QStringLiteral(" with changes");
    return line;
}

}  // namespace

QString libraryHeaderSubtitle(const LibraryHeaderInputs& inputs) {
    switch (inputs.filter.kind()) {
    case LibraryFilter::Kind::all:
    case LibraryFilter::Kind::favorites:
    case LibraryFilter::Kind::dirty:
    case LibraryFilter::Kind::ungrouped: return QStringLiteral("Organize repositories into folders regardless of disk path");
    case LibraryFilter::Kind::github:
        if (inputs.githubUser)
            return "Remote repositories for @" + inputs.githubUser->login + QStringLiteral(" \u00B7 Click Clone or Open Local");
        return QStringLiteral("Sign in to browse and clone your GitHub repositories");
    case LibraryFilter::Kind::gitlab:
        if (inputs.gitlabUser)
            return "Remote projects for @" + inputs.gitlabUser->username + " on " + inputs.gitlabHost +
                   QStringLiteral(" \u00B7 Click Clone or Open Local");
        return QStringLiteral("Sign in to browse and clone your GitLab projects");
    case LibraryFilter::Kind::folder: {
        const auto folder = activeSelectedFolder(inputs.filter, inputs.folders);
        // The folder's own subtitle wins. An empty subtitle or a folder that is not found falls
        // through to the count line, which needs only the ID and so works without the folder
        // itself. The dereference there relies on a folder filter carrying an ID.
        if (folder && !folder->subtitle.isEmpty()) return folder->subtitle;
        return folderCountLine(*inputs.filter.folderID(), inputs.repositories);
    }
    }
    return {};
}
