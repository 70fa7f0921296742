/*
 * Runs a real WorkspaceStore against a workspace file on disk and checks what a start makes of it.
 * A test typically writes the file first, through WorkspacePersistence::save, raw bytes or an
 * earlier store, because a store takes its state from the file while it is being constructed. It
 * then inspects the store, sometimes changes it, and reads the file back with savedWorkspace() to
 * see what the next start would find. The file is the state shared between stores, so the order of
 * saving and constructing matters. Repository details such as the branch arrive later and are
 * polled with waitFor.
 */
#include "StoreTestSupport.h"

#include "Core/Persistence/WorkspacePersistence.h"
#include "Core/State/LocalPath.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

using StoreStartup = StoreTest;

// StoreStartup is an alias of StoreTest, so these tests run on that fixture but are reported under
// their own suite name. No file is written before the store is built, which makes this the
// baseline: a changed default has to be changed here as well.
TEST_F(StoreStartup, WithoutAWorkspaceFileEverythingTakesItsDefault) {
    WorkspaceStore store;

    EXPECT_EQ(store.screenMode(), AppScreenMode::repositoriesLibrary);
    EXPECT_EQ(store.sidebarSelection(), RepoSidebarDestination::workingCopy());
    EXPECT_EQ(store.libraryFilter(), LibraryFilter::all());
    EXPECT_EQ(store.folderSortOrder(), FolderSortOrder::manual);
    EXPECT_EQ(store.workingCopyListMode(), WorkingCopyListMode::flat);
    EXPECT_EQ(store.diffLayoutMode(), DiffLayoutMode::unified);
    EXPECT_EQ(store.diffContextLines(), 3);
    EXPECT_EQ(store.historyCommitLimit(), 250);
    EXPECT_EQ(store.historySearchMode(), HistorySearchMode::message);
    EXPECT_EQ(store.activeOperationState(), RepositoryOperationState::normal);
    EXPECT_EQ(store.activeBottomDockTab(), BottomDockTab::terminal);
    EXPECT_EQ(store.inspectedFileTab(), 0);
    EXPECT_EQ(store.commitTemplates(), CommitMessageTemplate::defaults());
    // The preselected template has a fixed id rather than a generated one, so a selection stored
    // in one run still names the same template in the next.
    EXPECT_EQ(store.selectedTemplateID(), QUuid("30000000-0000-0000-0000-000000000001"));

    EXPECT_TRUE(store.repositories().isEmpty());
    EXPECT_TRUE(store.logicalFolders().isEmpty());
    EXPECT_TRUE(store.openTabRepositoryIDs().isEmpty());
    EXPECT_FALSE(store.activeRepositoryID());
    EXPECT_FALSE(store.activeRepository());
    EXPECT_FALSE(store.scopedCommits());
    EXPECT_FALSE(store.pickaxeSearchResults());
    EXPECT_FALSE(store.isRunningGitOperation());
    EXPECT_FALSE(store.toast()) << "a missing file is no news";
    EXPECT_TRUE(store.actors().isEmpty()) << "no refresh, so no actor";
}

