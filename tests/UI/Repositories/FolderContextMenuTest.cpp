// The folder row's right-click menu: its items, the one checked colour and icon, the move items' enabling,
// and which callback each item calls.

#include "LibraryTestSupport.h"

#include "UI/Repositories/FolderContextMenu.h"

#include <QImage>

namespace {

// Keeps one log of the callbacks that ran, in order, so a test can compare it with the items it
// triggered. Each lambda captures this, so the recorder must stay where it is and outlive the
// menu; the tests declare it before the menu, which is therefore destroyed first.
struct Recorder {
    QStringList calls;
    FolderContextMenu::Callbacks callbacks() {
        // Designated initializers have to follow the declaration order of the fields in Callbacks,
        // so a callback added there has its place here too.
        return {.onBatchFetch = [this] { calls.append("fetch"); },
                .onBatchPullClean = [this] { calls.append("pull"); },
                .onOpenAllInTabs = [this] { calls.append("tabs"); },
                .onBatchBranch = [this] { calls.append("branch"); },
                .onEdit = [this] { calls.append("edit"); },
                .onSelectTint = [this](FolderTint tint) { calls.append("tint:" + rawValue(tint)); },
                .onSelectSymbol = [this](const QString& symbol) { calls.append("symbol:" + symbol); },
                .onMoveUp = [this] { calls.append("up"); },
                .onMoveDown = [this] { calls.append("down"); },
                .onDelete = [this] { calls.append("delete"); }};
    }
};

class FolderMenu : public LibraryTest {
protected:
    // How many pixels of an item's title (right of its symbol) are plainly red.
    static int redTitlePixels(QMenu& menu, const QString& title) {
        // Grabbing renders the menu into a pixmap without opening it, so no popup appears on the
        // screen.
        const QImage image = menu.grab().toImage();
        // Cutting 36 off the left edge leaves the symbol out, so a coloured icon cannot be counted
        // as a red title.
        const QRect rect = menu.actionGeometry(item(menu, title)).adjusted(36, 0, 0, 0);
        int count = 0;
        // QRect::bottom() and right() name the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // The geometry is in widget units while the image may have more pixels on a high
                // density screen. With a menu 200 wide and an image 400 wide, x = 50 reads pixel
                // 100.
                const QColor pixel = image.pixelColor(x * image.width() / menu.width(), y * image.height() / menu.height());
                // Red must lead both other channels by more than 80, so (200, 60, 60) counts while
                // a grey such as (120, 120, 120) does not, nor does a pale blend at a glyph's
                // edge.
                if (pixel.red() > pixel.green() + 80 && pixel.red() > pixel.blue() + 80) ++count;
            }
        return count;
    }
};

TEST_F(FolderMenu, ListsItsItemsWithTheFoldersColourAndIconChecked) {
    const auto& quick = FolderIconCatalog::quickMenuEntries();
    // The fourth quick icon is chosen on purpose: the check on icons->actions()[3] below relies on
    // the same index. The tint called yellow is titled "Gold" in the menu.
    const LogicalFolder folder{.name = "R&D", .symbolName = quick[3].symbol, .tint = FolderTint::yellow};
    Recorder recorder;
    // The menu gets no parent, so the unique_ptr is its sole owner.
    std::unique_ptr<QMenu> menu(FolderContextMenu::build(folder, {.canMoveUp = false, .canMoveDown = true}, recorder.callbacks(), nullptr));
    const QStringList lines = describe(*menu);

    // In these lines " >" marks an item with a submenu, "-" a separator and "~" a disabled item.
    // Move Up carries the "~" because canMoveUp is false.
    QStringList expectedTop{"Batch Actions >", "-", "Edit Folder\u2026", "Color >", "Icon >", "-", "~Move Up", "Move Down", "-",
                            "Delete Folder"};
    QStringList top;
    // Entries of submenus are indented by two spaces, so dropping those lines leaves the top level
    // alone.
    for (const QString& line : lines)
        if (!line.startsWith("  ")) top.append(line);
    EXPECT_EQ(top, expectedTop);
    EXPECT_TRUE(lines.contains("  Fetch All in Folder"));
    EXPECT_TRUE(lines.contains("  Switch / Create Branch Across Folder\u2026"));

    const QMenu* colors = item(*menu, "Color")->menu();
    ASSERT_EQ(colors->actions().size(), 14);
    int checked = 0;
    // The count and the check of "Gold" belong together: one checked colour in all, and it is the
    // folder's.
    for (QAction* action : colors->actions()) checked += action->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(item(*colors, "Gold")->isChecked());

    const QMenu* icons = item(*menu, "Icon")->menu();
    // The quick icons come first and in catalogue order, followed by two further actions, the last
    // of which opens the full list. The assertion also guards the access by index that follows.
    ASSERT_EQ(icons->actions().size(), 20 + 2);
    EXPECT_TRUE(icons->actions()[3]->isChecked());
    EXPECT_EQ(icons->actions().last()->text(), "Browse All 96 Icons\u2026");
    EXPECT_EQ(item(*menu, "Delete Folder")->objectName(), "destructiveAction");
}

