// The history view's hot path: git prints a large history with the commit-log format, and we decode, parse
// and lay out the graph of that output. Both are measured in one run on the same generated repository, and
// our share of git's own time is reported as the counter "percent_of_git" (parse and layout; the goal is
// under 10), and "with_decode_percent_of_git" adds the UTF-8 decoding of git's bytes, which the command
// runner does for every caller. Page faults of each half are counted too: where first touches of memory are
// expensive (some virtual machines), the two large buffers, the decoded text and the result list (about 300
// bytes per commit record), would be most of the time; both are backed by huge pages where the kernel has
// them, so they fault a few hundred times rather than twenty thousand, and are faulted in with one call
// where it has none (LargeBuffer.h).
//
// Each benchmark runs on two histories (HistoryStreams.h): argument 0 is 120,000 commits with up to 16 topics
// open at once, argument 1 is 85,000 commits of a large project, hundreds of lanes wide. Each repository (with
// a commit-graph file as `git gc` writes it) is made once with `git fast-import` and kept under /tmp, keyed by
// a version, so reruns start at once.
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitParsers+Lanes.h"
#include "Core/GitEngine/GitParsers+Log.h"
#include "HistoryBenchRepository.h"
#include "HistoryStreams.h"
#include "BenchGit.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One generated history: where it is kept, how it is made, and what its runs leave for the next benchmark.
struct BenchHistory {
    QString repositoryPath;
    QByteArray (*stream)();
    qsizetype commitCount;
    QByteArray logOutput{};         // the output of the log run, shared with the parse benchmarks
    double gitSecondsPerRun = 0;   // git's mean time per log run
    std::optional<bool> made{};    // whether the repository is there, once asked
};

BenchHistory& topicHistory() {
    static BenchHistory history{QDir::tempPath() + "/kelvo-history-bench-v1.git", HistoryStreams::topics, 120000};
    return history;
}

BenchHistory& wideHistory() {
    static BenchHistory history{QDir::tempPath() + "/kelvo-wide-history-bench-v1.git", HistoryStreams::wideProject, 85000};
    return history;
}

// Argument 0 of each benchmark: the topic history; 1: the wide history of a large project.
BenchHistory& history(const benchmark::State& state) { return state.range(0) == 0 ? topicHistory() : wideHistory(); }

// Runs git without a shell; standard input from `inputFile` (or /dev/null), standard output into `output`
// (or /dev/null), git's resource use into `usage`. Returns the exit status, -1 when git cannot start.
int runGit(const std::vector<std::string>& arguments, const char* inputFile = "/dev/null",
           QByteArray* output = nullptr, rusage* usage = nullptr) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("git"));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (output && pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile, O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "git", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(pipeEnds[1]);
        if (spawned == 0) {
            output->truncate(0);  // keeps the capacity of the previous run: only git's work is timed
            char buffer[1 << 16];
            ssize_t count = 0;
            while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output->append(buffer, count);
        }
        close(pipeEnds[0]);
    }
    if (spawned != 0) return -1;
    int status = 0;
    rusage childUsage{};
    wait4(child, &status, 0, usage ? usage : &childUsage);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the repository unless a complete one is cached; returns false when git fails.
bool ensureRepository(const BenchHistory& history) {
    const QString& repositoryPath = history.repositoryPath;
    const QString marker = repositoryPath + "/kelvo-bench-complete";
    if (QFile::exists(marker)) return true;
    const QString building = repositoryPath + ".building";
    QDir(building).removeRecursively();
    QDir(repositoryPath).removeRecursively();
    const std::string path = building.toStdString();
    const QString streamFile = building + "-stream";
    {
        QFile file(streamFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(history.stream()) < 0) return false;
    }
    const bool built = runGit({"init", "--quiet", "--bare", "--initial-branch=main", path}) == 0 &&
                       runGit({"-C", path, "fast-import", "--quiet"}, streamFile.toStdString().c_str()) == 0 &&
                       runGit({"-C", path, "symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/main"}) == 0 &&
                       runGit({"-C", path, "commit-graph", "write", "--reachable"}) == 0;
    QFile::remove(streamFile);
    if (!built || !QDir().rename(building, repositoryPath)) return false;
    QFile file(marker);
    return file.open(QIODevice::WriteOnly);
}