// The stored tabs and active id point only at a missing folder and at an id that no repository
// has. Both are dropped, and the first present repository, at index 1, becomes active and gets the
// only tab, although the file listed no tab for it.
TEST_F(StoreStartup, DropsStaleReferencesAndKeepsAMissingFolderAtItsPlaceMarkedAsMissing) {
    TempRepo present;
    TempRepo last;
    // The random part makes it practically certain that the path does not exist, which is what
    // marks the repository as missing.
    const QString missingPath = QDir::tempPath() + "/kelvo-unmounted-disk-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QUuid folderID = QUuid::createUuid();
    PersistedRepositoryRef missing = referenceTo(missingPath, "on the unmounted disk");
    missing.logicalFolderID = folderID;
    // Folder and favorite are set to values that differ from the defaults, so the checks at the
    // end can tell a preserved entry from one rebuilt from its path alone.
    missing.isFavorite = true;
    const PersistedRepositoryRef kept = referenceTo(present.path(), "here");
    const PersistedRepositoryRef third = referenceTo(last.path(), "last");
    WorkspacePersistence::save(PersistedWorkspace{
        .logicalFolders = {{.id = folderID, .name = "Work", .tintRawValue = "ocean"}},
        .repositories = {missing, kept, third},
        .openTabIDs = {missing.id, QUuid::createUuid()},
        .activeRepositoryID = missing.id,
    });

    WorkspaceStore store;

    // ASSERT rather than EXPECT, because the lines below index into the list and would read past
    // its end if an entry had been dropped.
    ASSERT_EQ(store.repositories().size(), 3) << "the missing one is listed, at its place";
    EXPECT_EQ(store.repositories()[0].id, missing.id);
    EXPECT_EQ(store.repositories()[1].id, kept.id);
    EXPECT_TRUE(store.isRepositoryMissing(missing.id));
    EXPECT_FALSE(store.isRepositoryMissing(kept.id));
    EXPECT_EQ(store.missingRepositoryIDs(), QSet<QUuid>{missing.id});
    EXPECT_EQ(store.repositories()[1].currentBranch, QStringLiteral("\u2026")) << "placeholder until loaded";
    EXPECT_EQ(store.openTabRepositoryIDs(), QList<QUuid>{kept.id}) << "only a present folder opens";
    EXPECT_EQ(store.activeRepositoryID(), kept.id);
    EXPECT_EQ(store.screenMode(), AppScreenMode::repositoriesLibrary) << "start always shows the library";
    // The active repository is loaded right away, even though the library is shown.
    EXPECT_TRUE(waitFor([&] { return itemNamed(store, kept.id).currentBranch == "main"; }));
    // The third repository is neither active nor open in a tab, yet its branch is filled in too:
    // the summary load covers present repositories beyond the active one.
    EXPECT_TRUE(waitFor([&] { return itemNamed(store, third.id).currentBranch == "main"; }));
    EXPECT_EQ(itemNamed(store, missing.id).currentBranch, QStringLiteral("\u2026")) << "no summary is tried";

    // Save after save, the missing repository keeps its place and what it was stored with.
    for (int save = 0; save < 3; ++save) {
        // Two stores take turns writing. The outer one saves what it has held in memory since the
        // start, then a fresh one loads that file and saves it again. A loss on either path,
        // saving or loading, would therefore show up in the file checked after the loop.
        store.persistWorkspace();
        WorkspaceStore reopened;
        reopened.persistWorkspace();
    }
    const PersistedWorkspace saved = savedWorkspace();
    ASSERT_EQ(saved.repositories.size(), 3) << "a folder that is away for now is not forgotten";
    EXPECT_EQ(saved.repositories[0].id, missing.id);
    EXPECT_EQ(saved.repositories[0].localPath, missingPath);
    EXPECT_EQ(saved.repositories[0].logicalFolderID, folderID);
    EXPECT_TRUE(saved.repositories[0].isFavorite);
    EXPECT_EQ(saved.repositories[1].id, kept.id);
    EXPECT_EQ(saved.repositories[2].id, third.id);
    EXPECT_EQ(saved.openTabIDs, QList<QUuid>{kept.id});
}

// Matching is done by path: the added folder has the path of a stored entry, so that entry's id,
// folder and favorite flag are reused instead of a new item being appended.
TEST_F(StoreStartup, AddingAMissingFolderAgainAttachesItsStoredEntry) {
    const QString missingPath = QDir::tempPath() + "/kelvo-unmounted-disk-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QUuid folderID = QUuid::createUuid();
    PersistedRepositoryRef missing = referenceTo(missingPath, "returning");
    missing.logicalFolderID = folderID;
    missing.isFavorite = true;
    TempRepo present;
    const PersistedRepositoryRef kept = referenceTo(present.path(), "here");
    WorkspacePersistence::save(PersistedWorkspace{
        .logicalFolders = {{.id = folderID, .name = "Work", .tintRawValue = "ocean"}},
        .repositories = {kept, missing},
    });
    WorkspaceStore store;
    // Confirms the starting point. Were the entry not missing here, the checks after the add would
    // prove nothing about reattaching.
    ASSERT_TRUE(store.isRepositoryMissing(missing.id));

    // The disk is back.
    ASSERT_TRUE(QDir().mkpath(missingPath));
    // The guard also runs when a failed ASSERT leaves the test early, so the folder does not stay
    // behind in the temp directory.
    const auto cleanUp = qScopeGuard([&] { QDir(missingPath).removeRecursively(); });
    // The exit code is 0 only if git started and succeeded; QProcess::execute gives a negative
    // value when the program cannot be started or crashes.
    ASSERT_EQ(QProcess::execute("git", {"-C", missingPath, "init", "--quiet"}), 0);
    store.addRealLocalRepository(missingPath, std::nullopt);
    // Adding may finish after the call has returned, so the test waits for its last visible
    // effect, the entry becoming active, before it looks at the list.
    ASSERT_TRUE(waitFor([&] { return store.activeRepositoryID() == missing.id; }));

    ASSERT_EQ(store.repositories().size(), 2) << "no second entry for the same folder";
    EXPECT_EQ(store.repositories()[1].id, missing.id) << "at its place";
    EXPECT_EQ(store.repositories()[1].logicalFolderID, folderID);
    EXPECT_TRUE(store.repositories()[1].isFavorite);
    EXPECT_FALSE(store.isRepositoryMissing(missing.id));
    EXPECT_EQ(savedWorkspace().repositories.size(), 2);
}

