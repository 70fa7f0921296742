// The library's header bar: the controls each filter shows, the folder's batch menu, the search field and
// the sort menu.

#include "LibraryTestSupport.h"

#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Repositories/LibrarySearchField.h"
#include "UI/Repositories/RepositorySortOrder.h"
#include "UI/Sheets/SegmentedControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

class LibraryHeader : public LibraryTest {
protected:
    template <typename Widget>
    Widget* find(const char* name) const {
        // Looks the widget up by object name and type together, so a control of the right name but
        // another class also fails. EXPECT is used because Google Test's ASSERT macros work only
        // in functions that return void.
        auto* widget = view->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // isVisibleTo() asks whether the control would be seen if the view were, so the answer does
    // not depend on the window being on the screen.
    bool shown(const char* name) const { return find<QWidget>(name)->isVisibleTo(view.get()); }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
};

TEST_F(LibraryHeader, ControlsFollowTheFilter) {
    const LogicalFolder work{.name = "Work", .subtitle = ""};
    store->setLogicalFolders({work});
    // One repository in the folder and one outside, so the folder's subtitle below must count 1
    // and not 2.
    store->setRepositories({repositoryNamed("a", work.id), repositoryNamed("loose")});
    show();
    EXPECT_EQ(find<LineLimitedLabel>("libraryHeaderTitle")->fullText(), "All Repositories");
    EXPECT_TRUE(shown("libraryGroupingPicker"));
    EXPECT_FALSE(shown("libraryAutoGroup"));
    EXPECT_FALSE(shown("libraryBatchMenu"));
    EXPECT_FALSE(shown("githubHeaderControls"));

    store->setLibraryFilter(LibraryFilter::ungrouped());
    // Auto-group and the grouping picker change places: loose repositories can be sorted into
    // folders, but have no folders to be grouped by.
    EXPECT_TRUE(shown("libraryAutoGroup"));
    EXPECT_FALSE(shown("libraryGroupingPicker"));
    EXPECT_TRUE(shown("libraryLayoutPicker"));

    store->setLibraryFilter(LibraryFilter::folder(work.id));
    EXPECT_EQ(find<LineLimitedLabel>("libraryHeaderTitle")->fullText(), "Work");
    EXPECT_EQ(find<LineLimitedLabel>("libraryHeaderSubtitle")->fullText(), "1 repository");
    EXPECT_TRUE(shown("libraryBatchMenu"));
    EXPECT_TRUE(find<DesignButton>("libraryBatchMenu")->isEnabled());
    QMenu* batch = find<DesignButton>("libraryBatchMenu")->menu();
    // Sends the signal that opening the menu would send, so whatever is tied to it runs without a
    // popup on the screen.
    Q_EMIT batch->aboutToShow();
    EXPECT_EQ(describe(*batch), (QStringList{"Fetch All Repositories in Folder", "Pull All Clean Repositories", "-",
                                             "Open All Repositories in Tabs", "Switch / Create Branch Across Folder\u2026"}));
    item(*batch, "Switch / Create Branch Across Folder\u2026")->trigger();
    EXPECT_EQ(store->batchBranchTargetFolder(), work);
    find<DesignButton>("libraryEditFolder")->click();
    EXPECT_EQ(store->editingFolder(), work);
    // The header turns its whole batch button off during a batch, unlike the folder row's menu and
    // the section menu, which stay usable.
    store->setIsRunningFolderBatch(true);
    EXPECT_FALSE(find<DesignButton>("libraryBatchMenu")->isEnabled());

    store->setLibraryFilter(LibraryFilter::github());
    EXPECT_TRUE(shown("githubHeaderControls"));
    // A hosting tab has controls of its own, and the library's add menu gives way to them.
    EXPECT_FALSE(shown("libraryAddMenu"));
    EXPECT_EQ(find<LineLimitedLabel>("libraryHeaderSubtitle")->fullText(), "Sign in to browse and clone your GitHub repositories");
}

// A title with room beside it stays on one line; it wraps only when the header is too narrow for it.
TEST_F(LibraryHeader, TitleWithRoomStaysOnOneLine) {
    const LogicalFolder folder{.name = "Mobile Apps and Client Libraries"};
    store->setLogicalFolders({folder});
    store->setRepositories({repositoryNamed("loose"), repositoryNamed("kept", folder.id)});
    // Wide enough for the title beside the controls, so a second line could only come from a wrong
    // layout.
    show(QSize(1440, 900));
    // The folder's name is longer than the title before it, so the label must also grow when the
    // filter changes.
    for (const LibraryFilter& filter : {LibraryFilter::ungrouped(), LibraryFilter::folder(folder.id)}) {
        store->setLibraryFilter(filter);
        // Layout changes are posted as events, so they have to be processed before sizes are read.
        QCoreApplication::processEvents();
        const QLabel* title = find<QLabel>("libraryHeaderTitle");
        // A wrapped title would be at least two line heights tall. The width check below adds that
        // the text is not squeezed into its one line.
        EXPECT_EQ(title->height(), title->fontMetrics().height()) << title->text().toStdString();
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << title->text().toStdString();
    }
}

TEST_F(LibraryHeader, BatchMenuIsOffForAnEmptyFolder) {
    const LogicalFolder empty{.name = "Empty"};
    store->setLogicalFolders({empty});
    // Keeps the library from being empty, so the button is off because of the folder and not for
    // want of any repository.
    store->setRepositories({repositoryNamed("loose")});
    store->setLibraryFilter(LibraryFilter::folder(empty.id));
    show();
    EXPECT_FALSE(find<DesignButton>("libraryBatchMenu")->isEnabled());
    EXPECT_EQ(find<LineLimitedLabel>("libraryHeaderSubtitle")->fullText(), "0 repositories");
}

TEST_F(LibraryHeader, SearchWritesTheStoreAndClears) {
    store->setRepositories({repositoryNamed("kelvo")});
    show();
    auto* field = find<LibrarySearchField>("librarySearchField");
    EXPECT_FALSE(field->clearButton().isVisibleTo(view.get()));
    // Real key events go through the line edit, so this covers the path from typing to the store
    // and not just a setter.
    QTest::keyClicks(&field->lineEdit(), "kel");
    EXPECT_EQ(store->librarySearchQuery(), "kel");
    EXPECT_TRUE(field->clearButton().isVisibleTo(view.get()));
    // Clearing has to reach the field and the store alike, and the button hides again once there
    // is nothing to clear.
    field->clearButton().click();
    EXPECT_EQ(store->librarySearchQuery(), "");
    EXPECT_EQ(field->lineEdit().text(), "");
    EXPECT_FALSE(field->clearButton().isVisibleTo(view.get()));
}

TEST_F(LibraryHeader, SortMenuShowsAnUnknownStoredOrderAsAToZ) {
    // This text has "->" where the known value has a single arrow character, so it matches no
    // order. The view falls back to A to Z for its tooltip and check mark.
    QSettings().setValue("kelvo.library.sortOrder", "Name (A -> Z)");
    store->setRepositories({repositoryNamed("kelvo")});
    show();
    auto* sort = find<DesignButton>("librarySortMenu");
    EXPECT_EQ(sort->toolTip(), "Sort repositories: " + rawValue(RepositorySortOrder::nameAscending));
    EXPECT_TRUE(sort->menu()->actions().first()->isChecked());
    EXPECT_EQ(view->viewState().sortOrderText(), "Name (A -> Z)");  // kept as stored until the user chooses
    // Choosing an item is what replaces the unknown text in the settings.
    item(*sort->menu(), "Favorites First")->trigger();
    EXPECT_EQ(QSettings().value("kelvo.library.sortOrder").toString(), "Favorites First");
    EXPECT_TRUE(item(*sort->menu(), "Favorites First")->isChecked());
}

TEST_F(LibraryHeader, GroupingAndLayoutPickersWriteTheirSettings) {
    // Grouping applies only when there is a folder, so the picker needs one to be of use.
    store->setLogicalFolders({LogicalFolder{.name = "Work"}});
    store->setRepositories({repositoryNamed("kelvo")});
    show();
    // Index 0 is the flat list and, in the layout picker below, index 1 is the grid.
    find<SegmentedControl>("libraryGroupingPicker")->setCurrentIndex(0);
    EXPECT_FALSE(view->viewState().groupByFolder());
    EXPECT_FALSE(QSettings().value("kelvo.library.groupByFolder").toBool());
    find<SegmentedControl>("libraryLayoutPicker")->setCurrentIndex(1);
    EXPECT_TRUE(store->libraryUsesGrid());
}

TEST_F(LibraryHeader, AddMenuDisablesAutoGroupForAnEmptyLibrary) {
    show();
    auto* add = find<DesignButton>("libraryAddMenu");
    EXPECT_FALSE(item(*add->menu(), "Auto-Group Repositories\u2026")->isEnabled());
    item(*add->menu(), "Clone Repository\u2026")->trigger();
    EXPECT_TRUE(store->isCloneSheetPresented());
    // The same menu follows the store: the item becomes enabled as soon as there is a repository
    // to group.
    store->setRepositories({repositoryNamed("kelvo")});
    EXPECT_TRUE(item(*add->menu(), "Auto-Group Repositories\u2026")->isEnabled());
}

}  // namespace
