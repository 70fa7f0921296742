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
// The repository (120,000 commits: a main line, up to 16 topic branches open at once, merges, some octopus
// merges, tags, remote-tracking branches, a commit-graph file as `git gc` writes it) is made once with
// `git fast-import` and kept under /tmp, keyed by a version, so reruns start at once. Bump the version when
// the generator changes.
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitParsers+Lanes.h"
#include "Core/GitEngine/GitParsers+Log.h"
#include "HistoryBenchRepository.h"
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
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int historyCommitCount = 120000;
const QString repositoryPath = QDir::tempPath() + "/kelvo-history-bench-v1.git";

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

// The history as a fast-import stream: the same every time (fixed seed).
QByteArray historyStream() {
    std::mt19937 random(20240501);
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    QByteArray stream;
    stream.reserve(64 << 20);
    qint64 time = 1500000000;
    int nextMark = 1;
    int mainTip = 0;
    struct Topic {
        int number;
        int tip;
        int commits;
    };
    std::vector<Topic> topics;
    int nextTopic = 1;
    int mainCommits = 0;

    const auto writeCommit = [&](const QByteArray& ref, const std::vector<int>& parents, const QByteArray& subject) {
        const int mark = nextMark++;
        const int author = int(random() % 40);
        const QByteArray ident = "Developer " + QByteArray::number(author) + " <dev" + QByteArray::number(author) +
                                 "@example.org> " + QByteArray::number(time += 60 + random() % 3600) + " +0200\n";
        QByteArray message = subject + "\n";
        if (chance(30)) message += "\nA body that explains the change\nover two lines.\n";
        const QByteArray content = "content " + QByteArray::number(mark) + "\n";
        stream += "commit " + ref + "\nmark :" + QByteArray::number(mark) + "\nauthor " + ident + "committer " +
                  ident + "data " + QByteArray::number(message.size()) + "\n" + message;
        for (size_t index = 0; index < parents.size(); ++index)
            if (parents[index] > 0)
                stream += (index == 0 ? "from :" : "merge :") + QByteArray::number(parents[index]) + "\n";
        stream += "M 100644 inline file" + QByteArray::number(mark % 20) + ".txt\ndata " +
                  QByteArray::number(content.size()) + "\n" + content + "\n";
        return mark;
    };

    while (nextMark <= historyCommitCount) {
        if (mainTip == 0 || (topics.size() < 16 && chance(3))) {
            if (mainTip == 0) {
                mainTip = writeCommit("refs/heads/main", {}, "Initial commit");
                continue;
            }
            const int number = nextTopic++;
            const int tip = writeCommit("refs/heads/topic/" + QByteArray::number(number), {mainTip},
                                        "Start topic " + QByteArray::number(number));
            topics.push_back({number, tip, 1});
        } else if (!topics.empty() && chance(4)) {
            // Merge one finished topic (now and then two at once, an octopus) into main.
            std::vector<int> parents = {mainTip};
            const int merged = topics.size() > 2 && chance(10) ? 2 : 1;
            QByteArray subject = "Merge";
            for (int count = 0; count < merged; ++count) {
                const size_t index = random() % topics.size();
                parents.push_back(topics[index].tip);
                subject += " topic/" + QByteArray::number(topics[index].number);
                topics.erase(topics.begin() + std::ptrdiff_t(index));
            }
            mainTip = writeCommit("refs/heads/main", parents, subject);
            ++mainCommits;
        } else if (topics.empty() || chance(35)) {
            mainTip = writeCommit("refs/heads/main", {mainTip}, "Change " + QByteArray::number(nextMark));
            if (++mainCommits % 400 == 0)
                stream += "reset refs/tags/v" + QByteArray::number(mainCommits / 400) + "\nfrom :" +
                          QByteArray::number(mainTip) + "\n\n";
        } else {
            Topic& topic = topics[random() % topics.size()];
            topic.tip = writeCommit("refs/heads/topic/" + QByteArray::number(topic.number), {topic.tip},
                                    "Work " + QByteArray::number(nextMark) + " on topic " +
                                        QByteArray::number(topic.number));
            ++topic.commits;
        }
    }
    // Branches that were merged keep their refs, like an untidy real repository; remote-tracking branches
    // point a little behind.
    stream += "reset refs/remotes/origin/main\nfrom :" + QByteArray::number(mainTip - 50) + "\n\n";
    for (const Topic& topic : topics)
        if (topic.number % 2 == 0)
            stream += "reset refs/remotes/origin/topic/" + QByteArray::number(topic.number) + "\nfrom :" +
                      QByteArray::number(topic.tip) + "\n\n";
    return stream;
}

