#pragma once

#include "Core/Models/FolderCatalog.h"

#include <QList>

// The tint of a folder the library makes by itself (from a scan or a grouping): six well-separated colours
// in turn, by how many folders the library holds before it.
inline FolderTint newFolderTint(qsizetype existingFolderCount) {
    static const QList<FolderTint> palette{FolderTint::ocean,   FolderTint::teal,  FolderTint::indigo,
                                           FolderTint::emerald, FolderTint::amber, FolderTint::coral};
    return palette[existingFolderCount % palette.size()];
}
