/*
 * Runs the store's whole-folder operations (fetch, pull, branch switch, opening as tabs) on real
 * git repositories and checks the result kept for each repository, the toasts, and what git itself
 * says afterwards. A test files repositories with add(), may give them a remote with publish(),
 * and starts a batch. Fetch and pull go on after the call returns and are waited for; the branch
 * batch hands back a future instead. Results come in the order of filing, so tests address them by
 * index.
 */
#include "StoreTestSupport.h"

#include <QDir>

#include <memory>
#include <vector>

namespace {


// A library folder of real repositories, filed in the store in the order they are added, beside one
// repository of no folder. Every toast shown is kept in `toasts`.
class WorkspaceStoreFolderBatchesTest : public StoreTest {
protected:
    WorkspaceStoreFolderBatchesTest() {
        folder.name = QStringLiteral("Work");
        QObject::connect(&store, &WorkspaceStore::toastChanged, [this] {
            if (store.toast()) toasts.append(*store.toast());
        });
    }

    // A repository with one commit on "main", filed in the folder.
    const TempRepo& add(const QString& name, bool inFolder = true) {
        // Held by pointer, so the reference returned stays good when a later add() makes the
        // vector grow; tests keep several of these at once.
        repos.push_back(std::make_unique<TempRepo>());
        const TempRepo& repo = *repos.back();
        repo.commitFile("readme.txt", "hello\n", "first");
        RepositoryItem item = itemFor(repo, name);
        if (inFolder) item.logicalFolderID = folder.id;
        ids.append(item.id);
        store.mutateRepositories([&item](QList<RepositoryItem>& list) { list.append(item); });
        return repo;
    }

    // A bare remote "origin" with the repository's main pushed and tracked.
    void publish(const TempRepo& repo) {
        // Bare, because git by default refuses a push to the branch that a normal repository has
        // checked out.
        remotes.push_back(std::make_unique<TempRepo>(TempRepo::Kind::bare));
        repo.addRemote("origin", remotes.back()->path());
        repo.git({"push", "--quiet", "-u", "origin", "main"});
    }

    // Waits until the running flag has dropped and the closing toast is there, as tests read both.
    // toastCount is the total since the fixture was made: 2 for a single batch, its opening and
    // closing toast, while a later batch must add what was there before. The result is false if
    // the wait runs out.
    bool batchEnded(qsizetype toastCount) {
        return waitFor([&] { return !store.isRunningFolderBatch() && toasts.size() >= toastCount; });
    }

    std::vector<std::pair<QString, FolderBatchRepoResult::Status>> outcomes() const {
        std::vector<std::pair<QString, FolderBatchRepoResult::Status>> list;
        for (const auto& result : store.lastFolderBatchResults()) list.emplace_back(result.repoName, result.status);
        return list;
    }

    // Selects all repositories filed so far and blocks until the batch is done, so the caller can
    // look at the repositories straight away.
    QList<FolderBatchRepoResult> branchBatch(const QString& name, bool createIfMissing) {
        QSet<QUuid> all(ids.cbegin(), ids.cend());
        return awaitFuture(store.batchBranchOperationInFolder(folder, all, name, createIfMissing));
    }

