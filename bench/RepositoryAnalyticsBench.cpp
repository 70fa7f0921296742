// The analytics' hot path: git prints the latest commits with their line statistics (`git log --numstat`),
// and we aggregate that output into contributors, time buckets and weeks. Both are measured on the same
// generated repository: `BM_GitLogNumstat` is git's own time to print the log, `BM_AggregateAnalytics` our
// aggregation of its output, with our share of git's time as the counter "percent_of_git" (goal under 10).
//
// The repository (100,000 commits by 60 authors over four years, each changing one to three of 400 files,
// some binary) is made once with `git fast-import` and kept under /tmp, keyed by a version, so reruns start
// at once. Bump the version when the generator changes.
#include "BenchGit.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RepositoryAnalytics.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <random>

namespace {

constexpr int commitCount = 100000;
const QString repositoryPath = QDir::tempPath() + "/kelvo-analytics-bench-v1";

QStringList logArguments() {
    return {"log", "--no-color", "--no-show-signature", "--encoding=UTF-8", "-n", QString::number(commitCount),
            RepositoryAnalytics::logFormatArgument(), "--numstat"};
}

// The fast-import stream of the whole history: every commit edits a few files with small blobs.
QByteArray importStream() {
    std::mt19937 random(7);
    QByteArray stream;
    stream.reserve(64 * 1024 * 1024);
    qint64 time = 1'600'000'000;
    for (int commit = 1; commit <= commitCount; ++commit) {
        time += 300 + qint64(random() % 2400);
        const int author = int(random() % 60);
        const QByteArray who = "Author " + QByteArray::number(author) + " <author" + QByteArray::number(author) +
                               (author % 3 ? "@kelvo.test>" : "@KELVO.test>");
        stream += "commit refs/heads/main\nauthor " + who + ' ' + QByteArray::number(time) + " +0100\ncommitter " + who +
                  ' ' + QByteArray::number(time) + " +0100\n";
        const QByteArray message = "Change " + QByteArray::number(commit);
        stream += "data " + QByteArray::number(message.size()) + '\n' + message + '\n';
        const int files = 1 + int(random() % 3);
        for (int file = 0; file < files; ++file) {
            const int index = int(random() % 400);
            QByteArray content;
            if (index % 50 == 0) {
                content = QByteArray("\x00\x01binary", 8) + QByteArray::number(commit);
            } else {
                for (int line = 0; line < 3 + int(random() % 20); ++line)
                    content += "line " + QByteArray::number(line) + " of " + QByteArray::number(commit) + '\n';
            }
            stream += "M 100644 inline src/dir" + QByteArray::number(index % 20) + "/file" + QByteArray::number(index) +
                      (index % 4 ? ".swift" : ".md") + "\ndata " + QByteArray::number(content.size()) + '\n' + content + '\n';
        }
    }
    return stream;
}

bool ensureRepository() {
    if (QFile::exists(repositoryPath + "/.git/refs/heads/main")) return true;
    QDir(repositoryPath).removeRecursively();
    QDir().mkpath(repositoryPath);
    runGit(repositoryPath, {"init", "-q", "-b", "main"});
    QProcess import;
    import.setWorkingDirectory(repositoryPath);
    import.start("git", {"fast-import", "--quiet"});
    import.write(importStream());
    import.closeWriteChannel();
    import.waitForFinished(-1);
    runGit(repositoryPath, {"reset", "-q", "--hard", "main"});
    return import.exitCode() == 0;
}

QByteArray gitLog(double* seconds) {
    QElapsedTimer timer;
    timer.start();
    const QByteArray output = runGit(repositoryPath, logArguments());
    if (seconds) *seconds = timer.nsecsElapsed() / 1e9;
    return output;
}

void BM_GitLogNumstat(benchmark::State& state) {
    if (!ensureRepository()) return state.SkipWithError("git fast-import failed");
    for (auto _ : state) benchmark::DoNotOptimize(gitLog(nullptr).size());
}
BENCHMARK_REPORTING_ERRORS(BM_GitLogNumstat)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AggregateAnalytics(benchmark::State& state) {
    if (!ensureRepository()) return state.SkipWithError("git fast-import failed");
    double gitSeconds = 0;
    const QString log = GitOutputText::decoded(gitLog(&gitSeconds));
    const QString files = QString::fromUtf8(runGit(repositoryPath, {"ls-files"}));
    const QString objects = QString::fromUtf8(runGit(repositoryPath, {"count-objects", "-vH"}));
    double ourSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const RepoAnalyticsSnapshot snapshot = RepositoryAnalytics::aggregate(log, files, objects);
        ourSeconds += timer.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(snapshot.totalCommits);
    }
    state.counters["percent_of_git"] = 100.0 * (ourSeconds / double(state.iterations())) / gitSeconds;
    state.counters["git_ms"] = gitSeconds * 1000;
}
BENCHMARK_REPORTING_ERRORS(BM_AggregateAnalytics)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
