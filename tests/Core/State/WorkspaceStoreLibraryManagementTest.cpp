/*
 * Covers managing the library of a WorkspaceStore: moving folders, filing repositories into them,
 * filtering, matching hosted repositories, and adding what a scan or a grouping proposal brings. A
 * test seeds folders and repositories, calls the store, then reads its lists and the recorded
 * toast titles. Titles pile up in one list, so tests remove them with takeLast() or clear() before
 * a check that nothing was shown. Displayed and stored folder order are two things here: moves
 * take positions from the displayed one, while folderNames() reads the stored one.
 */
#include "StoreTestSupport.h"

#include "Core/State/LocalPath.h"

namespace {

// A store with an empty library that keeps every toast it shows, in order.
class StoreLibraryManagement : public StoreTest {
protected:
    // The store is made after the base class has set up and destroyed before it tears down, so it
    // lives inside whatever StoreTest prepares.
    void SetUp() override {
        StoreTest::SetUp();
        store = std::make_unique<WorkspaceStore>();
        // The signal can arrive while no toast is set, and toast() must not be dereferenced then.
        // The connection has no context object, so it ends when the store is destroyed.
        QObject::connect(store.get(), &WorkspaceStore::toastChanged, [this] {
            if (store->toast()) toasts.append(store->toast()->title);
        });
    }
    void TearDown() override {
        destroyRecordedStore(store);
        StoreTest::TearDown();
    }

    QStringList folderNames() const {
        QStringList names;
        for (const LogicalFolder& folder : store->logicalFolders()) names.append(folder.name);
        return names;
    }
    QStringList repositoryNames(const QList<RepositoryItem>& repositories) const {
        QStringList names;
        for (const RepositoryItem& item : repositories) names.append(item.name);
        return names;
    }

