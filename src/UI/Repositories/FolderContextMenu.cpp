/*
 * Builds the whole folder menu in one pass, from batch actions through appearance and order to
 * deletion, and ties its items to functions of the caller. The folder is read while building and
 * not afterwards: its tint colours some of the symbols, and its tint and symbol name decide which
 * entries of the two pickers are checked. Each call returns a new menu, which the caller has to
 * open.
 */
#include "UI/Repositories/FolderContextMenu.h"

#include "Core/Models/FolderMenuImageRenderer.h"
#include "UI/Support/DestructiveItemMenu.h"
#include "UI/Support/MenuText.h"

#include <QMenu>
#include <QPixmap>

namespace FolderContextMenu {

namespace {

QIcon symbolIcon(const QString& symbolName, std::optional<FolderTint> tint, qreal ratio) {
    return QIcon(QPixmap::fromImage(FolderMenuImageRenderer::symbolImage(symbolName, tint, 16, ratio)));
}

QIcon swatchIcon(FolderTint tint, qreal ratio) {
    return QIcon(QPixmap::fromImage(FolderMenuImageRenderer::colorSwatch(tint, 14, ratio)));
}

}  // namespace

QMenu* build(const LogicalFolder& folder, const Options& options, const Callbacks& callbacks, QWidget* parent) {
    auto* menu = new DestructiveItemMenu(parent);
    menu->setObjectName("folderContextMenu");
    // Read once and used for all icons. The pixmaps are drawn for this ratio and are not redrawn
    // if the menu later shows on a screen of another scale.
    const qreal ratio = menu->devicePixelRatioF();

    QMenu* batch = menu->addMenu(symbolIcon("bolt.horizontal.circle", folder.tint, ratio), QStringLiteral("Batch Actions"));
    // The function is copied into the item, so the callbacks struct may be a temporary of the
    // caller. None is tested before use, and calling an empty std::function throws, so all of them
    // have to be set.
    batch->addAction(symbolIcon("arrow.down.circle", std::nullopt, ratio), QStringLiteral("Fetch All in Folder"),
                     callbacks.onBatchFetch);
    batch->addAction(symbolIcon("arrow.down.to.line", std::nullopt, ratio), QStringLiteral("Pull All Clean Repos"),
                     callbacks.onBatchPullClean);
    batch->addSeparator();
    batch->addAction(symbolIcon("macwindow.badge.plus", std::nullopt, ratio), QStringLiteral("Open All in Tabs"),
                     callbacks.onOpenAllInTabs);
    batch->addAction(symbolIcon("arrow.triangle.branch", std::nullopt, ratio),
                     QStringLiteral("Switch / Create Branch Across Folder\u2026"), callbacks.onBatchBranch);
    menu->addSeparator();

    menu->addAction(symbolIcon("pencil", std::nullopt, ratio), QStringLiteral("Edit Folder\u2026"), callbacks.onEdit);
    QMenu* colors = menu->addMenu(swatchIcon(folder.tint, ratio), QStringLiteral("Color"));
    for (const FolderTint tint : allFolderTints()) {
        QAction* action = colors->addAction(swatchIcon(tint, ratio), label(tint), [callbacks, tint] { callbacks.onSelectTint(tint); });
        action->setCheckable(true);
        // The entries belong to no exclusive group: a click flips its own mark and leaves the
        // previous one standing. The marks hold for the moment of building and count on a new menu
        // for the next opening.
        action->setChecked(tint == folder.tint);
    }
    QMenu* icons = menu->addMenu(symbolIcon(folder.symbolName, folder.tint, ratio), QStringLiteral("Icon"));
    for (const FolderIconEntry& entry : FolderIconCatalog::quickMenuEntries()) {
        QAction* action = icons->addAction(symbolIcon(entry.symbol, folder.tint, ratio), menuText(entry.label),
                                           [callbacks, symbol = entry.symbol] { callbacks.onSelectSymbol(symbol); });
        action->setCheckable(true);
        // A folder whose symbol is not among the quick entries gets no check mark here, though the
        // submenu's own icon still shows that symbol.
        action->setChecked(entry.symbol == folder.symbolName);
    }
    icons->addSeparator();
    icons->addAction(symbolIcon("square.grid.3x3", std::nullopt, ratio),
                     "Browse All " + QString::number(FolderIconCatalog::allEntries().size()) + QStringLiteral(" Icons\u2026"),
                     callbacks.onEdit);
    menu->addSeparator();

    menu->addAction(symbolIcon("arrow.up", std::nullopt, ratio), QStringLiteral("Move Up"), callbacks.onMoveUp)
        ->setEnabled(options.canMoveUp);
    menu->addAction(symbolIcon("arrow.down", std::nullopt, ratio), QStringLiteral("Move Down"), callbacks.onMoveDown)
        ->setEnabled(options.canMoveDown);
    menu->addSeparator();
    // Marked by name, so the menu draws its title in red beside the red trash symbol.
    QAction* remove = menu->addAction(symbolIcon("trash", FolderTint::crimson, ratio), QStringLiteral("Delete Folder"),
                                      callbacks.onDelete);
    remove->setObjectName("destructiveAction");
    return menu;
}

}
