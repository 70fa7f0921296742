/*
 * Builds two menus from the same four store actions under different titles: one is created here
 * and returned, the other belongs to the caller and is refilled. Both go through one helper, so
 * the order of the items and what they do stay alike, and just the wording differs. Choosing an
 * item calls straight into the store.
 */
#include "UI/Repositories/FolderBatchMenus.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/Support/MenuText.h"

#include <QMenu>

namespace FolderBatchMenus {

namespace {

struct Titles {
    QString fetch;
    QString pull;
    QString openAll;
    QString branch;
};

void fill(QMenu& menu, WorkspaceStore& store, const LogicalFolder& folder, const Titles& titles) {
    menu.clear();
    // The folder is captured by value and the store by reference: an item acts on the folder as it
    // was when the menu was filled, and the store must outlive the menu.
    menu.addAction(titles.fetch, [&store, folder] { store.batchFetchFolder(folder); });
    menu.addAction(titles.pull, [&store, folder] { store.batchPullCleanReposInFolder(folder); });
    menu.addSeparator();
    menu.addAction(titles.openAll, [&store, folder] { store.openAllReposInFolderAsTabs(folder); });
    menu.addAction(titles.branch, [&store, folder] { store.setBatchBranchTargetFolder(folder); });
}

}  // namespace

QMenu* sectionMenu(WorkspaceStore& store, const LogicalFolder& folder, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName("folderBatchMenu");
    fill(*menu, store, folder,
         {"Fetch All in " + menuText(folder.name), QStringLiteral("Pull All Clean Repos"), QStringLiteral("Open All in Tabs"),
          QStringLiteral("Switch / Create Branch\u2026")});
    return menu;
}

void fillHeaderMenu(QMenu& menu, WorkspaceStore& store, const LogicalFolder& folder) {
    fill(menu, store, folder,
         {QStringLiteral("Fetch All Repositories in Folder"), QStringLiteral("Pull All Clean Repositories"),
          QStringLiteral("Open All Repositories in Tabs"), QStringLiteral("Switch / Create Branch Across Folder\u2026")});
}

}
