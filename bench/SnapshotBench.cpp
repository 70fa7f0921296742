// The full snapshot of a large repository (50,000 files, over 100,000 commits), which every refresh of the
// active repository loads, next to git's own time for each of its reads run alone: as many as a snapshot
// makes, counted from a recorded one (the repository has no submodules, so it is not asked for them). The
// reads of a refresh run at once, so the snapshot should cost little more than the slowest of them: the
// "ratio" counter of BM_FullSnapshot is its median time over the median time of the slowest read run alone
// in between.
// At the end, the diff of one changed file of the same working copy (BM_WorkingCopyFileDiff).
//
// The repository is made once with `git fast-import` and kept in /tmp (delete the folder to make it anew).
// The reads are not written out here a second time: a first snapshot runs through a recording stand-in
// for git that notes each run's arguments and environment, and exactly those runs are replayed alone.
#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/GitRunPool.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kRepositoryFolder = QStringLiteral("/tmp/kelvo-bench-snapshot-v3");
constexpr int kFileCount = 50000;
constexpr int kMainlineCommits = 100000;
constexpr int kHistoryLimit = 250;  // the store's default history length

GitCLIExecutor systemGit() { return GitCLIExecutor(GitCLIExecutor::resolveGitPath()); }

GitCLIResult git(const QString& folder, const QStringList& arguments, const GitRunOptions& options = {}) {
    return systemGit().run(QStringList{"-c", "user.name=Bench", "-c", "user.email=bench@kelvo.test"} + arguments,
                           folder, options);
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray filePath(int index) {
    // 250 modules of 4 parts of 50 files.
    return QStringLiteral("src/module%1/part%2/file%3.txt")
        .arg(index / 200, 3, 10, QChar('0'))
        .arg(index / 50 % 4)
        .arg(index, 5, 10, QChar('0'))
        .toUtf8();
}

QByteArray fileContent(int index, int version) {
    QByteArray content = "file " + QByteArray::number(index) + ", version " + QByteArray::number(version) + "\n";
    for (int line = 0; line < 6; ++line)
        content += "a line of text that stays the same " + QByteArray::number(line) + "\n";
    return content;
}

void appendData(QByteArray& stream, const QByteArray& data) {
    stream += "data " + QByteArray::number(data.size()) + "\n" + data + "\n";
}

void appendCommit(QByteArray& stream, const QByteArray& branch, int mark, int time, const QByteArray& message,
                  int from, int merge, const QList<std::pair<int, int>>& changes) {
    stream += "commit " + branch + "\nmark :" + QByteArray::number(mark) + "\n";
    stream += "committer Bench <bench@kelvo.test> " + QByteArray::number(1500000000 + time * 60) + " +0000\n";
    appendData(stream, message);
    if (from > 0) stream += "from :" + QByteArray::number(from) + "\n";
    if (merge > 0) stream += "merge :" + QByteArray::number(merge) + "\n";
    for (const auto& [file, version] : changes) {
        stream += "M 100644 inline " + filePath(file) + "\n";
        appendData(stream, fileContent(file, version));
    }
    stream += "\n";
}

// A main line of 100,000 commits that each change one file, a topic branch of five commits merged back
// every thousand commits, a tag every two thousand, remote-tracking branches and an origin remote; then a
// working copy with staged, unstaged and untracked changes and a stash.
void generateRepository(const QString& folder) {
    git(QDir::rootPath(), {"init", "--quiet", "-b", "main", folder});
    QByteArray stream;
    QList<std::pair<int, int>> everyFile;
    for (int file = 0; file < kFileCount; ++file) everyFile.append({file, 0});
    appendCommit(stream, "refs/heads/main", 1, 1, "Initial import", 0, 0, everyFile);
    constexpr int topicMarkBase = 1000000;
    int time = 1;
    for (int commit = 2; commit <= kMainlineCommits; ++commit) {
        int merge = 0;
        if (commit % 1000 == 0) {
            const int topic = commit / 1000;
            const QByteArray branch = "refs/heads/topic-" + QByteArray::number(topic);
            for (int step = 0; step < 5; ++step) {
                const int mark = topicMarkBase + topic * 10 + step;
                appendCommit(stream, branch, mark, ++time,
                             "Topic " + QByteArray::number(topic) + " step " + QByteArray::number(step),
                             step == 0 ? commit - 20 : 0, 0, {{(topic * 131 + step) % kFileCount, commit + step}});
            }
            merge = topicMarkBase + topic * 10 + 4;
        }
        appendCommit(stream, "refs/heads/main", commit, ++time,
                     (merge ? "Merge topic " : "Change ") + QByteArray::number(commit), 0, merge,
                     {{commit * 7919 % kFileCount, commit}});
        if (commit % 2000 == 0)
            stream += "reset refs/tags/release-" + QByteArray::number(commit / 2000) + "\nfrom :" +
                      QByteArray::number(commit) + "\n\n";
    }
    stream += "reset refs/remotes/origin/main\nfrom :" + QByteArray::number(kMainlineCommits - 40) + "\n\n";
    for (int topic = 90; topic < 100; ++topic)
        stream += "reset refs/remotes/origin/topic-" + QByteArray::number(topic) + "\nfrom :" +
                  QByteArray::number(topicMarkBase + topic * 10 + 4) + "\n\n";
    GitRunOptions importOptions;
    importOptions.standardInput = stream;
    // fast-import frees and reallocates large buffers for every commit; with glibc's default trimming each
    // round trip returns the memory to the system and asks for it again, which costs minutes on a virtual
    // machine. Keeping the heap's top makes the import take seconds.
    importOptions.extraEnvironment = {{"MALLOC_TRIM_THRESHOLD_", "268435456"}, {"MALLOC_TOP_PAD_", "67108864"}};
    git(folder, {"fast-import", "--quiet"}, importOptions);

    git(folder, {"reset", "--hard", "--quiet"});
    git(folder, {"remote", "add", "origin", "https://example.invalid/bench/large.git"});
    git(folder, {"branch", "--quiet", "--set-upstream-to=origin/main", "main"});
    for (int file = 0; file < 5; ++file) writeFile(folder + "/" + filePath(file * 997), "set aside\n");
    git(folder, {"stash", "push", "--quiet", "-m", "set aside"});
    // A hundred changed files, thirty of them staged and then changed again.
    QStringList staged;
    for (int file = 0; file < 100; ++file) {
        writeFile(folder + "/" + filePath(file * 491), fileContent(file * 491, -1) + "an added line\n");
        if (file < 30) staged.append(QString::fromUtf8(filePath(file * 491)));
    }
    git(folder, QStringList{"add", "--"} + staged);
    for (const QString& path : staged)
        writeFile(folder + "/" + path, fileContent(0, -2) + "an added line\nand one more\n");
    for (int file = 0; file < 20; ++file)
        writeFile(QStringLiteral("%1/notes/new note %2.txt").arg(folder).arg(file), "draft\n");
    // Files written in the same second as the index are "racily clean" and would be read again by every
    // status; one status a little later records them as clean for good.
    QThread::sleep(2);
    git(folder, {"status", "--porcelain"});
}

const QString& repository() {
    static const QString folder = [] {
        if (!QFileInfo::exists(kRepositoryFolder + "/.git/kelvo-bench-complete")) {
            const QString partial = kRepositoryFolder + ".partial";
            QDir(partial).removeRecursively();
            QDir(kRepositoryFolder).removeRecursively();
            generateRepository(partial);
            writeFile(partial + "/.git/kelvo-bench-complete", "");
            if (!QDir().rename(partial, kRepositoryFolder))
                throw std::runtime_error("cannot move the repository in place");
            // A move keeps every file's stat data, so the index still finds the working tree clean.
        }
        return kRepositoryFolder;
    }();
    return folder;
}

// One git run as the snapshot makes it.
struct RecordedRun {
    QStringList arguments;
    GitRunOptions options;
};

// Runs one snapshot through a stand-in for git that writes each run's arguments (NUL-separated) and the
// variables that shape it to a file of its own, then hands over to git.
const QList<RecordedRun>& snapshotRuns() {
    static const QList<RecordedRun> runs = [] {
        const QString recorder = QStringLiteral("/tmp/kelvo-bench-snapshot-recorder");
        QDir(recorder).removeRecursively();
        QDir().mkpath(recorder + "/runs");
        writeFile(recorder + "/git",
                  "#!/bin/sh\n"
                  "record=$(mktemp \"" + recorder.toUtf8() + "/runs/run.XXXXXX\")\n"
                  "printf '%s\\0%s\\0%s\\0%s\\0%s\\0%s\\0' \"$GIT_OPTIONAL_LOCKS\" \"$GIT_CONFIG_COUNT\" "
                  "\"$GIT_CONFIG_KEY_0\" \"$GIT_CONFIG_VALUE_0\" \"$GIT_CONFIG_KEY_1\" \"$GIT_CONFIG_VALUE_1\" > \"$record\"\n"
                  "for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done >> \"$record\"\n"
                  "exec " + GitCLIExecutor::resolveGitPath().toUtf8() + " \"$@\"\n");
        QFile::setPermissions(recorder + "/git", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RepositoryActor(repository(), GitCLIExecutor(recorder + "/git")).loadFullSnapshot(kHistoryLimit);

        QList<RecordedRun> recorded;
        for (const QFileInfo& entry : QDir(recorder + "/runs").entryInfoList(QDir::Files)) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly)) continue;
            QList<QByteArray> fields = file.readAll().split('\0');
            if (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
            if (fields.size() < 7) continue;
            RecordedRun run;
            run.options.isBackgroundRead = fields[0] == "0";
            run.options.allowNonZeroExit = true;
            if (!fields[1].isEmpty()) run.options.extraEnvironment.insert("GIT_CONFIG_COUNT", QString::fromUtf8(fields[1]));
            for (int key = 0; key < fields[1].toInt() && key < 2; ++key) {
                const QString number = QString::number(key);
                run.options.extraEnvironment.insert("GIT_CONFIG_KEY_" + number, QString::fromUtf8(fields[2 + 2 * key]));
                run.options.extraEnvironment.insert("GIT_CONFIG_VALUE_" + number, QString::fromUtf8(fields[3 + 2 * key]));
            }
            for (const QByteArray& argument : fields.mid(6)) run.arguments.append(QString::fromUtf8(argument));
            recorded.append(run);
        }
        std::sort(recorded.begin(), recorded.end(), [](const RecordedRun& a, const RecordedRun& b) {
            return a.arguments.join(' ') < b.arguments.join(' ');
        });
        if (recorded.isEmpty()) throw std::runtime_error("the recorded snapshot ran no git");
        return recorded;
    }();
    return runs;
}

