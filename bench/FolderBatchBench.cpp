// A library folder of 50 repositories, each fetching from its own local bare remote: the store's folder
// fetch (one repository after another: the remote list, then `git fetch --all --prune`) against exactly
// those git commands started one after another by a bare posix_spawn spawner, timed in the same iteration.
// The "ratio" counter is the batch's time over the spawner's; the goal is at most 1.1.
//
// The repositories are made once and kept in /tmp (delete the folder to make them anew).
#include "BenchWorkspace.h"
#include "BenchGit.h"
#include "Core/State/WorkspaceStore.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

const QString kFolder = QStringLiteral("/tmp/kelvo-bench-folder-batch-v1");
constexpr int kRepositoryCount = 50;

QString repositoryPath(int index) { return kFolder + QStringLiteral("/repo%1").arg(index, 2, 10, QChar('0')); }
QString remotePath(int index) { return kFolder + QStringLiteral("/remote%1.git").arg(index, 2, 10, QChar('0')); }

void ensureRepositories() {
    if (QDir(kFolder).exists()) return;
    QDir().mkpath(kFolder);
    for (int index = 0; index < kRepositoryCount; ++index) {
        runGit(kFolder, {"init", "--quiet", "--bare", remotePath(index)});
        runGit(kFolder, {"init", "--quiet", "--initial-branch=main", repositoryPath(index)});
        runGit(repositoryPath(index), {"commit", "--quiet", "--allow-empty", "-m", "first"});
        runGit(repositoryPath(index), {"remote", "add", "origin", remotePath(index)});
        runGit(repositoryPath(index), {"push", "--quiet", "-u", "origin", "main"});
    }
}

// Starts git with `arguments` in `folder`, output to /dev/null, and waits for it: the least any runner can do.
void spawnAndWait(const QString& folder, const std::vector<const char*>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray directory = folder.toLocal8Bit();
    posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>("git")};
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "git", &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

double spawnedSeconds() {
    QElapsedTimer timer;
    timer.start();
    for (int index = 0; index < kRepositoryCount; ++index) {
        spawnAndWait(repositoryPath(index), {"remote", "-v"});
        spawnAndWait(repositoryPath(index), {"fetch", "--all", "--prune", "--progress"});
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// Lets the library summaries that a batch starts at its end finish, so they do not run into the next one.
void waitForQuietLibrary(WorkspaceStore& store) {
    int changes = 0;
    const auto connection = QObject::connect(&store, &WorkspaceStore::repositoriesChanged, [&changes] { ++changes; });
    int seen = -1;
    while (seen != changes) {
        seen = changes;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 400) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    QObject::disconnect(connection);
}

void BM_FolderFetchSpawnedAlone(benchmark::State& state) {
    ensureRepositories();
    for (auto _ : state) benchmark::DoNotOptimize(spawnedSeconds());
}
BENCHMARK_REPORTING_ERRORS(BM_FolderFetchSpawnedAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FolderFetchBatch(benchmark::State& state) {
    ensureRepositories();
    forgetSavedWorkspace();
    WorkspaceStore store;
    const LogicalFolder folder{.name = QStringLiteral("Bench")};
    QList<RepositoryItem> repositories;
    for (int index = 0; index < kRepositoryCount; ++index) {
        repositories.append(RepositoryItem{.name = QStringLiteral("repo%1").arg(index),
                                           .localPath = repositoryPath(index),
                                           .logicalFolderID = folder.id});
    }
    store.setLogicalFolders({folder});
    store.setRepositories(repositories);
    double batchTotal = 0;
    double spawnedTotal = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        store.batchFetchFolder(folder);
        while (store.isRunningFolderBatch()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        batchTotal += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        waitForQuietLibrary(store);
        spawnedTotal += spawnedSeconds();
        state.ResumeTiming();
    }
    if (store.lastFolderBatchResults().size() != kRepositoryCount)
        state.SkipWithError("the batch did not fetch every repository");
    state.counters["ratio"] = spawnedTotal > 0 ? batchTotal / spawnedTotal : 0;
    state.counters["spawned_ms"] = spawnedTotal * 1000 / double(state.iterations());
}
BENCHMARK_REPORTING_ERRORS(BM_FolderFetchBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
