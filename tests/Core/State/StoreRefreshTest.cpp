#include "StoreTestSupport.h"

#include "support/FileTimes.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <array>
#include <atomic>
#include <vector>

namespace {

using namespace std::chrono_literals;

using StoreRefresh = StoreTest;

// Holds its full loads back, `slowLoads` of them after the first `quickLoads` by `delay`, to let a test
// change the store while a load runs.
class SlowActor final : public RepositoryActor {
public:
    SlowActor(const QString& folder, int slowLoads, std::chrono::milliseconds delay, int quickLoads = 0)
        : RepositoryActor(folder, GitCLIExecutor(GitCLIExecutor::resolveGitPath())), m_quickLoads(quickLoads),
          m_slowLoads(slowLoads), m_delay(delay) {}

    RepositorySnapshot loadFullSnapshot(int commitLimit, const HistoryReady& historyReady) const override {
        const int load = m_loads.fetch_add(1);
        RepositorySnapshot snapshot = RepositoryActor::loadFullSnapshot(commitLimit, historyReady);
        if (load >= m_quickLoads && load < m_quickLoads + m_slowLoads)
            QThread::msleep(static_cast<unsigned long>(m_delay.count()));
        ++m_finished;
        return snapshot;
    }

    int finishedLoads() const { return m_finished; }

private:
    int m_quickLoads;
    int m_slowLoads;
    std::chrono::milliseconds m_delay;
    mutable std::atomic<int> m_loads{0};
    mutable std::atomic<int> m_finished{0};
};

// Holds each full load back, once git has been read, until the test lets that load go: the test decides
// the order in which reloads end. Summaries are held the same way, behind a gate of their own.
class GatedActor final : public RepositoryActor {
public:
    explicit GatedActor(const QString& folder)
        : RepositoryActor(folder, GitCLIExecutor(GitCLIExecutor::resolveGitPath())) {}

    RepositorySnapshot loadFullSnapshot(int commitLimit, const HistoryReady& historyReady) const override {
        const int load = m_started.fetch_add(1);
        RepositorySnapshot snapshot = RepositoryActor::loadFullSnapshot(commitLimit, historyReady);
        ++m_read;
        m_gates[load].acquire();
        return snapshot;
    }

    RepositorySnapshot loadSummarySnapshot(int commitLimit) const override {
        ++m_summaries;
        m_summaryGate.acquire();
        return RepositoryActor::loadSummarySnapshot(commitLimit);
    }

