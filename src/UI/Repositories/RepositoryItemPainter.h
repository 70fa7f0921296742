#pragma once

#include "Core/Models/LibraryModels.h"

#include <QPalette>
#include <QRectF>

#include <optional>

class QPainter;

// Draws one repository as a row of the library's list or a card of its grid: its folder tile, name, path,
// latest commit subject, branch, ahead/behind counts, working-copy state and favourite star, or a warning
// in place of the state while its folder is missing. Names, paths and subjects are drawn as plain text.
namespace RepositoryItemPainter {

struct Look {
    const RepositoryItem* repository = nullptr;
    std::optional<LogicalFolder> folder;  // the repository's own folder, for the tile and the row's badge
    bool isActive = false;
    bool isHovered = false;
    bool isMissing = false;  // its folder is missing: no branch or counts, "Folder Missing" instead
};

void paintRow(QPainter& painter, const QRectF& rect, const Look& look, const QPalette& palette);
void paintCard(QPainter& painter, const QRectF& rect, const Look& look, const QPalette& palette);

}
