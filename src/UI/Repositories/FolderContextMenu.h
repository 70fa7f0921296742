#pragma once

#include "Core/Models/LibraryModels.h"

#include <functional>

class QMenu;
class QWidget;

// The right-click menu of a folder row of the library sidebar, built afresh at each opening so it shows the
// folder's current colour, icon and place. It never touches the store: each item calls one of the callbacks.
namespace FolderContextMenu {

struct Callbacks {
    std::function<void()> onBatchFetch;
    std::function<void()> onBatchPullClean;
    std::function<void()> onOpenAllInTabs;
    std::function<void()> onBatchBranch;
    std::function<void()> onEdit;  // "Edit Folder…" and the browser of all icons
    std::function<void(FolderTint)> onSelectTint;
    std::function<void(const QString&)> onSelectSymbol;
    std::function<void()> onMoveUp;
    std::function<void()> onMoveDown;
    std::function<void()> onDelete;
};

struct Options {
    bool canMoveUp = false;
    bool canMoveDown = false;
};

QMenu* build(const LogicalFolder& folder, const Options& options, const Callbacks& callbacks, QWidget* parent);

}
