#pragma once

#include "Core/Models/LibraryModels.h"

#include <QString>

// What the library's content area shows, decided afresh on every change of what it reads.
enum class LibraryContentKind { githubTab, gitlabTab, welcome, noMatches, sections, rows, cards };

struct LibraryContentInputs {
    LibraryFilter filter = LibraryFilter::all();
    bool libraryIsEmpty = true;     // the library holds no repository at all, whatever the filter
    bool noneListed = true;         // the filter and the search let no repository through
    bool groupingSupported = false;
    bool groupByFolder = true;
    bool usesGrid = false;
};

LibraryContentKind chooseLibraryContent(const LibraryContentInputs& inputs);

// The text that names where a scrolled list stands: when it changes (another filter or sort order, or
// another layout) the list starts again at its top; a new search text or new repositories keep it.
QString libraryScrollIdentity(LibraryContentKind kind, const LibraryFilter& filter, bool usesGrid,
                              const QString& sortOrderText);