    std::unique_ptr<WorkspaceStore> store;
    QStringList toasts;
};

TEST_F(StoreLibraryManagement, MovingUnderAnAutomaticOrderFreezesItOnce) {
    // Seeded as c, a, b but displayed as a, b, c under the name order, so the two orders can be
    // told apart in the moves below.
    store->setLogicalFolders({{.name = "c"}, {.name = "a"}, {.name = "b"}});
    store->setFolderSortOrder(FolderSortOrder::nameAscending);
    EXPECT_EQ(toasts.takeLast(), "Folders sorted: Name (A\u2013Z)");
    EXPECT_EQ(savedWorkspace().folderSortOrderRawValue, "Name (A\u2013Z)");

    const QUuid first = store->displayedLogicalFolders()[0].id;
    store->moveLogicalFolder(first, -1);  // already first: nothing at all
    EXPECT_EQ(store->folderSortOrder(), FolderSortOrder::nameAscending);
    EXPECT_TRUE(toasts.isEmpty());

    // The displayed order is a, b, c, and b moves up one place. The result b, a, c becomes the
    // stored list and the order turns manual; otherwise sorting by name would undo the move at
    // once.
    store->moveLogicalFolder(store->displayedLogicalFolders()[1].id, -1);
    EXPECT_EQ(folderNames(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(store->folderSortOrder(), FolderSortOrder::manual);
    EXPECT_EQ(toasts, QStringList{"Folder sorting switched to Manual"});
    // Under the manual order the displayed list is b, a, c, so index 2 is c, and moving it up
    // gives b, c, a.
    store->moveLogicalFolder(store->displayedLogicalFolders()[2].id, -1);
    EXPECT_EQ(folderNames(), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(toasts.size(), 1) << "a move under the manual order says nothing";

    store->setFolderSortOrder(FolderSortOrder::manual);
    EXPECT_EQ(toasts.takeLast(), "Folders sorted: Manual") << "choosing the current order still confirms it";
}

TEST_F(StoreLibraryManagement, DraggingFoldersMovesThemAsAListMove) {
    struct Case {
        QList<int> from;
        int to;
        QStringList expected;
    };
    // The target is a position in the list before anything is taken out, so 3 means behind the
    // last of three: a moved from 0 gives b, c, a. With {0, 2} to 2, a and c both go in front of
    // what stood at 2, behind b, which gives b, a, c. Moving 1 to 1 leaves the list as it was.
    for (const Case& c : {Case{{0}, 3, {"b", "c", "a"}}, Case{{2}, 0, {"c", "a", "b"}}, Case{{0, 2}, 2, {"b", "a", "c"}},
                          Case{{1}, 1, {"a", "b", "c"}}}) {
        // The cases share one store, so order and folders are set again each time; the previous
        // case has rearranged the list.
        store->setFolderSortOrder(FolderSortOrder::manual);
        store->setLogicalFolders({{.name = "a"}, {.name = "b"}, {.name = "c"}});
        store->moveLogicalFolders(c.from, c.to);
        EXPECT_EQ(folderNames(), c.expected) << c.to;
    }
    store->setLogicalFolders({{.name = "b"}, {.name = "a"}});
    store->setFolderSortOrder(FolderSortOrder::nameDescending);
    // Each setFolderSortOrder call above has added a toast. Clearing them leaves the one from the
    // move.
    toasts.clear();
    store->moveLogicalFolders({0}, 2);  // positions of the displayed order: b, a
    EXPECT_EQ(folderNames(), (QStringList{"a", "b"}));
    EXPECT_EQ(toasts, QStringList{"Folder sorting switched to Manual"});
}

TEST_F(StoreLibraryManagement, TintIconAndAssignmentSaveAndReport) {
    const LogicalFolder folder{.name = "Work", .symbolName = "folder.fill"};
    const RepositoryItem item{.name = "api", .localPath = "/nowhere/api"};
    store->setLogicalFolders({folder});
    store->setRepositories({item});

    store->updateLogicalFolderTint(folder.id, FolderTint::coral);
    store->updateLogicalFolderSymbol(folder.id, "star.fill");
    // No folder has this id, so the first folder must still be coral below.
    store->updateLogicalFolderTint(QUuid::createUuid(), FolderTint::pink);
    EXPECT_EQ(store->logicalFolders()[0].tint, FolderTint::coral);
    EXPECT_EQ(store->logicalFolders()[0].symbolName, "star.fill");
    EXPECT_EQ(savedWorkspace().logicalFolders[0].symbolName, "star.fill");
    EXPECT_TRUE(toasts.isEmpty());

    store->assignRepository(item.id, folder.id);
    EXPECT_EQ(store->repositories()[0].logicalFolderID, folder.id);
    store->assignRepository(item.id, QUuid::createUuid());  // stored as given, reported as a removal
    store->assignRepository(item.id, std::nullopt);
    // An unknown repository adds no toast: the three titles expected below come from the three
    // calls before this one.
    store->assignRepository(QUuid::createUuid(), folder.id);
    EXPECT_EQ(toasts, (QStringList{"Moved api to Work", "Removed api from folder", "Removed api from folder"}));
    EXPECT_FALSE(store->repositories()[0].logicalFolderID);
}

TEST_F(StoreLibraryManagement, TheFilteredListFollowsFilterAndSearch) {
    const LogicalFolder folder{.name = "Work"};
    // The values are spread so that a search hit shows which field matched: "code" occurs in this
    // path alone, and "login" in the branch of the next item alone.
    const RepositoryItem api{.name = "API", .localPath = "~/Code/api", .logicalFolderID = folder.id, .isFavorite = true,
                             .currentBranch = "main"};
    const RepositoryItem web{.name = "web", .localPath = "~/Sites/web", .currentBranch = "feature/Login",
                             .workingCopyFiles = {FileChange{.path = "a"}}};
    // Its folder id belongs to no folder in the store. It is still not listed as ungrouped, so
    // having an id is what counts, not whether the folder exists.
    const RepositoryItem orphan{.name = "orphan", .localPath = "/x/orphan", .logicalFolderID = QUuid::createUuid()};
    store->setLogicalFolders({folder});
    store->setRepositories({api, web, orphan});

    struct Case {
        LibraryFilter filter;
        QString query;
        QStringList expected;
    };
    // A query of whitespace counts as no query, " api " is trimmed, and case is ignored. "api web"
    // finds nothing although each word alone would find a repository, so the words are not
    // alternatives. No item has a remote, which leaves the GitHub and GitLab filters empty.
    for (const Case& c : {Case{LibraryFilter::all(), "", {"API", "web", "orphan"}},
                          Case{LibraryFilter::folder(folder.id), "", {"API"}},
                          Case{LibraryFilter::favorites(), "", {"API"}}, Case{LibraryFilter::dirty(), "", {"web"}},
                          Case{LibraryFilter::ungrouped(), "", {"web"}}, Case{LibraryFilter::github(), "", {}},
                          Case{LibraryFilter::gitlab(), "", {}}, Case{LibraryFilter::all(), "  \n ", {"API", "web", "orphan"}},
                          Case{LibraryFilter::all(), " api ", {"API"}}, Case{LibraryFilter::all(), "LOGIN", {"web"}},
                          Case{LibraryFilter::all(), "code", {"API"}}, Case{LibraryFilter::all(), "api web", {}}}) {
        store->setLibraryFilter(c.filter);
        store->setLibrarySearchQuery(c.query);
        EXPECT_EQ(repositoryNames(store->filteredLibraryRepositories()), c.expected) << c.query.toStdString();
    }

    // Toggling saves at once and shows no toast. The filter left by the last case doesn't matter,
    // as repositories() is the whole library with web at index 1.
    store->toggleFavorite(web.id);
    EXPECT_TRUE(store->repositories()[1].isFavorite);
    EXPECT_TRUE(savedWorkspace().repositories[1].isFavorite);
    store->toggleFavorite(web.id);
    EXPECT_FALSE(store->repositories()[1].isFavorite);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(StoreLibraryManagement, AHostedRepositoryIsFoundByItsRemoteBeforeAnyName) {
    const RepositoryItem sameName{.name = "Kelvo", .localPath = "/a/kelvo"};
    const RepositoryItem otherProject{.name = "kelvo", .localPath = "/b/kelvo", .remoteURL = "git@github.com:someone/kelvo.git"};
    // The name "checkout" can't match, so the remote has to. "Owner/Kelvo.git" equals
    // "owner/kelvo" only with case ignored and the ".git" ending dropped.
    const RepositoryItem clone{.name = "checkout", .localPath = "/c/checkout", .remoteURL = "https://github.com/Owner/Kelvo.git"};
    const GitHubRepository hosted{.name = "kelvo", .fullName = "owner/kelvo"};

    store->setRepositories({sameName, otherProject, clone});
    EXPECT_EQ(store->localRepository(hosted)->id, clone.id) << "the remote wins wherever it stands";
    // The item with the foreign remote comes first and its name matches exactly, so a plain search
    // by name would pick it. The item without a remote is the one that may match by name.
    store->setRepositories({otherProject, sameName});
    EXPECT_EQ(store->localRepository(hosted)->id, sameName.id) << "a remote naming another repository is no match by name";
    store->setRepositories({otherProject});
    EXPECT_FALSE(store->localRepository(hosted));
}

// Builds what a scan reports for one repository, without needing the folder on disk. The name is
// the last part of the path, and the depth is 2 below a subfolder and 1 otherwise:
// "/scan/tools/Alpha" in "tools" gives "Alpha" at depth 2. The depth is worked out first because
// the subfolder is moved from afterwards.
DiscoveredRepository hit(const QString& path, std::optional<QString> subfolder = std::nullopt) {
    const int depth = subfolder ? 2 : 1;
    return DiscoveredRepository::make(path, QFileInfo(path).fileName(), std::move(subfolder), depth, "main");
}

TEST_F(StoreLibraryManagement, ScannedRepositoriesAreFiledAsAskedOnce) {
    const LogicalFolder clients{.name = "Clients"};
    const RepositoryItem existing{.name = "zeta", .localPath = "~/Code/zeta"};
    store->setLogicalFolders({clients});
    store->setRepositories({existing});

    store->addScannedRepositories({}, ScanFolderAssignmentMode::ungrouped());
    EXPECT_TRUE(toasts.isEmpty());

    // The library holds "~/Code/zeta", the scan an absolute path with "/./" in it. They are equal
    // only once the tilde is expanded and the path cleaned.
    store->addScannedRepositories({hit(QDir::homePath() + "/Code/./zeta")}, ScanFolderAssignmentMode::ungrouped());
    EXPECT_EQ(toasts.takeLast(), "All selected repositories are already in your library");
    EXPECT_EQ(store->repositories().size(), 1);

    // Five hits, but acme comes twice, so four are added. "clients" finds the existing "Clients"
    // despite its case, "tools" gets a new folder, and top has no subfolder and stays ungrouped.
    // The toast counts the one folder made, not the two that receive repositories.
    store->addScannedRepositories({hit("/scan/clients/acme", "clients"), hit("/scan/clients/beta", "clients"),
                                   hit("/scan/clients/acme", "clients"), hit("/scan/tools/Alpha", "tools"),
                                   hit("/scan/top")},
                                  ScanFolderAssignmentMode::autoGroupBySubfolder());
    EXPECT_EQ(toasts.takeLast(), "Added 4 repositories in 1 folder");
    // The library ends up in name order without regard to case, so zeta, once the only entry, is
    // now last and Alpha stands between acme and beta.
    EXPECT_EQ(repositoryNames(store->repositories()), (QStringList{"acme", "Alpha", "beta", "top", "zeta"}));
    EXPECT_EQ(folderNames(), (QStringList{"Clients", "tools"}));
    const LogicalFolder tools = store->logicalFolders()[1];
    EXPECT_EQ(tools.tint, FolderTint::teal) << "the palette by the folder count before it";
    EXPECT_EQ(tools.symbolName, "folder.fill");
    // A name that isn't in the library and a repository in no folder both give an empty result, so
    // a check for "no folder" needs another check that the repository was added. The final return
    // spells out its type because both returns must deduce the same one.
    const auto folderOf = [&](const QString& name) {
        for (const RepositoryItem& item : store->repositories())
            if (item.name == name) return item.logicalFolderID;
        return std::optional<QUuid>();
    };
    EXPECT_EQ(folderOf("acme"), clients.id);
    EXPECT_EQ(folderOf("beta"), clients.id);
    EXPECT_EQ(folderOf("Alpha"), tools.id);
    EXPECT_FALSE(folderOf("top"));
    EXPECT_EQ(savedWorkspace().repositories.size(), 5);
    EXPECT_FALSE(store->activeRepositoryID()) << "nothing is opened";

    store->addScannedRepositories({hit("/scan/one")}, ScanFolderAssignmentMode::existingFolder(QUuid::createUuid()));
    EXPECT_EQ(toasts.takeLast(), "Added 1 repository");
    EXPECT_FALSE(folderOf("one")) << "a folder deleted meanwhile files nothing";
    store->addScannedRepositories({hit("/scan/two")}, ScanFolderAssignmentMode::existingFolder(clients.id));
    EXPECT_EQ(folderOf("two"), clients.id);
}

TEST_F(StoreLibraryManagement, AFolderReachedThroughALinkIsTheSameRepository) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("real/repo"));
    // The link stands one level above the repository, so "linked/repo" is not itself a link. The
    // whole path has to be resolved to see that it is "real/repo".
    ASSERT_TRUE(QFile::link(root.filePath("real"), root.filePath("linked")));
    store->setRepositories({{.name = "repo", .localPath = root.filePath("real/repo")}});

    // The temporary folder may itself be reached through a link, as on macOS, so the expected path
    // is made canonical too.
    EXPECT_TRUE(store->canonicalLocalPathsSet().contains(QFileInfo(root.filePath("real/repo")).canonicalFilePath()));
    store->addScannedRepositories({hit(root.filePath("linked/repo"))}, ScanFolderAssignmentMode::ungrouped());
    EXPECT_EQ(toasts.takeLast(), "All selected repositories are already in your library");
}

TEST_F(StoreLibraryManagement, AddingARepositoryStoredThroughALinkOpensIt) {
    TempRepo repo;
    QTemporaryDir links;
    const QString linked = links.filePath("linked");
    ASSERT_TRUE(QFile::link(repo.path(), linked));
    const RepositoryItem stored{.name = "linked", .localPath = linked};
    store->setRepositories({stored});

    // The library knows the repository by its link and is now given the real path. Matching the
    // two must open the stored item, not add a second one.
    auto outcome = store->addRealLocalRepository(repo.path(), std::nullopt);
    // QFuture::result() blocks until the future is finished, so it is asked for only after this
    // wait.
    ASSERT_TRUE(waitFor([&] { return outcome.isFinished(); }));
    EXPECT_EQ(outcome.result().kind, AddRepositoryOutcome::Kind::opened);
    EXPECT_EQ(store->repositories().size(), 1);
    EXPECT_EQ(store->activeRepositoryID(), stored.id);
}

// The members are whole items and need not be in the library, which lets a test propose a
// repository that is gone.
AutoGroupProposal proposal(const QString& name, const QList<RepositoryItem>& members,
                           std::optional<QUuid> existing = std::nullopt) {
    return AutoGroupProposal{.id = "prefix:" + name, .folderName = name, .existingFolderID = existing, .repositories = members};
}

TEST_F(StoreLibraryManagement, ApplyingProposalsFindsOrMakesFoldersAndReports) {
    QList<LogicalFolder> folders;
    // Five folders put "API" at index 4 and give the next folder made five predecessors, which
    // decides its tint below.
    for (const char* name : {"f1", "f2", "f3", "f4", "API"}) folders.append({.name = name});
    const RepositoryItem a{.name = "a"}, b{.name = "b"}, c{.name = "c"}, gone{.name = "gone"};
    store->setLogicalFolders(folders);
    store->setRepositories({a, b, c});

    store->applyAutoGroupProposals({});
    EXPECT_TRUE(toasts.isEmpty());

    // The first proposal goes to the folder its id names. The second has a blank name and no id,
    // so it is skipped: b stays where it is and no folder is made. With no new folder the toast
    // says "Moved" rather than "Grouped".
    store->applyAutoGroupProposals({proposal("api", {a}, folders[4].id), proposal("  ", {b})});
    EXPECT_EQ(toasts.takeLast(), "Moved 1 repository into 1 folder");
    EXPECT_EQ(store->repositories()[0].logicalFolderID, folders[4].id);
    EXPECT_EQ(store->logicalFolders().size(), 5);

    // The id belongs to "API", not "Backend", so the name decides and a new folder is made.
    // "backend" then finds that new folder despite its case. "Web" and "Docs" are made although
    // they receive nothing, so the toast counts three repositories and three folders.
    store->applyAutoGroupProposals({proposal("Backend", {a, b}, folders[4].id), proposal("backend", {c}),
                                    proposal("Web", {gone}), proposal("Docs", {})});
    EXPECT_EQ(toasts.takeLast(), "Grouped 3 repositories into 3 folders");
    EXPECT_EQ(folderNames(), (QStringList{"f1", "f2", "f3", "f4", "API", "Backend", "Web", "Docs"}));
    // The tint follows from how many folders exist when each is made: five, six, then seven. Seven
    // gives teal, the same tint as one folder gives in the scan test, so the palette starts over.
    EXPECT_EQ(store->logicalFolders()[5].tint, FolderTint::coral);
    EXPECT_EQ(store->logicalFolders()[6].tint, FolderTint::ocean);
    EXPECT_EQ(store->logicalFolders()[7].tint, FolderTint::teal);
    EXPECT_EQ(store->repositories()[2].logicalFolderID, store->logicalFolders()[5].id);

    store->applyAutoGroupProposals({proposal("Backend", {a, b})});
    EXPECT_EQ(toasts.takeLast(), "Repositories are already in those folders");

    store->setFolderSortOrder(FolderSortOrder::nameAscending);
    // Under the name order the stored list itself comes out sorted, with "Cli" between "Backend"
    // and "Docs". Under the manual order above, new folders went to the end.
    store->applyAutoGroupProposals({proposal("Cli", {c})});
    EXPECT_EQ(folderNames(), (QStringList{"API", "Backend", "Cli", "Docs", "f1", "f2", "f3", "f4", "Web"}));
}

}  // namespace