TEST_F(FolderMenu, DeleteFolderIsDrawnInRed) {
    const LogicalFolder folder{.name = "Work", .tint = FolderTint::ocean};
    Recorder recorder;
    std::unique_ptr<QMenu> menu(FolderContextMenu::build(folder, {}, recorder.callbacks(), nullptr));
    // The menu is not shown, so it has to be given its full size before item geometry is read and
    // the picture taken.
    menu->adjustSize();
    EXPECT_GT(redTitlePixels(*menu, "Delete Folder"), 10);
    // An ordinary item is the control: its zero shows that the colour threshold does not pick up
    // normal title text.
    EXPECT_EQ(redTitlePixels(*menu, "Edit Folder\u2026"), 0);
}

TEST_F(FolderMenu, EachItemCallsItsCallback) {
    // This symbol matches no quick entry, so not one icon may be checked, unlike in the test
    // above.
    const LogicalFolder folder{.name = "Work", .symbolName = "not-a-quick-icon", .tint = FolderTint::teal};
    Recorder recorder;
    std::unique_ptr<QMenu> menu(FolderContextMenu::build(folder, {.canMoveUp = true, .canMoveDown = false}, recorder.callbacks(), nullptr));
    for (QAction* action : item(*menu, "Icon")->menu()->actions()) EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
    EXPECT_FALSE(item(*menu, "Move Down")->isEnabled());

    // Triggered in the order of the expected log. "Browse All" calls onEdit, which is why "edit"
    // appears twice, and Move Down is left out because it is disabled here.
    for (const char* title : {"Fetch All in Folder", "Pull All Clean Repos", "Open All in Tabs",
                              "Switch / Create Branch Across Folder\u2026", "Edit Folder\u2026", "Teal", "Crimson",
                              "Browse All 96 Icons\u2026", "Move Up", "Delete Folder"})
        item(*menu, QString::fromUtf8(title))->trigger();
    // Reached by position, since the expected entry is likewise the catalogue's first symbol.
    item(*menu, "Icon")->menu()->actions().first()->trigger();
    EXPECT_EQ(recorder.calls, (QStringList{"fetch", "pull", "tabs", "branch", "edit", "tint:teal", "tint:crimson", "edit", "up",
                                           "delete", "symbol:" + FolderIconCatalog::quickMenuEntries().first().symbol}));
}

TEST_F(FolderMenu, SidebarRowsPassTheirPlaceAndKeepBatchesOnWhileOneRuns) {
    const LogicalFolder first{.name = "First"};
    const LogicalFolder second{.name = "Second"};
    // The place in this list decides the move items: the first folder cannot go up and the last
    // cannot go down.
    store->setLogicalFolders({first, second});
    show();
    const int firstRow = sidebar().sidebarModel().rowOfFolder(first.id);
    const int secondRow = sidebar().sidebarModel().rowOfFolder(second.id);
    std::unique_ptr<QMenu> top(sidebar().folderMenu(firstRow));
    EXPECT_FALSE(item(*top, "Move Up")->isEnabled());
    EXPECT_TRUE(item(*top, "Move Down")->isEnabled());
    std::unique_ptr<QMenu> bottom(sidebar().folderMenu(secondRow));
    EXPECT_TRUE(item(*bottom, "Move Up")->isEnabled());
    EXPECT_FALSE(item(*bottom, "Move Down")->isEnabled());
    EXPECT_TRUE(item(*bottom, "Batch Actions")->isEnabled());

    item(*bottom, "Edit Folder\u2026")->trigger();
    EXPECT_EQ(store->editingFolder(), second);
    item(*bottom, "Switch / Create Branch Across Folder\u2026")->trigger();
    EXPECT_EQ(store->batchBranchTargetFolder(), second);
    // The folder leaves the store at once, so secondRow no longer stands for it from here on; the
    // row of the first folder is looked up afresh below.
    item(*bottom, "Delete Folder")->trigger();
    EXPECT_EQ(store->logicalFolders(), (QList<LogicalFolder>{first}));

    // The flag is set by hand, so the running state is tested without starting a batch.
    store->setIsRunningFolderBatch(true);
    std::unique_ptr<QMenu> running(sidebar().folderMenu(sidebar().sidebarModel().rowOfFolder(first.id)));
    EXPECT_TRUE(item(*running, "Batch Actions")->isEnabled()) << "another batch may start meanwhile";
    for (QAction* action : item(*running, "Batch Actions")->menu()->actions()) EXPECT_TRUE(action->isEnabled());
}

}  // namespace