// Removal needs only the id, not a folder on disk. The store's list, its set of missing ids and
// the saved file must all lose the entry together, and the checks follow without waiting, so this
// has to be done when the call returns.
TEST_F(StoreStartup, AMissingRepositoryCanBeRemoved) {
    const QString missingPath = QDir::tempPath() + "/kelvo-unmounted-disk-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const PersistedRepositoryRef missing = referenceTo(missingPath, "gone for good");
    TempRepo present;
    const PersistedRepositoryRef kept = referenceTo(present.path(), "here");
    WorkspacePersistence::save(PersistedWorkspace{.repositories = {missing, kept}, .activeRepositoryID = kept.id});
    WorkspaceStore store;

    store.removeRepositoryFromWorkspace(missing.id);

    ASSERT_EQ(store.repositories().size(), 1);
    EXPECT_EQ(store.repositories()[0].id, kept.id);
    EXPECT_TRUE(store.missingRepositoryIDs().isEmpty());
    EXPECT_EQ(store.activeRepositoryID(), kept.id) << "another repository's removal leaves the active one";
    ASSERT_TRUE(store.toast());
    EXPECT_EQ(store.toast()->title, "Removed from KelvoGit (files kept on disk)");
    EXPECT_EQ(store.toast()->symbol, "trash");
    const PersistedWorkspace saved = savedWorkspace();
    ASSERT_EQ(saved.repositories.size(), 1);
    EXPECT_EQ(saved.repositories[0].id, kept.id);
}

// The missing repository sits directly after the active one, so simply taking the next entry would
// pick it. With active, missing and other at 0, 1 and 2, the removal must skip 1 and open 2.
TEST_F(StoreStartup, RemovingTheActiveRepositoryOpensTheNextOneThatIsThere) {
    const QString missingPath = QDir::tempPath() + "/kelvo-unmounted-disk-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    TempRepo first;
    TempRepo second;
    const PersistedRepositoryRef active = referenceTo(first.path(), "active");
    const PersistedRepositoryRef missing = referenceTo(missingPath, "missing");
    const PersistedRepositoryRef other = referenceTo(second.path(), "other");
    WorkspacePersistence::save(PersistedWorkspace{.repositories = {active, missing, other},
                                                  .openTabIDs = {active.id},
                                                  .activeRepositoryID = active.id});
    WorkspaceStore store;
    ASSERT_EQ(store.activeRepositoryID(), active.id);

    store.removeRepositoryFromWorkspace(active.id);
    EXPECT_EQ(store.activeRepositoryID(), other.id) << "never the missing one";
    // The stored tabs held only the removed repository, so this tab comes from opening the
    // successor.
    EXPECT_EQ(store.openTabRepositoryIDs(), QList<QUuid>{other.id});
    EXPECT_FALSE(store.actors().contains(active.id));

    store.removeRepositoryFromWorkspace(other.id);
    EXPECT_FALSE(store.activeRepositoryID()) << "only a missing folder is left";
    EXPECT_EQ(store.screenMode(), AppScreenMode::repositoriesLibrary);
    EXPECT_TRUE(store.openTabRepositoryIDs().isEmpty());
    // The one entry left in the file is the missing repository: running out of folders to open
    // does not drop it.
    EXPECT_EQ(savedWorkspace().repositories.size(), 1);
}

