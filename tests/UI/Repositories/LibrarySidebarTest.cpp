// The library sidebar: its rows and counts, choosing a row, the Folders header's controls, and repositories
// dropped on folder rows.

#include "LibraryTestSupport.h"

#include "Core/Models/CanonicalUuid.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

using Kind = LibrarySidebarRow::Kind;

// Drives the sidebar of a shown library view with synthetic mouse and drag events, then reads the
// result from its model, its hovered folder or the store. Each test fills the store, shows the
// view, and looks rows up by folder or filter instead of fixed positions where it can. The view
// has to be shown before a click or drop, because the event's point comes from the row's rectangle
// on screen.
class LibrarySidebar : public LibraryTest {
protected:
    // The rows as "title count" lines ("#Title" for headers).
    QStringList outline() const {
        QStringList lines;
        const LibrarySidebarModel& model = sidebar().sidebarModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            const LibrarySidebarRow& entry = model.row(row);
            lines.append(entry.kind == Kind::header ? "#" + entry.title : entry.title + " " + QString::number(entry.count));
        }
        return lines;
    }

    // A drag comes in first: the application hands moves and drops only to the widget it entered.
    void enter(const QPoint& point, QMimeData& mime) {
        QDragEnterEvent event(point, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Events go to the viewport, the child widget in which an item view shows its rows and
        // receives mouse and drag input.
        QCoreApplication::sendEvent(sidebar().viewport(), &event);
    }

    // Drops `mime` on the middle of `row`; returns whether the drop was accepted.
    bool drop(int row, QMimeData& mime) {
        // The rectangle is in viewport coordinates, which is what the events below expect.
        const QPoint point = sidebar().visualRect(sidebar().sidebarModel().index(row)).center();
        enter(point, mime);
        QDragMoveEvent move(point, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sidebar().viewport(), &move);
        // All three events share one mime object, which stays the caller's and must outlive this
        // call.
        QDropEvent dropEvent(point, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sidebar().viewport(), &dropEvent);
        return dropEvent.isAccepted();
    }
};

TEST_F(LibrarySidebar, CountsOverTheWholeLibrary) {
    const LogicalFolder work{.name = "Work", .subtitle = "Day job"};
    const LogicalFolder empty{.name = "Empty"};
    RepositoryItem favorite = repositoryNamed("fav", work.id);
    favorite.isFavorite = true;
    RepositoryItem dirty = repositoryNamed("dirty");
    dirty.workingCopyFiles = {FileChange{.path = "a"}};
    store->setLogicalFolders({work, empty});
    store->setRepositories({favorite, dirty, repositoryNamed("plain")});
    // A query that matches no repository: the counts below must stay the same as without it.
    store->setLibrarySearchQuery("nothing matches this");
    show();
    // "fav" is the only favorite and the only one in Work; "dirty" has the one changed file;
    // "dirty" and "plain" have no folder, hence Ungrouped 2. A folder without repositories keeps
    // its row, with 0.
    EXPECT_EQ(outline(), (QStringList{"#Library", "All Repositories 3", "Favorites 1", "With Changes 1", "Ungrouped 2",
                                      "#Folders", "Work 1", "Empty 0", "#Services", "GitHub 0"}));
    const LibrarySidebarRow& github = sidebar().sidebarModel().row(sidebar().sidebarModel().rowCount() - 1);
    EXPECT_EQ(github.detail, "Not signed in");
    EXPECT_TRUE(sidebar().sidebarModel().folderControls().showsSortMenu);
    EXPECT_TRUE(sidebar().sidebarModel().folderControls().showsAutoGroup);

    // The view stays open, so its model must follow the store. Two folders and two ungrouped
    // repositories showed both controls; one folder and no repositories show neither.
    store->setLogicalFolders({work});
    store->setRepositories({});
    EXPECT_FALSE(sidebar().sidebarModel().folderControls().showsSortMenu);
    EXPECT_FALSE(sidebar().sidebarModel().folderControls().showsAutoGroup);
}

TEST_F(LibrarySidebar, ClickingARowSetsTheFilter) {
    const LogicalFolder work{.name = "Work"};
    store->setLogicalFolders({work});
    show();
    // Takes a row number, looked up just before each click, and clicks the middle of that row.
    const auto click = [&](int row) {
        QTest::mouseClick(sidebar().viewport(), Qt::LeftButton, {},
                          sidebar().visualRect(sidebar().sidebarModel().index(row)).center());
    };
    click(sidebar().sidebarModel().rowOfFolder(work.id));
    EXPECT_EQ(store->libraryFilter(), LibraryFilter::folder(work.id));
    click(sidebar().sidebarModel().rowOfFilter(LibraryFilter::dirty()));
    EXPECT_EQ(store->libraryFilter(), LibraryFilter::dirty());
    click(sidebar().sidebarModel().rowOfFilter(LibraryFilter::github()));
    EXPECT_EQ(store->libraryFilter(), LibraryFilter::github());
    click(0);  // the "Library" header chooses nothing
    // Still the filter set by the click before, so the header neither changed nor cleared it.
    EXPECT_EQ(store->libraryFilter(), LibraryFilter::github());
}