    void letGo(int load) { m_gates[load].release(); }
    // Lets every load go, also those to come: the store waits for its loads when it goes away.
    void letAllGo() {
        for (QSemaphore& gate : m_gates) gate.release(1000);
        m_summaryGate.release(1000);
    }
    int startedLoads() const { return m_started; }
    int readLoads() const { return m_read; }
    int startedSummaries() const { return m_summaries; }

private:
    mutable std::atomic<int> m_started{0};
    mutable std::atomic<int> m_read{0};
    mutable std::atomic<int> m_summaries{0};
    mutable std::array<QSemaphore, 8> m_gates;
    mutable QSemaphore m_summaryGate;
};

QStringList paths(const QList<FileChange>& files) {
    QStringList result;
    for (const FileChange& file : files) result.append(file.path + (file.isStaged ? " (staged)" : ""));
    return result;
}

std::optional<FileChange> fileWithID(const RepositoryItem& item, const std::optional<QUuid>& id) {
    for (const FileChange& file : item.workingCopyFiles) {
        if (file.id == id) return file;
    }
    return std::nullopt;
}

// A store with the given repositories in its library, the first one opened and loaded.
struct OpenedStore {
    explicit OpenedStore(const QList<RepositoryItem>& items) {
        store.setRepositories(items);
        store.openRepository(items.first().id);
    }
    WorkspaceStore store;
};

bool waitForLoadedBranch(WorkspaceStore& store, const QUuid& id) {
    return waitFor([&] {
        for (const RepositoryItem& item : store.repositories()) {
            if (item.id == id) return item.currentBranch == "main";
        }
        return false;
    });
}

TEST_F(StoreRefresh, CarriesTheFileAndCommitSelectionsOverReloads) {
    TempRepo repository;
    repository.commitFile("a.txt", "one\n", "Add a");
    const QString firstSHA = repository.commitFile("b.txt", "one\n", "Add b");
    repository.writeFile("a.txt", "two\n");
    OpenedStore opened({itemFor(repository, "repo")});
    WorkspaceStore& store = opened.store;
    const QUuid id = store.repositories()[0].id;
    ASSERT_TRUE(waitForLoadedBranch(store, id));
    // Each step changes the folder, refreshes and waits for the watcher's refreshes too.
    const auto afterRefresh = [&] {
        refreshAndWait(store);
        settle(store);
    };
    auto selectedFile = [&] { return fileWithID(itemNamed(store, id), store.selectedFileID()); };
    ASSERT_TRUE(selectedFile());
    EXPECT_EQ(selectedFile()->path, "a.txt");
    EXPECT_FALSE(selectedFile()->isStaged);

    repository.stage({"a.txt"});
    afterRefresh();
    ASSERT_TRUE(selectedFile()) << paths(itemNamed(store, id).workingCopyFiles).join(", ").toStdString();
    EXPECT_TRUE(selectedFile()->isStaged) << "followed to the staged side";

    repository.writeFile("a.txt", "three\n");
    afterRefresh();
    const QList<FileChange> bothSides = itemNamed(store, id).workingCopyFiles;
    ASSERT_EQ(bothSides.size(), 2) << paths(bothSides).join(", ").toStdString();
    const auto unstagedA = std::find_if(bothSides.cbegin(), bothSides.cend(),
                                        [](const FileChange& file) { return !file.isStaged; });
    store.setSelectedFileID(unstagedA->id);
    afterRefresh();
    EXPECT_EQ(selectedFile()->path, "a.txt");
    EXPECT_FALSE(selectedFile()->isStaged) << "a path on both sides keeps the side chosen";

    // The history: the selection stays on its commit when a new one lands on top.
    const auto commitWithSHA = [&](const QString& sha) {
        for (const Commit& commit : itemNamed(store, id).commits) {
            if (commit.sha == sha) return std::optional<QUuid>(commit.id);
        }
        return std::optional<QUuid>();
    };
    store.setSelectedCommitID(commitWithSHA(firstSHA));
    repository.runGit({"commit", "-q", "-am", "Change a"});
    afterRefresh();
    EXPECT_EQ(store.selectedCommitID(), commitWithSHA(firstSHA));
    EXPECT_EQ(itemNamed(store, id).commits.size(), 3);

    repository.runGit({"reset", "-q", "--hard", "HEAD~2"});
    afterRefresh();
    EXPECT_EQ(store.selectedCommitID(), itemNamed(store, id).commits.first().id) << "reset away: the newest";
    EXPECT_EQ(store.selectedFileID(), std::nullopt) << "clean working copy";
}

TEST_F(StoreRefresh, OnlyAVisibleRefreshReportsAFailedLoad) {
    TempRepo repository;
    repository.commitFile("a.txt", "one\n", "Add a");
    OpenedStore opened({itemFor(repository, "repo")});
    WorkspaceStore& store = opened.store;
    ASSERT_TRUE(waitForLoadedBranch(store, store.repositories()[0].id));
    const RepositoryItem before = store.repositories()[0];
    ASSERT_TRUE(QDir(repository.filePath(".git")).removeRecursively());

    QSignalSpy toasts(&store, &WorkspaceStore::toastChanged);
    refreshAndWait(store, /*silent*/ true);
    EXPECT_EQ(toasts.count(), 0);
    EXPECT_EQ(store.repositories()[0], before) << "a failed load changes nothing";

    refreshAndWait(store, /*silent*/ false);
    EXPECT_EQ(toasts.count(), 1);
    ASSERT_TRUE(store.toast());
    EXPECT_TRUE(store.toast()->isError);
    EXPECT_EQ(store.toast()->symbol, "exclamationmark.triangle.fill");
    EXPECT_FALSE(store.toast()->title.isEmpty());
    EXPECT_EQ(store.repositories()[0], before);
}

// Fails every load the way git fails when it reaches a server with credentials in its URL.
class FailingActor final : public RepositoryActor {
public:
    explicit FailingActor(const QString& folder)
        : RepositoryActor(folder, GitCLIExecutor(GitCLIExecutor::resolveGitPath())) {}