// Makes the repository unless a complete one is cached; returns false when git fails.
bool ensureRepository() {
    const QString marker = repositoryPath + "/kelvo-bench-complete";
    if (QFile::exists(marker)) return true;
    const QString building = repositoryPath + ".building";
    QDir(building).removeRecursively();
    QDir(repositoryPath).removeRecursively();
    const std::string path = building.toStdString();
    const QString streamFile = building + "-stream";
    {
        QFile file(streamFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(historyStream()) < 0) return false;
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
std::vector<std::string> historyLogArguments() {
    const std::string format = "--format=%H\x1f%P\x1f%an\x1f%ae\x1f%aI\x1f%D\x1f%s\x1f%b\x1f%G?\x1f%GS\x1e";
    return {"-C", repositoryPath.toStdString(), "log", "--no-color", "--no-show-signature", "--decorate=full",
            "--encoding=UTF-8", "--exclude=refs/stash", "--all", "--topo-order", "-n", "1000000", format};
}

// The output of the log run, shared with the parse benchmark, and git's mean time per run.
QByteArray& logOutput() {
    static QByteArray output;
    return output;
}
double gitSecondsPerRun = 0;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long ownMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

bool prepare(benchmark::State& state) {
    // Pin git's behaviour to its defaults, whatever the machine's configuration says.
    ignoreOutsideGitSettings();
    static const bool ready = ensureRepository();
    if (!ready) state.SkipWithError("cannot build the benchmark repository with git fast-import");
    return ready;
}

void BM_GitLogHistory(benchmark::State& state) {
    if (!prepare(state)) return;
    const auto arguments = historyLogArguments();
    double total = 0;
    double cpuSeconds = 0;
    long faults = 0;
    for (auto _ : state) {
        rusage usage{};
        const auto start = std::chrono::steady_clock::now();
        if (runGit(arguments, "/dev/null", &logOutput(), &usage) != 0) {
            state.SkipWithError("git log failed");
            return;
        }
        total += secondsSince(start);
        cpuSeconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        faults += usage.ru_minflt;
    }
    gitSecondsPerRun = total / double(state.iterations());
    state.counters["git_cpu_ms"] = 1000 * cpuSeconds / double(state.iterations());
    state.counters["page_faults"] = double(faults) / double(state.iterations());
    state.counters["output_MB"] = double(logOutput().size()) / 1e6;
    state.counters["commits"] = double(logOutput().count('\x1e'));
}
BENCHMARK_REPORTING_ERRORS(BM_GitLogHistory)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ParseAndLayoutHistory(benchmark::State& state) {
    if (!prepare(state)) return;
    if (logOutput().isEmpty() && runGit(historyLogArguments(), "/dev/null", &logOutput()) != 0) {
        state.SkipWithError("git log failed");
        return;
    }
    const QByteArray& output = logOutput();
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
    if (commitCount < historyCommitCount) state.SkipWithError("the parser read fewer commits than git printed");
    const double iterations = double(state.iterations());
    state.counters["commits"] = double(commitCount);
    state.counters["decode_ms"] = 1000 * decoding / iterations;
    state.counters["parse_layout_ms"] = 1000 * parsing / iterations;
    state.counters["decode_page_faults"] = double(decodeFaults) / iterations;
    state.counters["page_faults"] = double(faults) / iterations;
    if (gitSecondsPerRun > 0) {
        state.counters["percent_of_git"] = 100 * parsing / iterations / gitSecondsPerRun;
        state.counters["with_decode_percent_of_git"] = 100 * (decoding + parsing) / iterations / gitSecondsPerRun;
    }
}
BENCHMARK_REPORTING_ERRORS(BM_ParseAndLayoutHistory)->Unit(benchmark::kMillisecond)->MinTime(3);

// The two halves of our work on their own: decoding git's bytes, and the lane layout of parsed commits.
void BM_DecodeHistoryOutput(benchmark::State& state) {
    if (!prepare(state) || logOutput().isEmpty()) return;
    for (auto _ : state) benchmark::DoNotOptimize(GitOutputText::decoded(logOutput()).constData());
}
BENCHMARK_REPORTING_ERRORS(BM_DecodeHistoryOutput)->Unit(benchmark::kMillisecond);

void BM_LayOutHistoryLanes(benchmark::State& state) {
    if (!prepare(state) || logOutput().isEmpty()) return;
    const QList<Commit> parsed = GitParsers::parseCommitLog(GitOutputText::decoded(logOutput()));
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
BENCHMARK_REPORTING_ERRORS(BM_LayOutHistoryLanes)->Unit(benchmark::kMillisecond);

// What a loaded history keeps per commit: the heap its parsed list holds, over its commits, and the part of
// it that is each commit's own text (hash, subject, body and signer, in UTF-16). Names and e-mail addresses
// are counted with the rest: the commits share one copy of each. "beyond_text_bytes_per_commit" is the
// price of the records themselves (the goal is under 500).
std::size_t heapBytesInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

void BM_HistoryMemoryPerCommit(benchmark::State& state) {
    if (!prepare(state)) return;
    if (logOutput().isEmpty() && runGit(historyLogArguments(), "/dev/null", &logOutput()) != 0) {
        state.SkipWithError("git log failed");
        return;
    }
    const QString text = GitOutputText::decoded(logOutput());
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
    if (commitCount < historyCommitCount) state.SkipWithError("the parser read fewer commits than git printed");
    state.counters["commits"] = commitCount;
    state.counters["bytes_per_commit"] = heldBytes / commitCount;
    state.counters["text_bytes_per_commit"] = textBytes / commitCount;
    state.counters["beyond_text_bytes_per_commit"] = (heldBytes - textBytes) / commitCount;
}
BENCHMARK_REPORTING_ERRORS(BM_HistoryMemoryPerCommit)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace HistoryBenchRepository {

bool ensure() {
    ignoreOutsideGitSettings();
    static const bool ready = ensureRepository();
    return ready;
}

QString path() { return repositoryPath; }

}  // namespace HistoryBenchRepository
