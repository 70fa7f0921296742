// Repositories whose folder has gone: found gone by a refresh, reported, refused when opened, and opened
// again once the folder is back.

#include "StoreTestSupport.h"

#include "Core/State/MissingRepositories.h"

#include "support/ConflictingBranches.h"

#include <QDir>

namespace {

class MissingRepositories : public StoreWithToastsTest {
protected:
    static QString missingText(const QString& name, const QString& path) {
        return "\u201C" + name + "\u201D is missing: nothing is at " + path +
               ". Move its folder back or reconnect its disk, or remove it from the library.";
    }

    static bool waitForLoaded(const WorkspaceStore& store, const QUuid& id) {
        return waitFor([&] { return itemNamed(store, id).currentBranch == "main"; });
    }

    // "repo", a repository with one commit, in the library, opened and loaded.
    RepositoryItem openLoaded() {
        repository.commitFile("a.txt", "a\n", "first");
        const RepositoryItem item = itemFor(repository, "repo");
        store->setRepositories({item});
        store->openRepository(item.id);
        EXPECT_TRUE(waitForLoaded(*store, item.id));
        return item;
    }

    // `away`, a second repository with one commit, in the library beside the open one, its summary loaded.
    RepositoryItem addLoadedBackground(const TempRepo& away) {
        away.commitFile("b.txt", "b\n", "first");
        const RepositoryItem background = itemFor(away, "away");
        store->mutateRepositories([&](QList<RepositoryItem>& items) { items.append(background); });
        store->refreshAllLibrarySummariesInBackground();
        EXPECT_TRUE(waitForLoaded(*store, background.id));
        return background;
    }

    TempRepo repository;
};

TEST_F(MissingRepositories, ARepositoryDeletedWhileOpenIsMarkedMissingAtOnceAndARefreshSaysWhy) {
    const RepositoryItem item = openLoaded();
    ASSERT_FALSE(store->isRepositoryMissing(item.id));

    ASSERT_TRUE(QDir(repository.path()).removeRecursively());
    // The folder watcher's own refresh finds it gone, and says so once.
    ASSERT_TRUE(waitFor([&] { return store->isRepositoryMissing(item.id); }));
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, missingText("repo", repository.path()));
    EXPECT_TRUE(toasts.last().isError);

    // Asking again (Refresh Status) says it again.
    const qsizetype before = toasts.size();
    refreshAndWait(*store, /*silent*/ false);
    ASSERT_EQ(toasts.size(), before + 1);
    EXPECT_EQ(toasts.last().title, missingText("repo", repository.path()));
    EXPECT_EQ(toasts.last().symbol, "exclamationmark.triangle.fill");
    EXPECT_TRUE(toasts.last().isError);
}

TEST_F(MissingRepositories, ARepositoryDeletedWhileOpenShowsNothingOfWhatWasThere) {
    makeConflictingBranches(repository);
    repository.tag("v1");
    repository.addRemote("origin", "https://example.invalid/repo.git");
    ASSERT_NE(repository.runGit({"merge", "other"}).exitCode, 0);
    const RepositoryItem item = itemFor(repository, "repo");
    store->setRepositories({item});
    store->openRepository(item.id);
    ASSERT_TRUE(waitFor([&] { return itemNamed(*store, item.id).conflictCount() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !store->activeRemotes().isEmpty(); }));
    store->selectWorkingCopyFile(itemNamed(*store, item.id).workingCopyFiles.first().id);
    ASSERT_TRUE(store->selectedWorkingCopyFile());
    ASSERT_EQ(store->activeOperationState(), RepositoryOperationState::merging);
    store->setSidebarSelection(RepoSidebarDestination::historyAll());

    ASSERT_TRUE(QDir(repository.path()).removeRecursively());
    ASSERT_TRUE(waitFor([&] { return store->isRepositoryMissing(item.id); }));

    // Nothing of the deleted folder is left to show or act on: no diff, branches, history or merge.
    const RepositoryItem shown = itemNamed(*store, item.id);
    EXPECT_TRUE(shown.workingCopyFiles.isEmpty());
    EXPECT_TRUE(shown.branches.isEmpty());
    EXPECT_TRUE(shown.tags.isEmpty());
    EXPECT_TRUE(shown.commits.isEmpty());
    EXPECT_TRUE(shown.currentBranch.isEmpty());
    EXPECT_FALSE(store->selectedWorkingCopyFile());
    EXPECT_FALSE(store->selectedCommitID());
    EXPECT_TRUE(store->activeRemotes().isEmpty());
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::normal);
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::workingCopy()) << "where the folder is said to be missing";
    // What the library keeps of it stays, so it opens again once its folder is back.
    EXPECT_EQ(shown.name, "repo");
    EXPECT_EQ(shown.localPath, repository.path());
    EXPECT_EQ(store->activeRepositoryID(), item.id);
}