    RepositorySnapshot loadFullSnapshot(int, const HistoryReady&) const override {
        throw GitCLIError::nonZeroExit("git fetch https://kelvo:s3cr3t-token@git.example.test/repo.git", 128,
                                       "fatal: unable to access 'https://kelvo:s3cr3t-token@git.example.test/repo.git/'\n");
    }
};

TEST_F(StoreRefresh, AReportedFailureNeverShowsCredentials) {
    WorkspaceStore store;
    QTemporaryDir folder;  // there, so the failure is git's and not a missing folder
    const RepositoryItem item{.name = "repo", .localPath = folder.path()};
    store.setRepositories({item});
    store.setActiveRepositoryID(item.id);
    store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) {
        actors.insert(item.id, std::make_shared<FailingActor>(item.localPath));
    });

    refreshAndWait(store, /*silent*/ false);
    ASSERT_TRUE(store.toast());
    EXPECT_TRUE(store.toast()->title.contains("git.example.test")) << store.toast()->title.toStdString();
    EXPECT_FALSE(store.toast()->title.contains("s3cr3t-token")) << store.toast()->title.toStdString();
}

TEST_F(StoreRefresh, ALateLoadNeverWritesIntoTheRepositoryActiveNow) {
    TempRepo slow;
    slow.commitFile("slow.txt", "one\n", "Slow");
    slow.writeFile("only-in-slow.txt", "x\n");
    TempRepo fast;
    fast.commitFile("fast.txt", "one\n", "Fast");
    fast.writeFile("only-in-fast.txt", "x\n");
    fast.addRemote("origin", "https://example.test/fast.git");

    WorkspaceStore store;
    const RepositoryItem slowItem = itemFor(slow, "slow"), fastItem = itemFor(fast, "fast");
    store.setRepositories({slowItem, fastItem});
    const auto slowActor = std::make_shared<SlowActor>(slow.path(), 1, 1500ms);
    store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) { actors.insert(slowItem.id, slowActor); });

    store.openRepository(slowItem.id);
    store.openRepository(fastItem.id);
    ASSERT_TRUE(waitForLoadedBranch(store, fastItem.id));
    ASSERT_TRUE(waitFor([&] { return !store.activeRemotes().isEmpty(); }));
    EXPECT_EQ(slowActor->finishedLoads(), 0) << "the fast repository was shown before the slow load ended";
    ASSERT_TRUE(waitForLoadedBranch(store, slowItem.id));

    const auto selected = fileWithID(itemNamed(store, fastItem.id), store.selectedFileID());
    ASSERT_TRUE(selected) << "the selection names a file of the repository shown";
    EXPECT_EQ(selected->path, "only-in-fast.txt");
    EXPECT_EQ(store.activeRemotes()[0].name, "origin");
    EXPECT_EQ(paths(itemNamed(store, fastItem.id).workingCopyFiles), QStringList{"only-in-fast.txt"});
    // The slow repository's own record does get what was loaded for it.
    EXPECT_EQ(paths(itemNamed(store, slowItem.id).workingCopyFiles), QStringList{"only-in-slow.txt"});
}

TEST_F(StoreRefresh, AJustOpenedRepositoryShowsItsHistoryBeforeTheRestOfItsLoad) {
    TempRepo repository;
    repository.commitFile("a.txt", "one\n", "Add a");
    WorkspaceStore store;
    const RepositoryItem item = itemFor(repository, "repo");
    store.setRepositories({item});
    const auto actor = std::make_shared<SlowActor>(repository.path(), 100, 1000ms);
    store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) { actors.insert(item.id, actor); });

    store.openRepository(item.id);
    ASSERT_TRUE(waitFor([&] { return !itemNamed(store, item.id).commits.isEmpty(); }));
    EXPECT_EQ(actor->finishedLoads(), 0);
    EXPECT_NE(itemNamed(store, item.id).currentBranch, "main") << "the rest of the snapshot waits for its load";
    ASSERT_TRUE(waitForLoadedBranch(store, item.id));

    // A repository already showing its history gets the new one only with the whole snapshot.
    repository.commitFile("b.txt", "one\n", "Add b");
    store.refreshActiveRepository(true);
    QTest::qWait(600);
    EXPECT_EQ(itemNamed(store, item.id).commits.size(), 1);
    EXPECT_TRUE(waitFor([&] { return itemNamed(store, item.id).commits.size() == 2; }));
}

