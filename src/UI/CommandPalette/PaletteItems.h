#pragma once

#include "UI/CommandPalette/PaletteItem.h"

#include <QList>
#include <QPalette>

class QWidget;
class WorkspaceStore;

namespace PaletteItems {

// Every entry of the palette, from the store as it is now, in this order: with an active repository its
// git actions and tools (the pull-request entry only for a GitHub remote); the library and navigation
// actions; one entry per repository of the library; one per local branch of the active repository.
// Tints are taken from `palette`. The folder chooser opens over `window`. The entries of repositories and
// branches name them by their position in the store's lists, which holds while the entries are current:
// whoever keeps them builds them again whenever the store signals a change of those lists.
QList<PaletteItem> build(WorkspaceStore& store, QWidget& window, const QPalette& palette);

}  // namespace PaletteItems