    // Declared before the store and so destroyed after it, as members go in reverse order: the
    // repositories outlast the store that lists them.
    std::vector<std::unique_ptr<TempRepo>> repos;
    std::vector<std::unique_ptr<TempRepo>> remotes;
    LogicalFolder folder;
    WorkspaceStore store;
    QList<QUuid> ids;
    QList<ToastMessage> toasts;
};

TEST_F(WorkspaceStoreFolderBatchesTest, FetchRecordsEachRepositoryAndSummarises) {
    publish(add("fetches"));
    add("broken").addRemote("origin", "/nonexistent/remote.git");
    add("local only");
    add("elsewhere", /*inFolder*/ false);

    store.batchFetchFolder(folder);
    // The flag is already up when the call returns.
    EXPECT_TRUE(store.isRunningFolderBatch());
    ASSERT_TRUE(batchEnded(2));

    using Outcome = std::pair<QString, FolderBatchRepoResult::Status>;
    EXPECT_EQ(outcomes(),
              (std::vector<Outcome>{
                  {"fetches", FolderBatchRepoResult::Status::succeeded}, {"broken", FolderBatchRepoResult::Status::failed}, {"local only", FolderBatchRepoResult::Status::skipped}}));
    EXPECT_EQ(store.lastFolderBatchResults()[2].message, "No remote to fetch");
    EXPECT_EQ(toasts[0].title, "Fetching 3 repositories in Work\u2026");
    // The 3 includes the repository without a remote, so 1/3 splits into one fetched, one failed
    // and one skipped. The fourth repository is in no folder and is not counted.
    EXPECT_EQ(toasts[1].title, "Fetched 1/3 in Work (1 failed, 1 without a remote)");
    EXPECT_EQ(toasts[1].symbol, "exclamationmark.triangle.fill");
    EXPECT_FALSE(toasts[1].isError);
}

TEST_F(WorkspaceStoreFolderBatchesTest, FetchOfAnEmptyFolderSaysSoAndStartsNothing) {
    add("elsewhere", /*inFolder*/ false);
    store.batchFetchFolder(folder);
    // The refusal is complete when the call returns, so nothing is waited for, and no opening
    // toast comes before the error.
    EXPECT_FALSE(store.isRunningFolderBatch());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Folder \u201CWork\u201D has no repositories.");
    EXPECT_TRUE(toasts[0].isError);
}

TEST_F(WorkspaceStoreFolderBatchesTest, PullTakesOnlyCleanRepositoriesAndGoesOnAfterAFailure) {
    const TempRepo& clean = add("clean");
    publish(clean);
    // The same file is changed in the index and again on disk; the batch counts these as two,
    // hence the 2 in its message.
    const TempRepo& twice = add("staged and changed");
    twice.writeFile("readme.txt", "staged\n");
    twice.stage({"readme.txt"});
    twice.writeFile("readme.txt", "changed again\n");
    // This repository and the one above have no upstream either, yet both are reported as dirty,
    // so uncommitted changes are what decides here.
    add("untracked").writeFile("notes.txt", "new\n");
    add("no upstream");

    // The remote moves on, so the clean repository's pull brings something.
    const QString upstreamTip = clean.git({"commit-tree", "-m", "remote work", "-p", "main", "main^{tree}"});
    // commit-tree made a commit on top of main without moving any branch, so this push advances
    // the remote alone. It also moves the local origin/main, which update-ref then sets back: the
    // repository has not heard of the commit, and the pull must fetch it.
    clean.git({"push", "--quiet", "origin", upstreamTip + ":refs/heads/main"});
    clean.git({"update-ref", "refs/remotes/origin/main", clean.head()});

    store.batchPullCleanReposInFolder(folder);
    ASSERT_TRUE(batchEnded(2));

    const auto results = store.lastFolderBatchResults();
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].message, "Pulled main");
    EXPECT_EQ(clean.head(), upstreamTip);
    EXPECT_EQ(results[1].message, "Skipped (2 uncommitted changes)");
    EXPECT_EQ(results[2].message, "Skipped (1 uncommitted changes)");
    EXPECT_EQ(results[3].status, FolderBatchRepoResult::Status::failed);
    EXPECT_FALSE(results[3].message.isEmpty());
    EXPECT_EQ(twice.readFile("readme.txt"), "changed again\n");
    EXPECT_EQ(toasts.last().title, "Folder Work: 1 pulled, 2 dirty skipped, 1 failed");
    EXPECT_FALSE(toasts.last().isError);
}

