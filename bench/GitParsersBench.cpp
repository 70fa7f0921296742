// Reading a large working copy's status and a large file's diff, next to git's own time for producing
// the same output: every refresh reads the status, every selected file its diff.
#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/GitParsers+Status.h"

#include "BenchGit.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// With -z each entry ends in a NUL byte and paths come unescaped. The raw-output benchmark and the
// parser benchmark share this list, so their times refer to the same text.
const QStringList kStatusArguments{"status", "--porcelain=v2", "--branch", "-z", "-uall"};
// Colour, external diff tools and text conversion are off, so git configuration cannot alter the
// text to parse. Three context lines keep the hunks apart: changed lines stand ten apart with nine
// unchanged lines between them, more than the 3 + 3 of context, which gives 3000 hunks.
const QStringList kDiffArguments{"diff", "--no-color", "--no-ext-diff", "--no-textconv", "-U3", "--", "big.txt"};

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(content);
}

// 3000 tracked files of which 1000 are changed, 500 untracked ones, and one file of 30000 lines with
// every tenth line changed. Made once per run.
const QTemporaryDir& repository() {
    // The lambda runs on the first call and later calls get the same folder. As a static object,
    // the temporary folder is removed when the program ends.
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        const QString path = made.path();
        runGit(path, {"init", "--quiet"});
        for (int index = 0; index < 3000; ++index) {
            // A hundred files share a folder, so file 250 becomes "dir2/file 250.txt" and the last
            // folder is dir29.
            QDir(path).mkpath(QStringLiteral("dir%1").arg(index / 100));
            writeFile(QStringLiteral("%1/dir%2/file %3.txt").arg(path).arg(index / 100).arg(index), "line\n");
        }
        QByteArray big;
        QByteArray bigChanged;
        for (int line = 0; line < 30000; ++line) {
            big += "line " + QByteArray::number(line) + " of the big file\n";
            bigChanged += "line " + QByteArray::number(line) + (line % 10 == 0 ? " changed\n" : " of the big file\n");
        }
        writeFile(path + "/big.txt", big);
        runGit(path, {"add", "-A"});
        // The commit has to come before the rewrites below, which then stay unstaged. Otherwise
        // the diff, which compares the working tree with the index, would be empty.
        runGit(path, {"commit", "--quiet", "-m", "base"});
        // Touches files 0, 3, up to 2997. With big.txt and the 500 new files, git has 1501 paths
        // to report.
        for (int index = 0; index < 3000; index += 3)
            writeFile(QStringLiteral("%1/dir%2/file %3.txt").arg(path).arg(index / 100).arg(index), "changed\n");
        for (int index = 0; index < 500; ++index) writeFile(QStringLiteral("%1/new %2.txt").arg(path).arg(index), "x\n");
        writeFile(path + "/big.txt", bigChanged);
        return made;
    }();
    return folder;
}

void BM_GitStatusOutput(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runGit(repository().path(), kStatusArguments));
}
BENCHMARK_REPORTING_ERRORS(BM_GitStatusOutput)->Unit(benchmark::kMillisecond);

void BM_ParseStatusPorcelainV2(benchmark::State& state) {
    // Git runs once, ahead of the loop, so only parsing is timed.
    const QString output = QString::fromUtf8(runGit(repository().path(), kStatusArguments));
    for (auto _ : state) benchmark::DoNotOptimize(GitParsers::parseStatusPorcelainV2(output));
    state.counters["files"] = double(GitParsers::parseStatusPorcelainV2(output).files.size());
}
BENCHMARK_REPORTING_ERRORS(BM_ParseStatusPorcelainV2)->Unit(benchmark::kMillisecond);

void BM_GitDiffOutput(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runGit(repository().path(), kDiffArguments));
}
BENCHMARK_REPORTING_ERRORS(BM_GitDiffOutput)->Unit(benchmark::kMillisecond);

void BM_ParseUnifiedDiff(benchmark::State& state) {
    const QByteArray output = runGit(repository().path(), kDiffArguments);
    for (auto _ : state) benchmark::DoNotOptimize(GitParsers::parseUnifiedDiff(output, false));
    state.counters["hunks"] = double(GitParsers::parseUnifiedDiff(output, false).size());
}
BENCHMARK_REPORTING_ERRORS(BM_ParseUnifiedDiff)->Unit(benchmark::kMillisecond);

}  // namespace
