/*
 * Decides which content the library shows and forms the key of a list's scroll position, both from
 * the arguments alone and without keeping state.
 */
#include "UI/Repositories/LibraryContentChoice.h"

#include "Core/Models/CanonicalUuid.h"

LibraryContentKind chooseLibraryContent(const LibraryContentInputs& inputs) {
    // The order of the tests matters. The two service tabs win even over an empty library, and an
    // empty library is tested before noneListed, which holds then as well, so that welcome is not
    // hidden by noMatches.
    if (inputs.filter.kind() == LibraryFilter::Kind::github) return LibraryContentKind::githubTab;
    if (inputs.filter.kind() == LibraryFilter::Kind::gitlab) return LibraryContentKind::gitlabTab;
    if (inputs.libraryIsEmpty) return LibraryContentKind::welcome;
    if (inputs.noneListed) return LibraryContentKind::noMatches;
    if (inputs.groupingSupported && inputs.groupByFolder) return LibraryContentKind::sections;
    return inputs.usesGrid ? LibraryContentKind::cards : LibraryContentKind::rows;
}

namespace {

QString filterText(const LibraryFilter& filter) {
    switch (filter.kind()) {
    case LibraryFilter::Kind::all: return QStringLiteral("all");
    case LibraryFilter::Kind::favorites: return QStringLiteral("favorites");
    case LibraryFilter::Kind::dirty: return QStringLiteral("dirty");
    case LibraryFilter::Kind::ungrouped: return QStringLiteral("ungrouped");
    // A filter of this kind must carry a folder ID, as it is dereferenced untested.
    case LibraryFilter::Kind::folder: return "folder(" + CanonicalUuid::toText(*filter.folderID()) + ")";
    case LibraryFilter::Kind::github: return QStringLiteral("github");
    case LibraryFilter::Kind::gitlab: return QStringLiteral("gitlab");
    }
    return {};
}

}  // namespace

QString libraryScrollIdentity(LibraryContentKind kind, const LibraryFilter& filter, bool usesGrid,
                              const QString& sortOrderText) {
    const QString grid = usesGrid ? QStringLiteral("true") : QStringLiteral("false");
    switch (kind) {
    // Sections need the grid flag in their key because they come in both layouts, as in
    // "favorites-true-grouped-" plus the sort text; rows and cards already name theirs.
    case LibraryContentKind::sections: return filterText(filter) + "-" + grid + "-grouped-" + sortOrderText;
    case LibraryContentKind::rows: return filterText(filter) + "-rows-" + sortOrderText;
    case LibraryContentKind::cards: return filterText(filter) + "-cards-" + sortOrderText;
    default: return {};
    }
}