TEST_F(MissingRepositories, ARepositoryWhoseFolderGoesWhileAnotherIsOpenIsMarkedMissingByItsSummary) {
    const RepositoryItem open = openLoaded();
    TempRepo away;
    const RepositoryItem background = addLoadedBackground(away);

    ASSERT_TRUE(QDir(away.path()).removeRecursively());
    store->refreshAllLibrarySummariesInBackground();
    ASSERT_TRUE(waitFor([&] { return store->isRepositoryMissing(background.id); }));
    EXPECT_TRUE(itemNamed(*store, background.id).currentBranch.isEmpty()) << "its last state is not shown";
    EXPECT_FALSE(store->isRepositoryMissing(open.id));
    EXPECT_TRUE(toasts.isEmpty()) << "nobody is looking at it";
}

// Nothing asks for the library's summaries while a repository is open; showing the library reads them again,
// and the row of a folder that went meanwhile shows it missing, not what it last was.
TEST_F(MissingRepositories, ARepositoryWhoseFolderWentShowsMissingOnceTheLibraryIsShownAgain) {
    const RepositoryItem open = openLoaded();
    TempRepo away;
    const RepositoryItem background = addLoadedBackground(away);
    store->setScreenMode(AppScreenMode::repositoryWorkspace);

    ASSERT_TRUE(QDir(away.path()).removeRecursively());
    QTest::qWait(300);
    EXPECT_FALSE(store->isRepositoryMissing(background.id)) << "nothing has read it yet";
    store->setScreenMode(AppScreenMode::repositoriesLibrary);

    ASSERT_TRUE(waitFor([&] { return store->isRepositoryMissing(background.id); }));
    EXPECT_TRUE(itemNamed(*store, background.id).currentBranch.isEmpty()) << "its last state is not shown";
    EXPECT_FALSE(store->isRepositoryMissing(open.id));
}

// A read that failed while the folder was gone, handled once it is back: the mark goes, and the repository
// is read again instead of keeping the placeholders of a missing one.
TEST_F(MissingRepositories, AReadThatFailedWhileTheFolderWasGoneReadsItAgainOnceItIsBack) {
    const RepositoryItem open = openLoaded();
    TempRepo away;
    const RepositoryItem background = addLoadedBackground(away);
    const QString parked = away.path() + "-parked";
    ASSERT_TRUE(QDir().rename(away.path(), parked));
    ::MissingRepositories::setMark(*store, background, /*isGone*/ true);
    ASSERT_TRUE(itemNamed(*store, background.id).currentBranch.isEmpty());

    ASSERT_TRUE(QDir().rename(parked, away.path()));
    ::MissingRepositories::reportFailedRefresh(*store, background.id, /*silent*/ true, {});
    EXPECT_FALSE(store->isRepositoryMissing(background.id));
    EXPECT_TRUE(waitForLoaded(*store, background.id)) << "read again, not left with placeholders";
    EXPECT_TRUE(toasts.isEmpty());
}

