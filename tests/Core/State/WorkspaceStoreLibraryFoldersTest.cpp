/*
 * Exercises creating, editing, deleting and sorting the folders of a WorkspaceStore's library. A
 * test seeds folders through setLogicalFolders, makes a call on the store, then compares the
 * folders in memory, the workspace read back with savedWorkspace(), and the toasts the fixture
 * collects. Seeding is expected to leave no workspace file, so a file found afterwards is the work
 * of the call under test. The sorting test instead stores one list and reads it back in the
 * displayed order under different sort orders.
 */
#include "StoreTestSupport.h"

namespace {

class StoreLibraryFolders : public StoreWithToastsTest {
protected:
    // Looks a folder up by id, so a check doesn't depend on its position. A missing id records a
    // failure but doesn't stop the test: the caller goes on with a default folder.
    LogicalFolder folderWithID(const QUuid& id) const {
        for (const LogicalFolder& folder : store->logicalFolders()) {
            if (folder.id == id) return folder;
        }
        ADD_FAILURE() << "no folder " << id.toString().toStdString();
        return {};
    }
};

TEST_F(StoreLibraryFolders, CreatingAppendsTheTrimmedFolderShowsItAndSavesIt) {
    // With one folder already present, last() tells an append from an insert at the front.
    const LogicalFolder existing{.name = "Existing"};
    store->setLogicalFolders({existing});

    // Spaces, newlines and tabs at the ends go, inner ones stay: "  \n Mobile Apps \t" becomes
    // "Mobile Apps". The subtitle is trimmed as well.
    store->createLogicalFolder("  \n Mobile Apps \t", "  phones  ", "iphone", FolderTint::coral);

    ASSERT_EQ(store->logicalFolders().size(), 2);
    const LogicalFolder created = store->logicalFolders().last();
    EXPECT_EQ(created.name, "Mobile Apps");
    EXPECT_EQ(created.subtitle, "phones");
    EXPECT_EQ(created.symbolName, "iphone");
    EXPECT_EQ(created.tint, FolderTint::coral);
    EXPECT_TRUE(created.isExpanded);
    EXPECT_FALSE(created.defaultIdentityID);
    EXPECT_EQ(store->libraryFilter(), LibraryFilter::folder(created.id));
    // The sizes are asserted rather than expected, because last() and toasts[0] on an empty list
    // would be out of range.
    ASSERT_EQ(savedWorkspace().logicalFolders.size(), 2);
    EXPECT_EQ(savedWorkspace().logicalFolders.last().name, "Mobile Apps");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Created folder \u201CMobile Apps\u201D");
    EXPECT_EQ(toasts[0].symbol, "folder.badge.plus");
    EXPECT_FALSE(toasts[0].isError);
}

TEST_F(StoreLibraryFolders, ABlankNameOrAnUnknownFolderChangesNothing) {
    const LogicalFolder folder{.name = "Kept", .symbolName = "folder.fill"};
    store->setLogicalFolders({folder});

    store->createLogicalFolder(" \n\t ", "subtitle", "folder.fill", FolderTint::ocean);
    // The id, icon and tint are all usable here, so a blank name must refuse the whole update and
    // not just the name.
    store->updateLogicalFolder(folder.id, "   ", "subtitle", "star.fill", FolderTint::pink);
    store->updateLogicalFolder(QUuid::createUuid(), "Renamed", "", "star.fill", FolderTint::pink);

    EXPECT_EQ(store->logicalFolders(), (QList<LogicalFolder>{folder}));
    EXPECT_EQ(store->libraryFilter(), LibraryFilter::all());
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(workspaceFilePath())) << "nothing was saved";
}

TEST_F(StoreLibraryFolders, UpdatingReplacesTheFourValuesAndKeepsTheRest) {
    const QUuid identity = QUuid::createUuid();
    // A newly created folder is expanded and has no identity. Here both are the other way round,
    // so an update that built a fresh folder from its four arguments would be noticed.
    const LogicalFolder folder{.name = "Old", .subtitle = "old", .symbolName = "folder.fill",
                               .tint = FolderTint::ocean, .isExpanded = false, .defaultIdentityID = identity};
    // The folder stands second, so the index check below would catch an update that removed it and
    // put it back in front.
    store->setLogicalFolders({LogicalFolder{.name = "Other"}, folder});

    store->updateLogicalFolder(folder.id, " New ", " new subtitle ", "leaf.fill", FolderTint::emerald);

    const LogicalFolder updated = folderWithID(folder.id);
    EXPECT_EQ(updated.name, "New");
    EXPECT_EQ(updated.subtitle, "new subtitle");
    EXPECT_EQ(updated.symbolName, "leaf.fill");
    EXPECT_EQ(updated.tint, FolderTint::emerald);
    EXPECT_FALSE(updated.isExpanded);
    EXPECT_EQ(updated.defaultIdentityID, identity);
    EXPECT_EQ(store->logicalFolders().indexOf(updated), 1) << "keeps its place";
    EXPECT_EQ(savedWorkspace().logicalFolders[1].symbolName, "leaf.fill");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Updated folder \u201CNew\u201D");
    EXPECT_EQ(toasts[0].symbol, "leaf.fill") << "the toast shows the folder's new icon";
}

