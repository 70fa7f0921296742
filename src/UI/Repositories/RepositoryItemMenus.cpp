/*
 * Builds the right-click menus for rows and cards as plain Qt actions that run the supplied
 * callbacks. Both menus share one helper for the folder submenu, which differs between them only
 * in whether folders carry icons.
 */
#include "UI/Repositories/RepositoryItemMenus.h"

#include "Core/Models/FolderMenuImageRenderer.h"
#include "UI/Support/MenuText.h"

#include <QMenu>
#include <QPixmap>

namespace RepositoryItemMenus {

namespace {

void addMoveToFolder(QMenu& menu, const RepositoryItem& repository, const QList<LogicalFolder>& folders, bool withIcons,
                     const Callbacks& callbacks) {
    QMenu* submenu = menu.addMenu(QStringLiteral("Move to Folder"));
    submenu->setObjectName("moveToFolderMenu");
    for (const LogicalFolder& folder : folders) {
        // The lambda copies the callbacks and the folder's id, because it runs when the item is
        // picked, long after this loop and the caller's references may be gone. Each folder is
        // listed, the one the repository is already in included.
        QAction* action = submenu->addAction(menuText(folder.name), [callbacks, id = folder.id] { callbacks.onMoveToFolder(id); });
        if (withIcons) {
            const qreal ratio = menu.devicePixelRatioF();
            action->setIcon(QPixmap::fromImage(FolderMenuImageRenderer::symbolImage(folder.symbolName, std::nullopt, 16, ratio)));
        }
    }
    // Only a repository in a folder can leave it.
    if (!repository.logicalFolderID) return;
    submenu->addSeparator();
    // An empty optional means no folder, so this item shares the callback of the folder items.
    submenu->addAction(QStringLiteral("Remove from Folder"), [callbacks] { callbacks.onMoveToFolder(std::nullopt); });
}

}  // namespace

QMenu* rowMenu(const RepositoryItem& repository, const QList<LogicalFolder>& folders, const Callbacks& callbacks,
               QWidget* parent) {
    // A parent deletes the menu along with itself; with a null parent, deleting it falls to the
    // caller.
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Open Repository"), callbacks.onOpen);
    menu->addAction(repository.isFavorite ? QStringLiteral("Remove from Favorites") : QStringLiteral("Add to Favorites"),
                    callbacks.onToggleFavorite);
    menu->addSeparator();
    addMoveToFolder(*menu, repository, folders, true, callbacks);
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Remove from KelvoGit"), callbacks.onRemove);
    // Qt menus have no destructive role, so the item is marked by name.
    remove->setObjectName("destructiveAction");
    return menu;
}

QMenu* cardMenu(const RepositoryItem& repository, const QList<LogicalFolder>& folders, const Callbacks& callbacks,
                QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Open Repository"), callbacks.onOpen);
    addMoveToFolder(*menu, repository, folders, false, callbacks);
    return menu;
}

}