// A batch over many repositories only fast-forwards, whatever pull.rebase says: a repository whose branch
// has commits of its own beside new ones on the remote is neither merged nor rebased, but skipped as diverged.
TEST_F(WorkspaceStoreFolderBatchesTest, PullOnlyFastForwardsAndSkipsADivergedRepositoryWhateverPullRebaseSays) {
    for (const char* pullRebase : {"false", "true"}) {
        // A new folder value brings a new id, so the second round's batch finds just its own three
        // repositories, though the first round's are still in the store.
        folder = LogicalFolder{.name = QStringLiteral("Work")};
        const TempRepo& behind = add("behind");
        const TempRepo& diverged = add("diverged");
        const TempRepo& current = add("up to date");
        QString remoteTips[2];
        int index = 0;
        for (const TempRepo* repo : {&behind, &diverged}) {
            publish(*repo);
            // The remote moves on without the repository having fetched it.
            remoteTips[index] = repo->git({"commit-tree", "-m", "remote work", "-p", "main", "main^{tree}"});
            repo->git({"push", "--quiet", "origin", remoteTips[index++] + ":refs/heads/main"});
            repo->git({"update-ref", "refs/remotes/origin/main", repo->head()});
        }
        publish(current);
        // Committed after the remote went ahead, so main has one commit the remote lacks and lacks
        // one the remote has. Made before publish(), it would have been pushed too and nothing
        // would diverge.
        const QString ownWork = diverged.commitFile("mine.txt", "mine\n", "Local work");
        // A repository's own config outranks the user's, so the machine's setting cannot decide
        // the outcome.
        for (const TempRepo* repo : {&behind, &diverged, &current}) repo->git({"config", "pull.rebase", pullRebase});
        const QString currentTip = current.head();
        // Toasts of the first round are still in the list, so the second round must wait for two
        // more than it finds here.
        const qsizetype shown = toasts.size();

        store.batchPullCleanReposInFolder(folder);
        ASSERT_TRUE(batchEnded(shown + 2)) << pullRebase;

        const auto results = store.lastFolderBatchResults();
        ASSERT_EQ(results.size(), 3) << pullRebase;
        EXPECT_EQ(behind.head(), remoteTips[0]) << pullRebase;
        EXPECT_EQ(results[0].message, "Pulled main") << pullRebase;
        // Neither a merge commit nor a rewritten commit, and no merge or rebase left in progress.
        EXPECT_EQ(diverged.head(), ownWork) << pullRebase;
        EXPECT_EQ(diverged.logSubjects(), (QStringList{"Local work", "first"})) << pullRebase;
        EXPECT_EQ(diverged.statusPorcelain(), QString()) << pullRebase;
        EXPECT_FALSE(QFileInfo::exists(diverged.filePath(".git/MERGE_HEAD"))) << pullRebase;
        EXPECT_FALSE(QFileInfo::exists(diverged.filePath(".git/rebase-merge"))) << pullRebase;
        EXPECT_EQ(results[1].status, FolderBatchRepoResult::Status::skipped) << pullRebase;
        EXPECT_EQ(results[1].message, "Skipped (diverged from its upstream)") << pullRebase;
        EXPECT_EQ(current.head(), currentTip) << pullRebase;
        EXPECT_EQ(results[2].message, "Already up to date") << pullRebase;
        EXPECT_EQ(toasts.last().title, "Folder Work: 1 pulled, 1 up to date, 0 dirty skipped, 1 diverged") << pullRebase;
    }
}

TEST_F(WorkspaceStoreFolderBatchesTest, BranchBatchCreatesOnlyWhatExistsNowhere) {
    const TempRepo& missing = add("missing");
    // While no branch is called docs, a plain "git checkout docs" would take the name for this
    // file and throw away the edit made next.
    missing.commitFile("docs", "a file named like the branch\n", "docs file");
    missing.writeFile("docs", "edited\n");
    const TempRepo& existing = add("existing");
    existing.createBranch("docs");
    const TempRepo& refused = add("refused");
    // main is moved back behind docs, so the two differ in readme.txt, and the local edit of that
    // file makes git refuse the switch. The edit must survive and the branch stay main.
    refused.commitFile("readme.txt", "on docs\n", "docs work");
    refused.createBranch("docs");
    refused.git({"reset", "--quiet", "--hard", "HEAD~1"});
    refused.writeFile("readme.txt", "local change in the way\n");
    const TempRepo& onRemote = add("on a remote");
    for (const QString remote : {"one", "two"}) {
        // update-ref writes the remote-tracking branch by hand, as a fetch would have left it, so
        // the remote need not answer.
        onRemote.git({"remote", "add", remote, "https://example.invalid/" + remote + ".git"});
        onRemote.git({"update-ref", "refs/remotes/" + remote + "/docs", "HEAD"});
    }

    const auto results = branchBatch(QStringLiteral("docs"), /*createIfMissing*/ true);

    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].message, "Created & checked out docs");
    EXPECT_EQ(missing.currentBranch(), "docs");
    EXPECT_EQ(missing.readFile("docs"), "edited\n");
    EXPECT_EQ(results[1].message, "Switched to existing docs");
    EXPECT_EQ(results[2].status, FolderBatchRepoResult::Status::failed);
    EXPECT_EQ(refused.currentBranch(), "main");
    EXPECT_EQ(refused.readFile("readme.txt"), "local change in the way\n");
    // Two remotes have it, so git will not guess which to track; no branch is made from HEAD instead.
    EXPECT_EQ(results[3].status, FolderBatchRepoResult::Status::failed);
    EXPECT_FALSE(onRemote.branches().contains("docs"));
    EXPECT_EQ(store.lastFolderBatchResults(), results);
    EXPECT_FALSE(store.isRunningFolderBatch());
}