TEST_F(StoreLibraryFolders, DeletingUngroupsItsRepositoriesAndLeavesTheLibraryFilterOnAll) {
    const LogicalFolder doomed{.name = "Doomed"}, kept{.name = "Kept"};
    store->setLogicalFolders({doomed, kept});
    const RepositoryItem inDoomed{.name = "a", .localPath = "/nonexistent/a", .logicalFolderID = doomed.id};
    const RepositoryItem inKept{.name = "b", .localPath = "/nonexistent/b", .logicalFolderID = kept.id};
    store->setRepositories({inDoomed, inKept});
    // The filter names the folder about to go. Unless deleting resets it, the library would be
    // filtered by a folder that no longer exists.
    store->setLibraryFilter(LibraryFilter::folder(doomed.id));

    store->deleteLogicalFolder(doomed.id);

    EXPECT_EQ(store->logicalFolders(), (QList<LogicalFolder>{kept}));
    EXPECT_FALSE(itemNamed(*store, inDoomed.id).logicalFolderID) << "its repository stays, in no folder";
    EXPECT_EQ(itemNamed(*store, inKept.id).logicalFolderID, kept.id);
    EXPECT_EQ(store->libraryFilter(), LibraryFilter::all());
    EXPECT_EQ(savedWorkspace().logicalFolders.size(), 1);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Deleted folder (repositories preserved)");
    EXPECT_EQ(toasts[0].symbol, "trash");

    // Another filter stays; an unknown id still saves and reports.
    store->setLibraryFilter(LibraryFilter::favorites());
    // The first deletion has already written this file. With it removed, its presence below proves
    // that the second call saved.
    QFile::remove(workspaceFilePath());
    store->deleteLogicalFolder(QUuid::createUuid());
    EXPECT_EQ(store->libraryFilter(), LibraryFilter::favorites());
    EXPECT_TRUE(QFileInfo::exists(workspaceFilePath()));
    EXPECT_EQ(toasts.size(), 2);
}

} // namespace

namespace {

TEST_F(StoreLibraryFolders, DisplayedFoldersFollowTheSortOrderStablyWithTiesByName) {
    // The stored order matters: "a" stands before "A", and sorts that see the two as equal must
    // leave them that way round.
    const LogicalFolder b{.name = "b"}, c{.name = "c"}, a{.name = "a"}, upperA{.name = "A"}, empty{.name = "Empty"};
    store->setLogicalFolders({b, c, a, upperA, empty});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<RepositoryItem> repositories;
    // All repositories of a folder get the same activity time, so that time is the folder's
    // latest. The counts become b 3, c 1, a 3, A 1 and Empty 0.
    const auto add = [&](const LogicalFolder& folder, int count, const QDateTime& activity) {
        for (int i = 0; i < count; ++i) {
            repositories.append(RepositoryItem{.name = folder.name, .logicalFolderID = folder.id, .lastActivity = activity});
        }
    };
    add(b, 3, now.addDays(-2));
    add(c, 1, now);
    add(a, 3, now.addDays(-5));
    add(upperA, 1, now.addDays(-5));
    repositories.append(RepositoryItem{.name = "loose"});
    store->setRepositories(repositories);

    const auto names = [&] {
        QStringList shown;
        for (const LogicalFolder& folder : store->displayedLogicalFolders()) shown.append(folder.name);
        return shown;
    };
    struct Case {
        FolderSortOrder order;
        QStringList names;
    };
    // By count, a and b tie at 3 and A and c at 1, and names settle both ties: a, b, A, c, Empty.
    // By activity, a and A tie at five days ago and keep their stored order. Descending names do
    // not turn equal names round either.
    for (const Case& c : {
             Case{FolderSortOrder::manual, {"b", "c", "a", "A", "Empty"}},
             // "a" and "A" are equal without case, so they keep their stored order.
             Case{FolderSortOrder::nameAscending, {"a", "A", "b", "c", "Empty"}},
             Case{FolderSortOrder::nameDescending, {"Empty", "c", "b", "a", "A"}},
             Case{FolderSortOrder::repoCountDescending, {"a", "b", "A", "c", "Empty"}},
             // A folder without repositories has no activity: it comes after every other.
             Case{FolderSortOrder::recentActivity, {"c", "b", "a", "A", "Empty"}},
         }) {
        store->setFolderSortOrder(c.order);
        EXPECT_EQ(names(), c.names) << rawValue(c.order).toStdString();
    }
}

}  // namespace
