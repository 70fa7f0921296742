#include <gtest/gtest.h>

#include "Core/FileWatcher/FSEventsMonitor.h"
#include "Core/GitEngine/GitCLIExecutor.h"
#include "support/TempRepo.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr auto debounce = 1000ms;  // long enough that a loaded machine's stalls between writes do not end a burst
constexpr auto patience = 10s;  // how long an expected callback may take on a busy machine
constexpr auto quiet = 2500ms;  // how long to wait before concluding that no callback comes

// Touches a probe file in `repo` until `calls` shows that the monitor saw it: the first folders are
// watched from the monitor's own thread, so a change made right after start() may come too early.
// Each probe waits longer than the debounce interval, or the probes would keep postponing the call.
bool probeUntilCalled(const TempRepo& repo, const std::atomic<int>& calls) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (int probe = 0; std::chrono::steady_clock::now() < deadline; ++probe) {
        repo.writeFile("probe.txt", QByteArray::number(probe));
        const auto probeDeadline = std::chrono::steady_clock::now() + debounce + 600ms;
        while (std::chrono::steady_clock::now() < probeDeadline) {
            if (calls > 0) return true;
            std::this_thread::sleep_for(10ms);
        }
    }
    return false;
}

class FSEventsMonitorTest : public testing::Test {
protected:
    std::atomic<int> m_calls = 0;
    TempRepo repo;
    FSEventsMonitor monitor{debounce, [this] { ++m_calls; }};

    int calls() const { return m_calls; }

    bool waitForCalls(int count) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (m_calls < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    // Starts watching the repository and returns once the watch is in place.
    void startWatching() {
        monitor.start(repo.path());
        ASSERT_TRUE(probeUntilCalled(repo, m_calls)) << "the monitor never saw the probe";
        std::this_thread::sleep_for(quiet);
        m_calls = 0;
    }

    // Runs `change` and expects exactly one callback for it.
    void expectOneCallback(const std::function<void()>& change, const char* what) {
        const int before = m_calls;
        change();
        EXPECT_TRUE(waitForCalls(before + 1)) << what;
        std::this_thread::sleep_for(quiet);
        EXPECT_EQ(m_calls, before + 1) << what;
    }

    void expectNoCallback(const std::function<void()>& change, const char* what) {
        const int before = m_calls;
        change();
        std::this_thread::sleep_for(quiet);
        EXPECT_EQ(m_calls, before) << what;
    }
};

} // namespace

TEST_F(FSEventsMonitorTest, CallsBackOncePerBurst) {
    startWatching();
    expectOneCallback([&] {
        for (int index = 0; index < 20; ++index) repo.writeFile(QString("file%1.txt").arg(index), "one\n");
        for (int index = 0; index < 20; index += 2) repo.writeFile(QString("file%1.txt").arg(index), "two\n");
        for (int index = 1; index < 20; index += 2) repo.removeFile(QString("file%1.txt").arg(index));
        repo.writeFile("new/folder/inside.txt", "x");
    }, "a burst of creations, changes and deletions");

    // Steady writes closer together than the interval keep postponing the callback, even when they go
    // on for longer than the interval.
    expectOneCallback([&] {
        for (int index = 0; index < 16; ++index) {
            repo.writeFile("steady.txt", QByteArray::number(index));
            std::this_thread::sleep_for(80ms);
        }
    }, "steady writes");
}

TEST_F(FSEventsMonitorTest, FollowsFoldersAsTheyComeAndGo) {
    startWatching();
    expectOneCallback([&] { ASSERT_TRUE(QDir(repo.path()).mkpath("a/b/c")); }, "new nested folders");
    expectOneCallback([&] { repo.writeFile("a/b/c/deep.txt", "x"); }, "a file in a new folder");
    expectOneCallback([&] { ASSERT_TRUE(QDir(repo.filePath("a")).removeRecursively()); }, "a removed folder");
    expectOneCallback([&] { ASSERT_TRUE(QDir(repo.path()).mkpath("a/b")); }, "a folder made again");
    expectOneCallback([&] { repo.writeFile("a/b/again.txt", "x"); }, "a file in the folder made again");
    expectOneCallback([&] { ASSERT_TRUE(QDir(repo.path()).rename("a", "z")); }, "a renamed folder");
    expectOneCallback([&] { repo.writeFile("z/b/renamed.txt", "x"); }, "a file in the renamed folder");
}