TEST_F(LibrarySidebar, FolderSortMenuChecksTheCurrentOrder) {
    store->setLogicalFolders({LogicalFolder{.name = "B"}, LogicalFolder{.name = "A"}});
    store->setFolderSortOrder(FolderSortOrder::nameAscending);
    show();
    // The test owns the returned menu and deletes it at the end; it is never opened on screen.
    std::unique_ptr<QMenu> menu(sidebar().folderSortMenu());
    // The "[x]" comes from the action's checked state, so this also proves that no other order is
    // checked.
    EXPECT_EQ(describe(*menu), (QStringList{"Manual", "[x]Name (A\u2013Z)", "Name (Z\u2013A)", "Most Repositories", "Recent Activity"}));
    // Triggering the action stands in for choosing it, and the new order must arrive in the store.
    item(*menu, "Manual")->trigger();
    EXPECT_EQ(store->folderSortOrder(), FolderSortOrder::manual);
}

TEST_F(LibrarySidebar, AcceptsOnlyRepositoryIdentifiersDroppedOnFolderRows) {
    const LogicalFolder work{.name = "Work"};
    const RepositoryItem repository = repositoryNamed("kelvo");
    store->setLogicalFolders({work});
    store->setRepositories({repository});
    show();
    const int folderRow = sidebar().sidebarModel().rowOfFolder(work.id);

    struct Case {
        QString text;
        int row;
        bool accepted;
    };
    // The text must hold an identifier and the row must be a folder: a valid id on the All
    // Repositories row is refused. Several ids may come in one drop, one per line. An id the store
    // doesn't know is accepted too, so acceptance does not show that a repository was moved.
    for (const Case& c : {Case{"not a uuid", folderRow, false}, Case{"", folderRow, false},
                          Case{CanonicalUuid::toText(repository.id), sidebar().sidebarModel().rowOfFilter(LibraryFilter::all()), false},
                          Case{CanonicalUuid::toText(repository.id) + "\n" + CanonicalUuid::toText(QUuid::createUuid()), folderRow, true},
                          Case{CanonicalUuid::toText(QUuid::createUuid()), folderRow, true}}) {
        QMimeData mime;
        mime.setText(c.text);
        EXPECT_EQ(drop(c.row, mime), c.accepted) << c.text.toStdString();
        // Checked after refused drops as well, since a leftover mark would outlast the drag.
        EXPECT_FALSE(sidebar().hoveredFolderID()) << "the drop-target look ends with the drop";
    }
}

TEST_F(LibrarySidebar, ARepositoryDragOverAFolderRowMarksItAsTheTarget) {
    const LogicalFolder work{.name = "Work"};
    store->setLogicalFolders({work});
    show();
    QMimeData mime;
    // The store has no repositories here: the mark depends on the form of the text, not on finding
    // the repository.
    mime.setText(CanonicalUuid::toText(QUuid::createUuid()));
    const QPoint point = sidebar().visualRect(sidebar().sidebarModel().index(sidebar().sidebarModel().rowOfFolder(work.id))).center();
    enter(point, mime);
    QDragMoveEvent move(point, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // No drop follows, so the drag is still under way when the hovered folder is read.
    QCoreApplication::sendEvent(sidebar().viewport(), &move);
    EXPECT_EQ(sidebar().hoveredFolderID(), work.id);
    // Leaving is the other way a drag ends, and it must clear the mark just as a drop does.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(sidebar().viewport(), &leave);
    EXPECT_FALSE(sidebar().hoveredFolderID());
}

// The order itself is the store's to change (it switches a sorted list to Manual first); the sidebar hands
// it the dragged folder's place and where it lands, both counted in the displayed order.
TEST_F(LibrarySidebar, AFolderDraggedWithinTheFolderRowsIsAccepted) {
    const LogicalFolder first{.name = "First"};
    const LogicalFolder second{.name = "Second"};
    store->setLogicalFolders({first, second});
    show();
    QMimeData mime;
    // A folder drag carries its id under the view's own mime type, while repositories travel as
    // plain text; that keeps the two kinds apart on the same rows. The id is plain ASCII, so
    // Latin-1 loses nothing.
    mime.setData(LibrarySidebarView::folderMimeType, CanonicalUuid::toText(first.id).toLatin1());
    EXPECT_TRUE(drop(sidebar().sidebarModel().rowOfFolder(second.id), mime));
    // The same data is refused outside the folder rows, so it is the row that decides here.
    EXPECT_FALSE(drop(sidebar().sidebarModel().rowOfFilter(LibraryFilter::all()), mime));
}

}  // namespace
