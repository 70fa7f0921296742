/*
 * Checks the short summary loads that refresh the library's repositories: how many run side by
 * side, that the open repository is left out, and that a repository's own configuration can't
 * start a program. The first test registers actors that count their overlapping loads in shared
 * atomics; the second loads a real repository through git and looks for a trace file.
 */
#include "StoreTestSupport.h"

#include <atomic>

using namespace std::chrono_literals;

namespace {

using StoreLibrarySummaries = StoreTest;

// Holds each summary load back a while and records how many run at once.
class CountingActor final : public RepositoryActor {
public:
    CountingActor(const QString& folder, std::atomic<int>& running, std::atomic<int>& peak)
        : RepositoryActor(folder, GitCLIExecutor(GitCLIExecutor::resolveGitPath())), m_running(running), m_peak(peak) {}

    // Sleeps so that loads started together overlap and can be counted. The limit goes into the
    // branch name, so "summary-10" shows both that this load ran and that ten commits were asked
    // for.
    RepositorySnapshot loadSummarySnapshot(int commitLimit) const override {
        const int now = ++m_running;
        // Raises the peak without a lock. A failed exchange reloads the value seen, and the loop
        // ends once the peak is at least this load's count.
        for (int seen = m_peak; now > seen && !m_peak.compare_exchange_weak(seen, now);) {}
        QThread::msleep(150);
        --m_running;
        RepositorySnapshot snapshot;
        snapshot.currentBranch = QStringLiteral("summary-%1").arg(commitLimit);
        return snapshot;
    }

private:
    std::atomic<int>& m_running;
    std::atomic<int>& m_peak;
};

TEST_F(StoreLibrarySummaries, AtMostFourLoadAtOnceAndTheActiveRepositoryIsNeverTouched) {
    WorkspaceStore store;
    std::atomic<int> running{0}, peak{0};
    QList<RepositoryItem> library;
    for (int i = 0; i < 10; ++i)
        library.append({.name = QStringLiteral("r%1").arg(i), .localPath = QStringLiteral("/nowhere/r%1").arg(i),
                        .currentBranch = QStringLiteral("\u2026")});
    store.setRepositories(library);
    store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) {
        for (const RepositoryItem& item : library)
            actors.insert(item.id, std::make_shared<CountingActor>(item.localPath, running, peak));
    });
    store.setActiveRepositoryID(library[3].id);

    QList<QUuid> ids;
    for (const RepositoryItem& item : library) ids.append(item.id);
    ids.append(QUuid::createUuid());  // not in the library: dropped
    store.refreshLibrarySummaries(ids);
    // Nine of the ten: r3 is active and skipped. At four a time they take three rounds of 150 ms,
    // far below the limit.
    ASSERT_TRUE(waitFor([&] {
        return std::count_if(store.repositories().cbegin(), store.repositories().cend(),
                             [](const RepositoryItem& item) { return item.currentBranch == "summary-10"; }) == 9;
    }, 10s));
    EXPECT_LE(peak.load(), 4);
    EXPECT_GE(peak.load(), 2) << "loads run side by side";
    EXPECT_EQ(store.repositories()[3].currentBranch, "\u2026") << "ten commits never replace the open repository's state";
}

TEST(RepositoryActorSummary, ARepositorysOwnMonitorProgramNeverRuns) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "First");
    QTemporaryDir scratch;
    const QString marker = scratch.filePath("ran");
    const QString hook = scratch.filePath("monitor.sh");
    QFile script(hook);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Git runs the program named in core.fsmonitor when it looks for changed files. This one
    // leaves a marker, and it must be executable, or a missing marker would prove nothing.
    script.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\nexit 1\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    repo.git({"config", "core.fsmonitor", hook});

    const RepositorySnapshot snapshot =
        RepositoryActor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())).loadSummarySnapshot(10);
    EXPECT_EQ(snapshot.commits.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

}  // namespace