// Of two reloads of one repository the newer one's result is shown, whichever ends first; and whoever waits
// for the older one (a toast naming the branch, a selection) reads that newer state, even while the newer
// reload, a watcher's say, is still running.
TEST_F(StoreRefresh, ALateReloadNeverOverwritesANewerOneAndItsWaiterReadsTheNewerState) {
    for (const bool olderIsSlow : {true, false}) {
        SCOPED_TRACE(olderIsSlow ? "the older reload ends last" : "the newer reload ends last");
        TempRepo repository;
        repository.commitFile("a.txt", "one\n", "Add a");
        WorkspaceStore store;
        const RepositoryItem item = itemFor(repository, "repo");
        store.setRepositories({item});
        store.setActiveRepositoryID(item.id);
        const auto actor = std::make_shared<SlowActor>(repository.path(), 1, 1500ms, /*quickLoads*/ olderIsSlow ? 0 : 1);
        store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) { actors.insert(item.id, actor); });

        if (!olderIsSlow) repository.writeFile("new.txt", "x\n");
        QStringList seenWhenOlderEnded;
        auto older = store.refreshActiveRepository(true).then(
            &store, [&] { seenWhenOlderEnded = paths(itemNamed(store, item.id).workingCopyFiles); });
        if (olderIsSlow) {
            QThread::msleep(300);  // the older load has read the folder before the new file appears
            repository.writeFile("new.txt", "x\n");
        }
        auto newer = store.refreshActiveRepository(true);
        ASSERT_TRUE(waitFor([&] { return older.isFinished() && newer.isFinished(); }));

        EXPECT_EQ(actor->finishedLoads(), 2);
        EXPECT_EQ(paths(itemNamed(store, item.id).workingCopyFiles), QStringList{"new.txt"});
        EXPECT_EQ(seenWhenOlderEnded, QStringList{"new.txt"});
    }
}

// A stream of reloads (a build writing files in the watched folder) always has a newer one running. A reload
// is shown when its result is newer than what is shown, whether or not newer ones run, and whoever waited for
// a reload is done once one that started after their request has been shown: never starved by the stream.
TEST_F(StoreRefresh, AReloadsWaiterEndsOnceALaterReloadIsShownWhileNewerOnesStillRun) {
    struct Row {
        const char* name;
        std::vector<int> order;   // which of the first two reloads is let go first
        QStringList seenByOlder;  // what the first reload's waiter reads when it ends
    };
    const Row rows[] = {
        {"the first reload ends first and is shown", {0, 1}, {}},
        {"the second reload is shown first; the first then shows nothing", {1, 0}, {"new.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempRepo repository;
        repository.commitFile("a.txt", "one\n", "Add a");
        // Declared before the store, which outlives them otherwise: its last continuations still signal.
        QFuture<void> reloads[2];
        QFuture<void> newest;
        bool newestStarted = false;
        QStringList seenByOlder;
        bool olderEnded = false;
        WorkspaceStore store;
        const RepositoryItem item = itemFor(repository, "repo");
        store.setRepositories({item});
        store.setActiveRepositoryID(item.id);
        const auto actor = std::make_shared<GatedActor>(repository.path());
        store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) { actors.insert(item.id, actor); });
        const auto letAllGo = qScopeGuard([&] { actor->letAllGo(); });

        reloads[0] = store.refreshActiveRepository(true).then(&store, [&] {
            olderEnded = true;
            seenByOlder = paths(itemNamed(store, item.id).workingCopyFiles);
        });
        // The first reload has read the folder before the new file appears; the second reads it with the file.
        ASSERT_TRUE(waitFor([&] { return actor->readLoads() == 1; }));
        repository.writeFile("new.txt", "x\n");
        reloads[1] = store.refreshActiveRepository(true);
        ASSERT_TRUE(waitFor([&] { return actor->readLoads() == 2; }));
        // The stream goes on: the next change arrives as soon as the new file is shown.
        QObject::connect(&store, &WorkspaceStore::repositoriesChanged, &store, [&] {
            if (newestStarted || itemNamed(store, item.id).workingCopyFiles.isEmpty()) return;
            newestStarted = true;
            newest = store.refreshActiveRepository(true);
        });

        for (const int load : row.order) {
            actor->letGo(load);
            EXPECT_TRUE(waitFor([&] { return reloads[load].isFinished(); }, 5s)) << "reload " << load << " ended";
        }
        EXPECT_TRUE(olderEnded);
        EXPECT_EQ(seenByOlder, row.seenByOlder);
        ASSERT_TRUE(newestStarted) << "a newer reload started once the new file was shown";
        EXPECT_FALSE(newest.isFinished()) << "both ended while the stream still runs";
        EXPECT_EQ(paths(itemNamed(store, item.id).workingCopyFiles), QStringList{"new.txt"})
            << "a late result never replaces a newer one";

        actor->letGo(2);
        EXPECT_TRUE(waitFor([&] { return newest.isFinished(); }));
    }
}