// The exact run a history load makes, with a limit above the history's size.
std::vector<std::string> historyLogArguments(const BenchHistory& history) {
    const std::string format = "--format=%H\x1f%P\x1f%an\x1f%ae\x1f%aI\x1f%D\x1f%s\x1f%b\x1f%G?\x1f%GS\x1e";
    return {"-C", history.repositoryPath.toStdString(), "log", "--no-color", "--no-show-signature", "--decorate=full",
            "--encoding=UTF-8", "--exclude=refs/stash", "--all", "--topo-order", "-n", "1000000", format};
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long ownMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Makes the history's repository once per run; false (and the benchmark skipped) when git fails.
bool ensureMade(BenchHistory& history) {
    // Pin git's behaviour to its defaults, whatever the machine's configuration says.
    ignoreOutsideGitSettings();
    if (!history.made) history.made = ensureRepository(history);
    return *history.made;
}

BenchHistory* prepare(benchmark::State& state) {
    BenchHistory& bench = history(state);
    if (ensureMade(bench)) return &bench;
    state.SkipWithError("cannot build the benchmark repository with git fast-import");
    return nullptr;
}

// The log output of the history, from the log benchmark when it ran first; false when git fails.
bool ensureLogOutput(BenchHistory& bench, benchmark::State& state) {
    if (bench.logOutput.isEmpty() && runGit(historyLogArguments(bench), "/dev/null", &bench.logOutput) != 0) {
        state.SkipWithError("git log failed");
        return false;
    }
    return true;
}

void BM_GitLogHistory(benchmark::State& state) {
    BenchHistory* bench = prepare(state);
    if (!bench) return;
    const auto arguments = historyLogArguments(*bench);
    double total = 0;
    double cpuSeconds = 0;
    long faults = 0;
    for (auto _ : state) {
        rusage usage{};
        const auto start = std::chrono::steady_clock::now();
        if (runGit(arguments, "/dev/null", &bench->logOutput, &usage) != 0) {
            state.SkipWithError("git log failed");
            return;
        }
        total += secondsSince(start);
        cpuSeconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        faults += usage.ru_minflt;
    }
    bench->gitSecondsPerRun = total / double(state.iterations());
    state.counters["git_cpu_ms"] = 1000 * cpuSeconds / double(state.iterations());
    state.counters["page_faults"] = double(faults) / double(state.iterations());
    state.counters["output_MB"] = double(bench->logOutput.size()) / 1e6;
    state.counters["commits"] = double(bench->logOutput.count('\x1e'));
}
BENCHMARK_REPORTING_ERRORS(BM_GitLogHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ParseAndLayoutHistory(benchmark::State& state) {
    BenchHistory* bench = prepare(state);
    if (!bench || !ensureLogOutput(*bench, state)) return;
    const QByteArray& output = bench->logOutput;
    double decoding = 0;
    double parsing = 0;
    long decodeFaults = 0;
    long faults = 0;
    qsizetype commitCount = 0;
    for (auto _ : state) {
        const long faultsBefore = ownMinorFaults();
        const auto start = std::chrono::steady_clock::now();
        QString text = GitOutputText::decoded(output);
        const auto decoded = std::chrono::steady_clock::now();
        const long faultsDecoded = ownMinorFaults();
        const QList<Commit> commits = GitParsers::parseCommitLog(text);
        parsing += secondsSince(decoded);
        decoding += std::chrono::duration<double>(decoded - start).count();
        decodeFaults += faultsDecoded - faultsBefore;
        faults += ownMinorFaults() - faultsDecoded;
        commitCount = commits.size();
        benchmark::DoNotOptimize(commits.constData());
    }
    if (commitCount < bench->commitCount) state.SkipWithError("the parser read fewer commits than git printed");
    const double iterations = double(state.iterations());
    state.counters["commits"] = double(commitCount);
    state.counters["decode_ms"] = 1000 * decoding / iterations;
    state.counters["parse_layout_ms"] = 1000 * parsing / iterations;
    state.counters["decode_page_faults"] = double(decodeFaults) / iterations;
    state.counters["page_faults"] = double(faults) / iterations;
    if (bench->gitSecondsPerRun > 0) {
        state.counters["percent_of_git"] = 100 * parsing / iterations / bench->gitSecondsPerRun;
        state.counters["with_decode_percent_of_git"] = 100 * (decoding + parsing) / iterations / bench->gitSecondsPerRun;
    }
}
BENCHMARK_REPORTING_ERRORS(BM_ParseAndLayoutHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

// The two halves of our work on their own: decoding git's bytes, and the lane layout of parsed commits.
void BM_DecodeHistoryOutput(benchmark::State& state) {
    BenchHistory* bench = prepare(state);
    if (!bench || !ensureLogOutput(*bench, state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(GitOutputText::decoded(bench->logOutput).constData());
}
BENCHMARK_REPORTING_ERRORS(BM_DecodeHistoryOutput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LayOutHistoryLanes(benchmark::State& state) {
    BenchHistory* bench = prepare(state);
    if (!bench || !ensureLogOutput(*bench, state)) return;
    const QList<Commit> parsed = GitParsers::parseCommitLog(GitOutputText::decoded(bench->logOutput));
    for (auto _ : state) {
        state.PauseTiming();
        QList<Commit> commits = parsed;
        commits.detach();
        state.ResumeTiming();
        benchmark::DoNotOptimize(GitParsers::computeDAGLanes(std::move(commits)).constData());
    }
    int widest = 0;
    for (const Commit& commit : parsed) widest = std::max(widest, commit.graph.maxLane);
    state.counters["widest_lane"] = widest;
}
BENCHMARK_REPORTING_ERRORS(BM_LayOutHistoryLanes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a loaded history keeps per commit: the heap its parsed list holds, over its commits, and the part of
// it that is each commit's own text (hash, subject, body and signer, in UTF-16). Names and e-mail addresses
// are counted with the rest: the commits share one copy of each. "beyond_text_bytes_per_commit" is the
// price of the records themselves (the goal is under 500).
std::size_t heapBytesInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

void BM_HistoryMemoryPerCommit(benchmark::State& state) {
    BenchHistory* bench = prepare(state);
    if (!bench || !ensureLogOutput(*bench, state)) return;
    const QString text = GitOutputText::decoded(bench->logOutput);
    double heldBytes = 0;
    double textBytes = 0;
    double commitCount = 0;
    for (auto _ : state) {
        const std::size_t before = heapBytesInUse();
        const QList<Commit> commits = GitParsers::parseCommitLog(text);
        heldBytes = double(heapBytesInUse() - before);
        textBytes = 0;
        for (const Commit& commit : commits)
            textBytes += double(sizeof(QChar)) *
                         double(commit.sha.size() + commit.subject.size() + commit.body.size() + commit.signer.size());
        commitCount = double(commits.size());
    }
    if (commitCount < bench->commitCount) state.SkipWithError("the parser read fewer commits than git printed");
    state.counters["commits"] = commitCount;
    state.counters["bytes_per_commit"] = heldBytes / commitCount;
    state.counters["text_bytes_per_commit"] = textBytes / commitCount;
    state.counters["beyond_text_bytes_per_commit"] = (heldBytes - textBytes) / commitCount;
}
BENCHMARK_REPORTING_ERRORS(BM_HistoryMemoryPerCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace HistoryBenchRepository {

bool ensure() { return ensureMade(topicHistory()); }

QString path() { return topicHistory().repositoryPath; }

}  // namespace HistoryBenchRepository