TEST_F(WorkspaceStoreFolderBatchesTest, BranchBatchNamesAreNormalisedOrRefusedBeforeAnythingRuns) {
    const TempRepo& first = add("first");
    // A checkout given the bare name -f would read it as the force option and drop the edit to
    // this file, which the content check below would show.
    first.commitFile("-f", "a file named like an option\n", "odd file");
    first.writeFile("-f", "edited\n");
    add("second");

    // Outer blanks are trimmed and each inner one becomes a hyphen, so the two spaces between the
    // words give the two hyphens in new--topic.
    const auto normalised = branchBatch(QStringLiteral("  new  topic \n"), /*createIfMissing*/ true);
    ASSERT_EQ(normalised.size(), 2);
    EXPECT_EQ(normalised[0].message, "Created & checked out new--topic");

    // The batch above left this repository on new--topic; from main, an unwanted switch can be
    // told by the branch.
    first.checkout("main");
    for (const char* name : {"-f", "bad..name"}) {
        const auto refused = branchBatch(QString::fromUtf8(name), /*createIfMissing*/ true);
        ASSERT_EQ(refused.size(), 2) << name;
        for (const auto& result : refused) {
            EXPECT_EQ(result.status, FolderBatchRepoResult::Status::failed) << name;
            EXPECT_TRUE(result.message.contains(QString::fromUtf8(name))) << result.message.toStdString();
        }
        EXPECT_EQ(first.currentBranch(), "main");
        EXPECT_EQ(first.readFile("-f"), "edited\n");
    }

    // A name of nothing but blanks starts no batch at all: the list is empty, where a refused name
    // gives one failure per repository, and the former results stay.
    const auto before = store.lastFolderBatchResults();
    EXPECT_TRUE(branchBatch(QStringLiteral(" \n "), true).isEmpty());
    EXPECT_EQ(store.lastFolderBatchResults(), before);

    const auto withoutCreating = branchBatch(QStringLiteral("absent"), /*createIfMissing*/ false);
    ASSERT_EQ(withoutCreating.size(), 2);
    EXPECT_EQ(withoutCreating[0].status, FolderBatchRepoResult::Status::failed);
    EXPECT_FALSE(first.branches().contains("absent"));
}

// A name that is no branch but a tag or a commit in some repository is not switched to: that would leave the
// repository on a detached HEAD and report it as switched to a branch.
TEST_F(WorkspaceStoreFolderBatchesTest, BranchBatchNeverDetachesOnATagOrCommitOfThatName) {
    const TempRepo& tagged = add("tagged");
    tagged.git({"tag", "release"});
    const TempRepo& plain = add("plain");
    // Git can check out a commit by its abbreviation, so this name could detach HEAD just as the
    // tag could.
    const QString abbreviation = plain.git({"rev-parse", "--short=7", "HEAD"}).trimmed();
    plain.git({"tag", "release"});

    for (const QString& name : {QStringLiteral("release"), abbreviation}) {
        const auto switched = branchBatch(name, /*createIfMissing*/ false);
        ASSERT_EQ(switched.size(), 2) << name.toStdString();
        // On a detached HEAD git prints just HEAD here, so the full branch name proves that main
        // is still checked out.
        for (const TempRepo* repo : {&tagged, &plain})
            EXPECT_EQ(repo->git({"rev-parse", "--symbolic-full-name", "HEAD"}).trimmed(), "refs/heads/main") << name.toStdString();
        for (const auto& result : switched) EXPECT_EQ(result.status, FolderBatchRepoResult::Status::failed) << name.toStdString();

        // With creation allowed the same name does become a branch, and refs/heads/ in the check
        // tells it from the tag.
        const auto created = branchBatch(name, /*createIfMissing*/ true);
        ASSERT_EQ(created.size(), 2) << name.toStdString();
        for (const auto& result : created) EXPECT_EQ(result.message, "Created & checked out " + name);
        for (const TempRepo* repo : {&tagged, &plain})
            EXPECT_EQ(repo->git({"rev-parse", "--symbolic-full-name", "HEAD"}).trimmed(), "refs/heads/" + name);
        // The next name's first check expects both repositories to be on main.
        for (const TempRepo* repo : {&tagged, &plain}) repo->checkout("main");
    }
}

