#pragma once

#include "UI/CommandPalette/PaletteItem.h"

#include <QList>
#include <QPalette>
#include <QStringView>

class QWidget;
class WorkspaceStore;

namespace PaletteItems {

// Every entry of the palette, from the store as it is now, in this order: with an active repository its
// git actions and tools (the pull-request entry only for a GitHub remote); the library and navigation
// actions; one entry per repository of the library; one per local branch of the active repository.
// Tints are taken from `palette`. The folder chooser opens over `window`.
QList<PaletteItem> build(WorkspaceStore& store, QWidget& window, const QPalette& palette);

// The entries, in their order, whose title, subtitle or category contains `query` (white space at both
// ends trimmed) ignoring case; all of them for a blank query. A plain substring test: no ranking.
QList<PaletteItem> filtered(const QList<PaletteItem>& items, QStringView query);

}  // namespace PaletteItems
