// The text diff of files that anyone's repository may hold, shown as selecting them does: the store reads the
// diff through git, and the diff view, shown, shows the hunks that fit or says the diff is too large. Timed
// from the store's read to the view's answer and its first paint, for the working copy and for a commit; the
// goal: within 1 s and 200 MB, no frame of the main thread waiting more than 50 ms. How it is measured:
// PreviewMeasurement.h. Each row's git counter is git's own run of the same diff, read whole.
//
// The repository is made once and kept in /tmp (delete the folder to make it anew).
#include "BenchWorkspace.h"
#include "PreviewMeasurement.h"
#include "ReportingErrors.h"
#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DiffViewer/DiffView.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

namespace {

const QString kRepositoryFolder = QStringLiteral("/tmp/kelvo-bench-large-text-diffs-v1");

// The inputs, by row argument.
const QString kFiles[] = {QStringLiteral("hunks.txt"), QStringLiteral("line.min.js"), QStringLiteral("dump.bin")};

// 200,000 one-line hunks (every eighth line of 1.6 million changed), one line of 100 MB, and 30 MB of binary
// bytes that .gitattributes marks as text to diff. Each is committed twice (HEAD changes it) and changed
// once more in the working copy.
QByteArray version(int file, int revision) {
    switch (file) {
    case 0: {
        QByteArray text;
        text.reserve(1'600'000 * 12);
        for (int number = 0; number < 1'600'000; ++number) {
            text += number % 8 == 4 ? "v" + QByteArray::number(revision) : QByteArray("line");
            text += ' ' + QByteArray::number(number) + '\n';
        }
        return text;
    }
    case 1: return QByteArray(100 * 1024 * 1024, char('a' + revision)) + '\n';
    default: {
        QByteArray bytes(30 * 1024 * 1024, Qt::Uninitialized);
        quint32 state = 2463534242u + quint32(revision);
        for (char& byte : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = char(state);
        }
        return bytes;
    }
    }
}

const QString& repository() {
    static const QString folder = keptRepository(kRepositoryFolder, [](const GitCLIExecutor& git) {
        writeWholeFile(kRepositoryFolder + QStringLiteral("/.gitattributes"), "*.bin diff\n");
        for (int revision = 0; revision < 3; ++revision) {
            for (int file = 0; file < 3; ++file)
                writeWholeFile(kRepositoryFolder + u'/' + kFiles[file], version(file, revision));
            if (revision == 2) break;
            git.run({"add", "-A"}, kRepositoryFolder);
            git.run({"-c", "user.name=Bench", "-c", "user.email=bench@kelvo.test", "commit", "-q", "-m",
                     QStringLiteral("Revision %1").arg(revision)},
                    kRepositoryFolder);
        }
    });
    return folder;
}

QString headSHA() {
    return GitCLIExecutor(GitCLIExecutor::resolveGitPath()).run({"rev-parse", "HEAD"}, repository()).stdout.trimmed();
}

// Milliseconds of git's own run of the diff the row shows, read whole.
double gitsOwnMilliseconds(const QStringList& arguments) {
    QElapsedTimer clock;
    clock.start();
    GitCLIExecutor(GitCLIExecutor::resolveGitPath()).runRawData(arguments, repository());
    return double(clock.elapsed());
}

// Row arguments: the input (0 hunks, 1 long line, 2 binary marked diff), the source (0 working copy, 1 commit).
void BM_TextDiffThroughStore(benchmark::State& state) {
    const QString& folder = repository();
    const QString path = kFiles[state.range(0)];
    const bool inCommit = state.range(1) == 1;
    forgetSavedWorkspace();
    WorkspaceStore store;
    const FileChange file{.path = path, .status = FileStatus::modified};
    Commit commit{.sha = headSHA(), .changedFiles = {file}};
    const RepositoryItem item{.name = "texts", .localPath = folder, .workingCopyFiles = {file}, .commits = {commit}};
    store.setRepositories({item});
    store.setActiveRepositoryID(item.id);
    const DiffSource source = inCommit ? DiffSource::commit : DiffSource::workingCopy;
    DiffView view(store, std::nullopt, source);
    view.resize(1000, 700);
    const auto loadedFile = [&]() -> std::optional<FileChange> {
        const auto repository = store.activeRepository();
        if (!repository) return std::nullopt;
        const QList<FileChange>& files =
            inCommit ? (repository->commits.isEmpty() ? QList<FileChange>{} : repository->commits.first().changedFiles)
                     : repository->workingCopyFiles;
        for (const FileChange& candidate : files)
            if (candidate.path == path) return candidate;
        return std::nullopt;
    };
    bool requested = false, handedToView = false;
    PreviewMeasurement::measure(
        state, view,
        [&] {
            requested = handedToView = false;
            view.setFile(std::nullopt);
            store.setRepositories({item});
            store.setActiveRepositoryID(item.id);
        },
        [&] {
            requested = true;
            // As a click does: a commit's changed files are read anew, then the chosen file's diff.
            if (inCommit)
                store.selectCommit(commit.id);
            else
                store.selectWorkingCopyFile(file.id);
        },
        [&] {
            if (!requested || handedToView) return true;
            const auto shown = loadedFile();
            if (!shown || (shown->hunks.isEmpty() && !shown->isDiffCut)) return false;
            view.setFile(shown);
            handedToView = true;
            return true;
        });
    const auto shown = loadedFile();
    state.counters["hunks_shown"] = shown ? double(shown->hunks.size()) : 0;
    state.counters["cut"] = shown && shown->isDiffCut;
    state.counters["git_ms"] = gitsOwnMilliseconds(
        inCommit ? QStringList{"show", "--format=", "--no-color", "--end-of-options", commit.sha, "--", path}
                 : QStringList{"diff", "--no-color", "HEAD", "--", path});
    store.shutdownCleanly();
}
BENCHMARK_REPORTING_ERRORS(BM_TextDiffThroughStore)
    ->ArgNames({"input", "commit"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