// Showing the library reads every repository again; showing it again while those reads are still queued or
// running adds none, so toggling views on a large library does not pile up reads.
TEST_F(StoreRefresh, ShowingTheLibraryAgainWhileItsReadsRunQueuesNoMore) {
    TempRepo active;
    active.commitFile("a.txt", "one\n", "Add a");
    TempRepo other;
    other.commitFile("b.txt", "two\n", "Add b");
    WorkspaceStore store;
    const RepositoryItem activeItem = itemFor(active, "active"), otherItem = itemFor(other, "other");
    store.setRepositories({activeItem, otherItem});
    store.setActiveRepositoryID(activeItem.id);
    const auto actor = std::make_shared<GatedActor>(other.path());
    store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) { actors.insert(otherItem.id, actor); });
    const auto letAllGo = qScopeGuard([&] { actor->letAllGo(); });

    for (int shown = 0; shown < 3; ++shown) {
        store.setScreenMode(AppScreenMode::repositoryWorkspace);
        store.setScreenMode(AppScreenMode::repositoriesLibrary);
    }
    QTest::qWait(300);
    EXPECT_EQ(actor->startedSummaries(), 1);

    actor->letAllGo();
    ASSERT_TRUE(waitForLoadedBranch(store, otherItem.id));
    store.setScreenMode(AppScreenMode::repositoryWorkspace);
    store.setScreenMode(AppScreenMode::repositoriesLibrary);
    EXPECT_TRUE(waitFor([&] { return actor->startedSummaries() == 2; })) << "once they ended, it reads again";
}

TEST_F(StoreRefresh, ABurstOfChangesGivesOneSilentRefreshAndGitInternalsNone) {
    TempRepo repository;
    // Dated before the commit writes the index, so the index is not racily clean: the one refresh of such an
    // index writes it, and the watcher sees that write as a change of its own.
    repository.writeFile("a.txt", "one\n");
    setModificationTime(repository.filePath("a.txt"), QDateTime::currentDateTimeUtc().addSecs(-60));
    repository.stage({"a.txt"});
    repository.commit("Add a");
    OpenedStore opened({itemFor(repository, "repo")});
    WorkspaceStore& store = opened.store;
    ASSERT_TRUE(waitForLoadedBranch(store, store.repositories()[0].id));
    QTest::qWait(600);  // the opening refresh and anything it woke have settled

    // Every applied snapshot gives the files new ids and so moves the file selection, once per refresh
    // (the library itself changes again when the selected file's diff arrives).
    QSignalSpy reloads(&store, &WorkspaceStore::selectedFileIDChanged);
    QSignalSpy toasts(&store, &WorkspaceStore::toastChanged);
    for (int index = 0; index < 10; ++index) repository.writeFile(QString("file%1.txt").arg(index), "x\n");
    ASSERT_TRUE(waitFor([&] { return reloads.count() > 0; }));
    QTest::qWait(800);
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(store.repositories()[0].workingCopyFiles.size(), 10);
    EXPECT_EQ(toasts.count(), 0);

    repository.writeFile(".git/objects/kelvo-test-object", "x");
    QTest::qWait(800);
    EXPECT_EQ(reloads.count(), 1) << "the object store does not count";

    QSignalSpy watcher(&store, &WorkspaceStore::fsMonitorChanged);
    store.closeTab(store.repositories()[0].id);
    EXPECT_EQ(watcher.count(), 1) << "closing the last tab drops the watcher";
    repository.writeFile("after-close.txt", "x\n");
    QTest::qWait(800);
    EXPECT_EQ(reloads.count(), 1);
}

TEST_F(StoreRefresh, OtherRepositoriesGetASummaryAtStart) {
    TempRepo active;
    active.commitFile("a.txt", "one\n", "Add a");
    TempRepo other;
    for (int index = 0; index < 12; ++index) other.commitAllowEmpty(QString("Commit %1").arg(index));
    const PersistedRepositoryRef activeRef = referenceTo(active.path(), "active"),
                                 otherRef = referenceTo(other.path(), "other");
    WorkspacePersistence::save({.repositories = {activeRef, otherRef}, .activeRepositoryID = activeRef.id});

    WorkspaceStore store;
    ASSERT_TRUE(waitForLoadedBranch(store, otherRef.id));
    EXPECT_EQ(itemNamed(store, otherRef.id).commits.size(), 10);
    EXPECT_EQ(itemNamed(store, otherRef.id).commits.first().subject, "Commit 11");
    ASSERT_TRUE(waitForLoadedBranch(store, activeRef.id));
    EXPECT_EQ(itemNamed(store, activeRef.id).commits.size(), 1);
}

} // namespace