QString shortLabel(const QStringList& arguments) {
    QString label = arguments.join(' ');
    return label.size() > 60 ? label.left(60) + "..." : label;
}

double runAloneMilliseconds(const RecordedRun& run) {
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(systemGit().run(run.arguments, repository(), run.options));
    return double(clock.nsecsElapsed()) / 1e6;
}

// The runs started together and awaited, with nothing parsed: what git's processes cost one another
// when they run at once, which is the floor under the snapshot.
double runAllAtOnceMilliseconds() {
    QElapsedTimer clock;
    clock.start();
    QList<QFuture<GitCLIResult>> runs;
    for (const RecordedRun& run : snapshotRuns())
        runs.append(GitRunPool::start([run] { return systemGit().run(run.arguments, repository(), run.options); }));
    for (QFuture<GitCLIResult>& run : runs) run.waitForFinished();
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// What a counter calls a read: git's command and what it reads ("diff --cached", "for-each-ref refs/tags"),
// without options, formats or numbers.
QString readName(const QStringList& arguments) {
    QStringList words;
    for (const QString& argument : arguments) {
        if (argument == u"--") break;
        const bool isWord = !argument.isEmpty() && !argument.startsWith(u'-') && !argument.contains(u'=') &&
                            !argument.contains(u'%') && !argument.front().isDigit();
        if ((words.isEmpty() && isWord) || argument.startsWith(u"refs/") || argument == u"--cached") words << argument;
    }
    return words.join(u' ');
}

// Each of the snapshot's reads alone, as the snapshot runs it, one after another in each iteration: however
// many reads a snapshot makes, each has a counter of its median time, named after the read; `reads` counts
// them.
void BM_SnapshotReadAlone(benchmark::State& state) {
    const QList<RecordedRun>& runs = snapshotRuns();
    QList<QList<double>> times(runs.size());
    for (auto _ : state)
        for (qsizetype index = 0; index < runs.size(); ++index) times[index].append(runAloneMilliseconds(runs[index]));
    QHash<QString, int> named;
    for (qsizetype index = 0; index < runs.size(); ++index) {
        QString name = readName(runs[index].arguments);
        if (const int earlier = named[name]++; earlier > 0) name += u'#' + QString::number(earlier + 1);
        state.counters[(name + QStringLiteral("_ms")).toStdString()] = median(times[index]);
    }
    state.counters["reads"] = double(runs.size());
}
BENCHMARK_REPORTING_ERRORS(BM_SnapshotReadAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The whole snapshot: its reads at once, parsing, the count merge, the graph of 250 commits and the
// operation and bisect probes. The slowest read is found first; then every snapshot is paired with one run
// of that read alone and one of the bare runs at once, outside the timing, so all three see the same
// load on the machine.
void BM_FullSnapshot(benchmark::State& state) {
    const RepositoryActor actor(repository(), systemGit());
    const RecordedRun* slowest = nullptr;
    double slowestMedian = 0;
    for (const RecordedRun& run : snapshotRuns()) {
        QList<double> times;
        for (int sample = 0; sample < 3; ++sample) times.append(runAloneMilliseconds(run));
        if (median(times) > slowestMedian) {
            slowestMedian = median(times);
            slowest = &run;
        }
    }
    QList<double> snapshotTimes;
    QList<double> slowestTimes;
    QList<double> allAtOnceTimes;
    RepositorySnapshot snapshot;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        snapshot = actor.loadFullSnapshot(kHistoryLimit);
        snapshotTimes.append(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        slowestTimes.append(runAloneMilliseconds(*slowest));
        allAtOnceTimes.append(runAllAtOnceMilliseconds());
        state.ResumeTiming();
    }
    state.SetLabel(("slowest read: " + shortLabel(slowest->arguments)).toStdString());
    state.counters["snapshot_median_ms"] = median(snapshotTimes);
    state.counters["slowest_alone_median_ms"] = median(slowestTimes);
    state.counters["ratio"] = median(snapshotTimes) / median(slowestTimes);
    state.counters["all_at_once_median_ms"] = median(allAtOnceTimes);
    state.counters["ratio_to_all_at_once"] = median(snapshotTimes) / median(allAtOnceTimes);
    // What one snapshot holds, to show it read the whole repository.
    state.counters["files"] = double(snapshot.workingCopyFiles.size());
    state.counters["commits"] = double(snapshot.commits.size());
    state.counters["branches"] = double(snapshot.branches.size());
    state.counters["tags"] = double(snapshot.tags.size());
}
BENCHMARK_REPORTING_ERRORS(BM_FullSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

// Selecting one changed file of the working copy loads its diff. Git prints the change from HEAD of one
// path slowly in this tree (`git diff HEAD -- <path>` walks HEAD's tree beside the whole index: seconds
// for a file of the first folder), but the path's diffs against the index at once. The load should cost
// what those two diffs cost started together: "ratio" is our median over theirs, and "head_diff_ms" is
// git's own HEAD diff of the file, for comparison. Case 0 is a file staged and then changed again, the
// first file of the first folder; case 1 a file changed and not staged.
void BM_WorkingCopyFileDiff(benchmark::State& state) {
    const bool partlyStaged = state.range(0) == 0;
    const QString path = QString::fromUtf8(filePath(partlyStaged ? 0 : 30 * 491));
    const FileChange file{.path = path, .status = FileStatus::modified, .isStaged = partlyStaged};
    const RepositoryActor actor(repository(), systemGit());
    const QStringList options = unifiedDiffOptions(3);
    const QStringList pathspec{"--", literalPathspec(path)};
    const auto indexDiffsAtOnce = [&] {
        QElapsedTimer clock;
        clock.start();
        QList<QFuture<GitCLIResult>> runs;
        for (const QStringList& arguments :
             {QStringList{"diff"} + options + pathspec, QStringList{"diff", "--cached"} + options + pathspec})
            runs.append(GitRunPool::start([arguments] { return systemGit().run(arguments, repository()); }));
        for (QFuture<GitCLIResult>& run : runs) run.waitForFinished();
        return double(clock.nsecsElapsed()) / 1e6;
    };
    QList<double> ourTimes;
    QList<double> gitTimes;
    qsizetype hunks = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        hunks = actor.loadWorkingCopyDiff(file, false, 3).size();
        ourTimes.append(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        gitTimes.append(indexDiffsAtOnce());
        state.ResumeTiming();
    }
    QElapsedTimer clock;
    clock.start();
    systemGit().run(QStringList{"diff"} + options + QStringList{"HEAD"} + pathspec, repository());
    state.counters["head_diff_ms"] = double(clock.nsecsElapsed()) / 1e6;
    state.SetLabel(path.toStdString() + (partlyStaged ? " (staged, then changed)" : " (changed)"));
    state.counters["ours_median_ms"] = median(ourTimes);
    state.counters["index_diffs_median_ms"] = median(gitTimes);
    state.counters["ratio"] = median(ourTimes) / median(gitTimes);
    state.counters["hunks"] = double(hunks);
}
BENCHMARK_REPORTING_ERRORS(BM_WorkingCopyFileDiff)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

}  // namespace