TEST_F(StoreStartup, ReadsEveryFallbackOfTheFile) {
    // A repository below the home folder, stored with "~".
    const QString homeRelative = "projects/kelvo-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only a plain directory is made, without a git repository in it, which is enough for the
    // checks on how the path is stored and resolved.
    ASSERT_TRUE(QDir::home().mkpath(homeRelative));
    const PersistedRepositoryRef tilde = referenceTo("~/" + homeRelative, "tilde");
    const QUuid storedTemplateID = QUuid::createUuid();
    // Not const, since the same workspace is saved again further down with only the sort order
    // changed.
    PersistedWorkspace workspace{
        .logicalFolders = {{.id = QUuid::createUuid(), .name = "A", .tintRawValue = "ocean"},
                           {.id = QUuid::createUuid(), .name = "B", .tintRawValue = "slate"},
                           {.id = QUuid::createUuid(), .name = "C", .tintRawValue = "chartreuse"}},
        .repositories = {tilde},
        .commitTemplates = {},
        .selectedTemplateID = storedTemplateID,
        .folderSortOrderRawValue = QString::fromUtf8("Name (Z\u2013A)"),
        .identityProfiles = std::nullopt,
    };
    WorkspacePersistence::save(workspace);

    {
        WorkspaceStore store;
        ASSERT_EQ(store.logicalFolders().size(), 3);
        EXPECT_EQ(store.logicalFolders()[0].tint, FolderTint::ocean);
        EXPECT_EQ(store.logicalFolders()[1].tint, FolderTint::slate);
        EXPECT_EQ(store.logicalFolders()[2].tint, FolderTint::ocean) << "an unknown tint reads as ocean";
        EXPECT_EQ(store.folderSortOrder(), FolderSortOrder::nameDescending);
        EXPECT_EQ(store.commitTemplates(), CommitMessageTemplate::defaults()) << "an empty list gives the defaults";
        EXPECT_EQ(store.selectedTemplateID(), storedTemplateID) << "the stored choice stays, known or not";
        EXPECT_TRUE(store.identityProfiles().isEmpty());
        ASSERT_EQ(store.repositories().size(), 1);
        EXPECT_EQ(store.repositories()[0].localPath, "~/" + homeRelative) << "kept as stored";
        // The tilde is expanded only where the path is used: the item keeps the stored text while
        // the actor gets the absolute path. Expanding it in the item would write the absolute path
        // into the file at the next save.
        EXPECT_EQ(store.actorFor(store.repositories()[0])->repositoryURL(), QDir::home().filePath(homeRelative));

        store.persistWorkspace();
        const PersistedWorkspace saved = savedWorkspace();
        // The fallback becomes permanent on saving: "chartreuse" was read as ocean, and ocean is
        // what gets written.
        EXPECT_EQ(saved.logicalFolders[2].tintRawValue, "ocean");
        EXPECT_EQ(saved.repositories[0].localPath, "~/" + homeRelative);
        // The field is an optional, so this comparison holds only if a list is present. An absent
        // value, as in the file loaded above, would not equal an empty list.
        EXPECT_EQ(saved.identityProfiles, QList<GitIdentityProfile>{}) << "written, also when empty";
        EXPECT_EQ(saved.folderSortOrderRawValue, QString::fromUtf8("Name (Z\u2013A)"));
    }

    // The same title with a hyphen-minus names no order.
    workspace.folderSortOrderRawValue = QStringLiteral("Name (Z-A)");
    // The block above has ended, so the first store is gone before the file is replaced. The
    // stored title must match exactly, en dash included; otherwise the order falls back to manual.
    WorkspacePersistence::save(workspace);
    WorkspaceStore hyphen;
    EXPECT_EQ(hyphen.folderSortOrder(), FolderSortOrder::manual);
    QDir(QDir::home().filePath(homeRelative)).removeRecursively();
}