TEST_F(WorkspaceStoreFolderBatchesTest, OpenAsTabsAddsMissingTabsAndActivatesTheFirst) {
    add("one");
    add("two");
    add("outside", /*inFolder*/ false);
    // ids follows add(): 0 is "one", 1 is "two", 2 is "outside". The tabs go from outside, two to
    // outside, two, one: open tabs keep their place, the missing one goes to the end, and the tab
    // from outside the folder is not closed.
    store.setOpenTabRepositoryIDs({ids[2], ids[1]});
    store.setActiveRepositoryID(ids[1]);

    store.openAllReposInFolderAsTabs(folder);

    EXPECT_EQ(store.openTabRepositoryIDs(), (QList<QUuid>{ids[2], ids[1], ids[0]}));
    // First means first in the folder, so "one" is active although its tab is the last.
    EXPECT_EQ(store.activeRepositoryID(), ids[0]);
    EXPECT_EQ(toasts.last().title, "Opened 2 repos from Work in tabs");
    settle(store);
}

TEST_F(WorkspaceStoreFolderBatchesTest, OpenAsTabsOpensTheRepositoriesThatAreThereAndNamesTheMissingOnes) {
    struct Case {
        const char* what;
        QList<int> gone;           // positions in the folder whose folders are deleted
        QList<int> tabs;           // positions that end up as tabs
        std::optional<int> active;  // position of the repository shown after
        QString title;
        bool isError;
    };
    // In the first row "one" is gone, so the other two become tabs and "two", at position 1, is
    // the first one left to show. In the second row only "two" is left, and the title has the
    // singular "repo". With all three gone there is no tab and nothing active, and only then is
    // the toast an error.
    const QList<Case> cases{
        {"the first is missing", {0}, {1, 2}, 1, "Opened 2 repos from Work in tabs; folder missing: \u201Cone\u201D", false},
        {"two are missing", {0, 2}, {1}, 1,
         "Opened 1 repo from Work in tabs; folder missing: \u201Cone\u201D, \u201Cthree\u201D", false},
        {"all are missing", {0, 1, 2}, {}, std::nullopt,
         "Nothing opened from Work; folder missing: \u201Cone\u201D, \u201Ctwo\u201D, \u201Cthree\u201D", true},
    };
    for (const Case& c : cases) {
        QList<ToastMessage> shown;  // outlives the store, which may still show one as it goes
        // A store per row, so tabs and the active repository of one row cannot carry over to the
        // next.
        WorkspaceStore local;
        QObject::connect(&local, &WorkspaceStore::toastChanged, [&] {
            if (local.toast()) shown.append(*local.toast());
        });
        std::vector<std::unique_ptr<TempRepo>> folderRepos;
        QList<QUuid> folderIDs;
        for (const char* name : {"one", "two", "three"}) {
            folderRepos.push_back(std::make_unique<TempRepo>());
            folderRepos.back()->commitFile("readme.txt", "hello\n", "first");
            RepositoryItem item = itemFor(*folderRepos.back(), QString::fromLatin1(name));
            item.logicalFolderID = folder.id;
            folderIDs.append(item.id);
            local.mutateRepositories([&item](QList<RepositoryItem>& list) { list.append(item); });
        }
        // Deleted after filing, so the store still lists these repositories while their folders
        // are gone.
        for (const int position : c.gone) ASSERT_TRUE(QDir(folderRepos[position]->path()).removeRecursively());

        local.openAllReposInFolderAsTabs(folder);

        QList<QUuid> tabs;
        for (const int position : c.tabs) tabs.append(folderIDs[position]);
        EXPECT_EQ(local.openTabRepositoryIDs(), tabs) << c.what;
        // The first branch is spelled as an optional because QUuid and nullopt have no common type
        // for the conditional operator.
        EXPECT_EQ(local.activeRepositoryID(), c.active ? std::optional<QUuid>(folderIDs[*c.active]) : std::nullopt) << c.what;
        for (const int position : c.gone) EXPECT_TRUE(local.isRepositoryMissing(folderIDs[position])) << c.what;
        // last() needs a list that is not empty, so this has to stop the test first.
        ASSERT_FALSE(shown.isEmpty()) << c.what;
        EXPECT_EQ(shown.last().title, c.title) << c.what;
        EXPECT_EQ(shown.last().isError, c.isError) << c.what;
        settle(local);
    }
}

}  // namespace
