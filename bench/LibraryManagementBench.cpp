// The library's own hot paths. The scanner walks a generated tree of 20,000 folders holding 500
// repositories, next to `find` walking the same tree to the same depth with the same names pruned (goal: at
// most 1.5 times its time). Proposals for each grouping strategy over 2,000 repositories must fit in one
// frame (16 ms), and applying one summary result to a library of 2,000 repositories must take under 1 ms.
#include "Core/Library/AutoGroupProposals.h"
#include "Core/Library/LocalRepositoryScanner.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int kFolders = 20000;
constexpr int kRepositories = 500;
constexpr int kScanDepth = 4;

// 20 top folders of 10 groups of 10 projects (2,000 folders at depth 3), each project holding 9 source
// folders (18,000 at depth 4); every fourth project is a repository, with a ".git" folder and a HEAD.
const QTemporaryDir& scanTree() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        QDir root(made.path());
        int folders = 0, repositories = 0;
        for (int top = 0; top < 20; ++top) {
            for (int group = 0; group < 10; ++group) {
                for (int project = 0; project < 10; ++project) {
                    const QString path = QStringLiteral("area%1/group%2/project%3").arg(top).arg(group).arg(project);
                    const bool isRepository = repositories < kRepositories && (project % 4 == 0);
                    for (int source = 0; source < 9 && folders < kFolders; ++source, ++folders)
                        root.mkpath(path + QStringLiteral("/src%1").arg(source));
                    if (isRepository) {
                        root.mkpath(path + "/.git");
                        QFile head(root.filePath(path + "/.git/HEAD"));
                        if (head.open(QIODevice::WriteOnly)) head.write("ref: refs/heads/main\n");
                        ++repositories;
                    }
                }
            }
        }
        return made;
    }();
    return folder;
}

void BM_ScannerWalk(benchmark::State& state) {
    const QString root = scanTree().path();
    for (auto _ : state) {
        const auto hits = LocalRepositoryScanner::scan(root, kScanDepth);
        benchmark::DoNotOptimize(hits.size());
    }
}
BENCHMARK_REPORTING_ERRORS(BM_ScannerWalk)->Unit(benchmark::kMillisecond);

// The same walk by find: to the same depth, hidden and skipped names pruned, links not followed, stopping
// at folders that hold ".git".
void BM_FindWalk(benchmark::State& state) {
    const QString root = scanTree().path();
    const QStringList skipped{"node_modules", "DerivedData", "Pods",    "Carthage", "vendor",  "build",
                              "dist",         "target",      "__pycache__", "venv", ".venv", "Library",
                              "Applications", "Movies",      "Music",   "Pictures", "Trash"};
    QStringList arguments{root, "-maxdepth", QString::number(kScanDepth), "-mindepth", "1", "(", "-name", ".*"};
    for (const QString& name : skipped) arguments << "-o" << "-name" << name;
    arguments << ")" << "-prune" << "-o" << "-type" << "d" << "-print";
    for (auto _ : state) {
        QProcess find;
        find.start(QStandardPaths::findExecutable("find"), arguments);
        find.waitForFinished(-1);
        benchmark::DoNotOptimize(find.readAllStandardOutput().size());
    }
}
BENCHMARK_REPORTING_ERRORS(BM_FindWalk)->Unit(benchmark::kMillisecond);

QList<RepositoryItem> library(int count) {
    QList<RepositoryItem> repositories;
    const QStringList prefixes{"acme", "zeta", "ui", "kelvo", "orbit", "tools"};
    for (int i = 0; i < count; ++i) {
        const QString name = prefixes[i % prefixes.size()] + QStringLiteral("-service%1").arg(i);
        repositories.append(RepositoryItem{
            .name = name, .localPath = QStringLiteral("~/Code/team%1/%2").arg(i % 40).arg(name)});
    }
    return repositories;
}

void BM_AutoGroupProposals(benchmark::State& state) {
    const auto strategy = allAutoGroupStrategies().at(int(state.range(0)));
    const QList<RepositoryItem> repositories = library(2000);
    for (auto _ : state) {
        const auto proposals =
            AutoGroupProposals::compute(repositories, {}, strategy, false, 1, QDir::homePath());
        benchmark::DoNotOptimize(proposals.size());
    }
    state.SetLabel(rawValue(strategy).toStdString());
}
BENCHMARK_REPORTING_ERRORS(BM_AutoGroupProposals)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Writing one summary into a library of 2,000 entries as the store does (find the entry by id, write it
// in place) while a view holds the list it shows, so the write copies the list first.
void BM_ApplySummaryResult(benchmark::State& state) {
    QList<RepositoryItem> repositories = library(2000);
    RepositoryItem summary = repositories[1000];
    summary.currentBranch = QStringLiteral("main");
    for (int i = 0; i < 10; ++i) summary.commits.append(Commit{.subject = QStringLiteral("change %1").arg(i)});
    for (auto _ : state) {
        const QList<RepositoryItem> shown = repositories;
        const auto found = std::find_if(repositories.begin(), repositories.end(),
                                        [&](const RepositoryItem& item) { return item.id == summary.id; });
        *found = summary;
        benchmark::DoNotOptimize(shown.size());
    }
}
BENCHMARK_REPORTING_ERRORS(BM_ApplySummaryResult)->Unit(benchmark::kMicrosecond);

}  // namespace
