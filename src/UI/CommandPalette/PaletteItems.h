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
// The entries replace those of `items`, whose storage they reuse: a keystroke rebuilds thousands of them.
// Tints are taken from `palette`. The folder chooser opens over `window`. The entries of repositories and
// branches name them by their position in the store's lists, which holds while the entries are current:
// whoever keeps them builds them again whenever the store signals a change of those lists.
void build(WorkspaceStore& store, QWidget& window, const QPalette& palette, QList<PaletteItem>& items);

// The positions of the entries whose title, subtitle or category contains `query` (white space at both ends
// trimmed) ignoring case; every position for a blank query. People type the start of a word of what they
// want, so first come the entries with a title word that starts with the query, then other title matches,
// then the rest; each group keeps the entries' order.
QList<qsizetype> matching(const QList<PaletteItem>& items, QStringView query);

}  // namespace PaletteItems