TEST_F(FSEventsMonitorTest, IgnoresGitInternalsAndBuildLitter) {
    for (const char* folder : {".git/objects/ab", ".git/logs/refs", "DerivedData", ".derivedData", ".build", "sub"})
        ASSERT_TRUE(QDir(repo.path()).mkpath(folder));
    startWatching();

    expectNoCallback([&] {
        repo.writeFile(".git/objects/ab/cdef0123", "object");
        repo.writeFile(".git/objects/cd/new-fan-out-folder", "object");
        repo.writeFile(".git/logs/HEAD", "reflog");
        repo.writeFile(".git/logs/refs/main", "reflog");
        repo.writeFile(".git/index.lock", "lock");
        repo.removeFile(".git/index.lock");
        repo.writeFile(".DS_Store", "view");
        repo.writeFile("sub/.DS_Store", "view");
        repo.writeFile("DerivedData/Build/x.o", "built");
        repo.writeFile(".derivedData/y.o", "built");
        repo.writeFile(".build/debug/z", "built");
    }, "ignored paths");
    expectOneCallback([&] { repo.writeFile(".git/index", "index"); }, "the index");
    expectOneCallback([&] { repo.writeFile(".git/HEAD", "ref: refs/heads/other\n"); }, "HEAD");
    expectOneCallback([&] { repo.writeFile(".git/refs/heads/other", "0000\n"); }, "a ref");
}

TEST_F(FSEventsMonitorTest, StopsCleanlyAndDropsAPendingCallback) {
    monitor.stop();  // never started
    monitor.stop();

    startWatching();
    repo.writeFile("pending.txt", "x");
    monitor.stop();
    monitor.stop();
    std::this_thread::sleep_for(quiet);
    EXPECT_EQ(calls(), 0);

    // Starting again replaces the watch.
    TempRepo other;
    monitor.start(other.path());
    expectNoCallback([&] { repo.writeFile("old-folder.txt", "x"); }, "a change in the folder no longer watched");
}

TEST_F(FSEventsMonitorTest, MayBeStoppedFromItsOwnCallback) {
    std::atomic<int> calls = 0;
    std::unique_ptr<FSEventsMonitor> owned;
    owned = std::make_unique<FSEventsMonitor>(debounce, [&] {
        ++calls;
        owned.reset();
    });
    owned->start(repo.path());
    EXPECT_TRUE(probeUntilCalled(repo, calls));
    repo.writeFile("after.txt", "x");
    std::this_thread::sleep_for(quiet);
    EXPECT_EQ(calls, 1);
}

// A refresh runs git in the watched folder; if that run rewrote .git/index, the watcher would see it and
// start the next refresh, for ever. Background reads must leave the folder alone.
TEST_F(FSEventsMonitorTest, BackgroundReadsDoNotWakeTheWatcher) {
    repo.commitFile("tracked.txt", "same\n", "first");
    std::this_thread::sleep_for(20ms);
    repo.writeFile("tracked.txt", "same\n");  // new timestamps, same content: git wants to refresh its index
    startWatching();

    const GitCLIExecutor git(GitCLIExecutor::resolveGitPath());
    expectNoCallback([&] { git.run({"status", "--porcelain=v2"}, repo.path(), {.isBackgroundRead = true}); },
                     "a background status");
    expectOneCallback([&] { git.run({"status", "--porcelain=v2"}, repo.path()); }, "a status that refreshes the index");
}