TEST_F(StoreStartup, AnUnreadableFileIsReportedOnceAndSetAsideBeforeTheFirstSave) {
    // Valid JSON up to the point where it breaks off, with the repositories array and the outer
    // object still open, like a file whose writing was cut short.
    const QByteArray damaged = R"({"logicalFolders": [], "repositories": [)";
    writeWorkspaceBytes(damaged);

    WorkspaceStore store;
    ASSERT_TRUE(store.toast());
    EXPECT_TRUE(store.toast()->isError);
    EXPECT_EQ(store.toast()->symbol, "exclamationmark.triangle.fill");
    EXPECT_EQ(store.toast()->title,
              "The saved workspace could not be read, so the library starts empty. "
              "The old file is kept beside the new one.");
    EXPECT_TRUE(store.repositories().isEmpty());
    EXPECT_EQ(store.commitTemplates(), CommitMessageTemplate::defaults());

    store.persistWorkspace();
    // The name ends in a part that varies, hence the wildcard. Exactly one match means that the
    // save set the old file aside once.
    const QStringList setAside =
        QDir(DataFolder::kelvoDirectory()).entryList({"workspace.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(setAside.size(), 1);
    QFile kept(QDir(DataFolder::kelvoDirectory()).filePath(setAside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared byte for byte, since the copy is of use for recovery only if nothing in it was
    // altered.
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_TRUE(WorkspacePersistence::load().workspace.has_value());

    WorkspaceStore restarted;
    EXPECT_FALSE(restarted.toast()) << "the file that was saved reads fine";
}

// Takes the state through the store's own setters and the file, with no hand-written workspace in
// between. The inner scope destroys the first store, so what the second one shows can only have
// come from disk.
TEST_F(StoreStartup, SavedStateReadsBackTheSame) {
    TempRepo first;
    TempRepo second;
    const QUuid profileID = QUuid::createUuid();
    const QUuid folderID = QUuid::createUuid();
    const CommitMessageTemplate custom{.name = "Terse", .shortLabel = "terse", .systemPrompt = "Be short.",
                                       .exampleOutput = "Fix it"};
    QList<QUuid> ids;
    {
        WorkspaceStore store;
        store.setLogicalFolders({LogicalFolder{.id = folderID, .name = "Work", .subtitle = "Clients",
                                               .symbolName = "briefcase.fill", .tint = FolderTint::teal,
                                               .isExpanded = true, .defaultIdentityID = profileID}});
        RepositoryItem a = itemFor(first, "first");
        a.logicalFolderID = folderID;
        a.isFavorite = true;
        store.setRepositories({a, itemFor(second, "second")});
        // The ids are read back from the store because they are needed after it, and the items in
        // it, are gone.
        ids = {store.repositories()[0].id, store.repositories()[1].id};
        store.setCommitTemplates({custom});
        store.setSelectedTemplateID(custom.id);
        store.setFolderSortOrder(FolderSortOrder::recentActivity);
        store.setIdentityProfiles({GitIdentityProfile{.id = profileID, .label = "Work", .userName = "Al",
                                                      .userEmail = "al@work.test"}});
        store.openRepository(ids[1]);
        // Opened in the reverse of the list order on purpose. The tabs must come back as second,
        // first; tabs rebuilt from the repository list would come out as first, second and fail.
        store.openRepository(ids[0]);
        // There is no explicit persistWorkspace() here, so the calls above together with this
        // shutdown must have put the whole state on disk.
        store.shutdownCleanly();
    }

    WorkspaceStore store;
    ASSERT_EQ(store.logicalFolders().size(), 1);
    EXPECT_EQ(store.logicalFolders()[0].tint, FolderTint::teal);
    EXPECT_EQ(store.logicalFolders()[0].defaultIdentityID, profileID);
    ASSERT_EQ(store.repositories().size(), 2);
    EXPECT_EQ(store.repositories()[0].id, ids[0]);
    EXPECT_EQ(store.repositories()[0].logicalFolderID, folderID);
    EXPECT_TRUE(store.repositories()[0].isFavorite);
    // The extra parentheses are needed because the preprocessor would otherwise take the comma
    // inside the braces as a separator between macro arguments.
    EXPECT_EQ(store.openTabRepositoryIDs(), (QList<QUuid>{ids[1], ids[0]}));
    EXPECT_EQ(store.activeRepositoryID(), ids[0]);
    EXPECT_EQ(store.commitTemplates(), QList<CommitMessageTemplate>{custom});
    EXPECT_EQ(store.selectedTemplateID(), custom.id);
    EXPECT_EQ(store.folderSortOrder(), FolderSortOrder::recentActivity);
    ASSERT_EQ(store.identityProfiles().size(), 1);
    EXPECT_EQ(store.identityProfiles()[0].userEmail, "al@work.test");
}

} // namespace

namespace {

// The two repositories differ in one respect: one names a folder that is in the file, the other a
// fresh id that matches none. Keeping the first reference shows that loading clears only
// references that lead nowhere.
TEST_F(StoreStartup, ARepositoryWhoseFolderIsGoneIsInNoFolder) {
    TempRepo grouped, dangling;
    const PersistedLogicalFolder work{.id = QUuid::createUuid(), .name = "Work", .symbolName = "folder.fill",
                                      .tintRawValue = "ocean"};
    PersistedRepositoryRef inWork = referenceTo(grouped.path(), "in work");
    inWork.logicalFolderID = work.id;
    PersistedRepositoryRef inDeletedFolder = referenceTo(dangling.path(), "in a deleted folder");
    inDeletedFolder.logicalFolderID = QUuid::createUuid();
    WorkspacePersistence::save(PersistedWorkspace{.logicalFolders = {work}, .repositories = {inWork, inDeletedFolder}});

    WorkspaceStore store;

    EXPECT_EQ(itemNamed(store, inWork.id).logicalFolderID, work.id);
    EXPECT_EQ(itemNamed(store, inDeletedFolder.id).logicalFolderID, std::nullopt);
    // So it is listed with the ungrouped repositories instead of nowhere.
    ASSERT_EQ(store.repositories(std::nullopt).size(), 1);
    EXPECT_EQ(store.repositories(std::nullopt)[0].id, inDeletedFolder.id);
}

}  // namespace
