#pragma once

#include "Core/Models/LibraryModels.h"

#include <QList>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

// The right-click menus of a repository row and a repository card. They never touch the store: each item
// calls one of the callbacks the library view supplies.
namespace RepositoryItemMenus {

struct Callbacks {
    std::function<void()> onOpen;
    std::function<void()> onToggleFavorite;
    std::function<void(const std::optional<QUuid>&)> onMoveToFolder;  // none: out of every folder
    std::function<void()> onRemove;
};

// Open, the favourite toggle, "Move to Folder" (each of `folders` with its icon, then "Remove from Folder"
// when the repository is in a folder) and the destructive "Remove from KelvoGit".
QMenu* rowMenu(const RepositoryItem& repository, const QList<LogicalFolder>& folders, const Callbacks& callbacks,
               QWidget* parent);
// Open and "Move to Folder" (names only).
QMenu* cardMenu(const RepositoryItem& repository, const QList<LogicalFolder>& folders, const Callbacks& callbacks,
                QWidget* parent);

}