// A look at the library's folders (the library asks for one every few seconds while it is shown) notices a
// folder that went and one that came back, for the repository shown as for the others.
TEST_F(MissingRepositories, ALookAtTheLibrarysFoldersMarksOnesThatWentAndReadsOnesThatCameBack) {
    const RepositoryItem open = openLoaded();
    TempRepo away;
    const RepositoryItem background = addLoadedBackground(away);
    store->setOpenTabRepositoryIDs({open.id, background.id});
    store->setScreenMode(AppScreenMode::repositoriesLibrary);
    const QString parked = away.path() + "-parked";

    ASSERT_TRUE(QDir().rename(away.path(), parked));
    store->checkLibraryFolders();
    ASSERT_TRUE(waitFor([&] { return store->isRepositoryMissing(background.id); }));
    EXPECT_TRUE(itemNamed(*store, background.id).currentBranch.isEmpty()) << "its last state is not shown";
    EXPECT_FALSE(store->isRepositoryMissing(open.id));
    EXPECT_TRUE(toasts.isEmpty()) << "the library says so itself";

    ASSERT_TRUE(QDir().rename(parked, away.path()));
    store->checkLibraryFolders();
    ASSERT_TRUE(waitFor([&] { return !store->isRepositoryMissing(background.id); }));
    EXPECT_TRUE(waitForLoaded(*store, background.id)) << "read again, not left with placeholders";

    // The repository shown goes and comes back the same way.
    const QString openParked = repository.path() + "-parked";
    ASSERT_TRUE(QDir().rename(repository.path(), openParked));
    store->checkLibraryFolders();
    ASSERT_TRUE(waitFor([&] { return store->isRepositoryMissing(open.id); }));
    ASSERT_TRUE(QDir().rename(openParked, repository.path()));
    store->checkLibraryFolders();
    ASSERT_TRUE(waitFor([&] { return !store->isRepositoryMissing(open.id); }));
    EXPECT_TRUE(waitForLoaded(*store, open.id));
}

TEST_F(MissingRepositories, AGitActionOnAMissingFolderSaysTheFolderIsMissing) {
    repository.commitFile("a.txt", "a\n", "first");
    repository.addRemote("origin", "https://example.invalid/repo.git");
    const RepositoryItem item = itemFor(repository, "repo");
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);  // shown, before anything found its folder gone
    ASSERT_TRUE(QDir(repository.path()).removeRecursively());

    store->performRemoteAction("Fetch");
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty() && toasts.last().isError; }));
    EXPECT_EQ(toasts.last().title, "The folder is missing: nothing is at " + repository.path() + ".");
}

TEST_F(MissingRepositories, ARefreshThatCannotReadAFolderStillThereSaysWhy) {
    const RepositoryItem item = openLoaded();

    ASSERT_TRUE(QDir(repository.filePath(".git")).removeRecursively());
    toasts.clear();
    refreshAndWait(*store, /*silent*/ false);
    ASSERT_FALSE(toasts.isEmpty()) << "a failed refresh the person asked for is never silent";
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_TRUE(toasts.last().title.contains("not a git repository", Qt::CaseInsensitive)) << toasts.last().title.toStdString();
    EXPECT_FALSE(store->isRepositoryMissing(item.id)) << "the folder is there";
}

TEST_F(MissingRepositories, OpeningAMissingRepositorySaysSoAndOpensItOnceItsFolderIsBack) {
    repository.commitFile("a.txt", "a\n", "first");
    const QString away = repository.path() + "-away";
    ASSERT_TRUE(QDir().rename(repository.path(), away));
    const RepositoryItem item = itemFor(repository, "repo");
    store->setRepositories({item});
    store->setMissingRepositoryIDs({item.id});

    store->openRepository(item.id);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.last().title, missingText("repo", repository.path()));
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_FALSE(store->activeRepositoryID()) << "no empty workspace is shown";
    EXPECT_TRUE(store->openTabRepositoryIDs().isEmpty());
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoriesLibrary);

    ASSERT_TRUE(QDir().rename(away, repository.path()));
    store->openRepository(item.id);
    EXPECT_EQ(store->activeRepositoryID(), item.id);
    EXPECT_FALSE(store->isRepositoryMissing(item.id));
    EXPECT_TRUE(waitForLoaded(*store, item.id));
}

TEST_F(MissingRepositories, ClosingTheActiveTabSkipsTabsWhoseFolderIsMissing) {
    TempRepo present;
    present.commitFile("a.txt", "a\n", "first");
    const RepositoryItem missing{.name = "gone", .localPath = present.path() + "-gone"};
    const RepositoryItem shown = itemFor(present, "shown");
    const RepositoryItem next = itemFor(present, "next");
    store->setRepositories({missing, next, shown});
    store->setMissingRepositoryIDs({missing.id});
    store->setOpenTabRepositoryIDs({missing.id, next.id, shown.id});
    store->openRepository(shown.id);

    store->closeTab(shown.id);
    EXPECT_EQ(store->activeRepositoryID(), next.id);
    store->closeTab(next.id);
    EXPECT_FALSE(store->activeRepositoryID()) << "only a missing tab is left: the library is shown";
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoriesLibrary);
}

}  // namespace
