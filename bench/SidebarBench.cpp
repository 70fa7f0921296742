// Rebuilding the repository sidebar's rows after a refresh of a repository with many refs, next to git's
// own time for listing those refs (the read behind the sidebar's branches and tags).
#include "UI/Sidebar/RepoSidebarRows.h"

#include "BenchGit.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kLocalBranches = 10000;
constexpr int kPrefixes = 200;
constexpr int kRemoteBranches = 2000;
constexpr int kTags = 5000;

// Three of the prefixes are the ones the sidebar opens at first, so their rows are listed too.
QString prefix(int index) {
    switch (index) {
    case 0: return QStringLiteral("feature");
    case 1: return QStringLiteral("fix");
    case 2: return QStringLiteral("release");
    default: return QStringLiteral("team-%1").arg(index, 3, 10, QLatin1Char('0'));
    }
}

QString localName(int index) { return prefix(index % kPrefixes) + QStringLiteral("/topic-%1").arg(index); }

// A repository with one commit and every ref pointing at it, written as packed refs. Made once per run.
const QTemporaryDir& repository() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        const QString path = made.path();
        runGit(path, {"init", "--quiet", "-b", "main"});
        runGit(path, {"commit", "--quiet", "--allow-empty", "-m", "base"});
        const QByteArray head = runGit(path, {"rev-parse", "HEAD"}).trimmed();
        QByteArray packed = "# pack-refs with: peeled fully-peeled sorted \n";
        QList<QByteArray> refs;
        for (int i = 0; i < kLocalBranches; ++i) refs.append("refs/heads/" + localName(i).toUtf8());
        for (int i = 0; i < kRemoteBranches; ++i) refs.append("refs/remotes/origin/" + localName(i).toUtf8());
        for (int i = 0; i < kTags; ++i) refs.append("refs/tags/v" + QByteArray::number(i));
        std::sort(refs.begin(), refs.end());
        for (const QByteArray& ref : refs) packed += head + ' ' + ref + '\n';
        QFile file(path + "/.git/packed-refs");
        if (file.open(QIODevice::WriteOnly)) file.write(packed);
        return made;
    }();
    return folder;
}

// The repository as the store holds it after a refresh.
RepositoryItem loadedRepository() {
    RepositoryItem repository{.name = "many-refs", .currentBranch = "main"};
    repository.branches.append(Branch{.name = "main", .isCurrent = true});
    for (int i = 0; i < kLocalBranches; ++i) {
        repository.branches.append(Branch{.name = localName(i), .upstream = "origin/" + localName(i)});
    }
    for (int i = 0; i < kRemoteBranches; ++i) {
        repository.branches.append(Branch{.name = localName(i), .isRemote = true, .remoteName = "origin"});
    }
    for (int i = 0; i < kTags; ++i) repository.tags.append(TagItem{.name = QStringLiteral("v%1").arg(i), .commitSHA = "abcdef0"});
    return repository;
}

void BM_GitListRefs(benchmark::State& state) {
    const QStringList arguments{"for-each-ref", "--format=%(refname)%00%(objectname:short)%00%(upstream:short)",
                                "refs/heads", "refs/remotes", "refs/tags"};
    for (auto _ : state) benchmark::DoNotOptimize(runGit(repository().path(), arguments));
}
BENCHMARK_REPORTING_ERRORS(BM_GitListRefs)->Unit(benchmark::kMillisecond);

void BM_RebuildSidebarRows(benchmark::State& state) {
    const RepositoryItem repository = loadedRepository();
    const QList<GitRemote> remotes = {GitRemote("origin", "git@github.com:kelvo/many-refs.git", {})};
    const SidebarViewState viewState;
    qsizetype rows = 0;
    for (auto _ : state) {
        const SidebarContent content = RepoSidebarRows::content(repository, remotes);
        const QList<SidebarRow> built = RepoSidebarRows::rows(content, viewState);
        rows = built.size();
        benchmark::DoNotOptimize(built);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK_REPORTING_ERRORS(BM_RebuildSidebarRows)->Unit(benchmark::kMillisecond);

}  // namespace
