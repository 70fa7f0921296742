// A Markdown file of 60 MB changed in the working copy, previewed as selecting it does: the store reads both
// versions through git and the file system, and the preview, shown, shows them or says they are too large.
// Timed from the store's read to the preview's answer and its first paint; the goal is the preview's own:
// within 1 s and 200 MB, no frame of the main thread waiting more than 50 ms. How it is measured:
// PreviewMeasurement.h.
//
// The repository is made once and kept in /tmp (delete the folder to make it anew).
#include "BenchWorkspace.h"
#include "PreviewMeasurement.h"
#include "ReportingErrors.h"
#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DiffViewer/MarkdownRichDiffView.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kRepositoryFolder = QStringLiteral("/tmp/kelvo-bench-large-readme-v1");
const QString kReadme = QStringLiteral("README.md");

// A repository whose README.md of 60 MB is committed and then changed in the working copy (one line more).
const QString& repository() {
    static const QString folder = keptRepository(kRepositoryFolder, [](const GitCLIExecutor& git) {
        const QByteArray line = "A line of the project's notes, long enough to be a line of prose in a README.\n";
        const QByteArray readme = line.repeated(60 * 1024 * 1024 / line.size());
        writeWholeFile(kRepositoryFolder + u'/' + kReadme, readme);
        git.run({"add", "--", kReadme}, kRepositoryFolder);
        git.run({"-c", "user.name=Bench", "-c", "user.email=bench@kelvo.test", "commit", "-q", "-m", "Notes"},
                kRepositoryFolder);
        writeWholeFile(kRepositoryFolder + u'/' + kReadme, readme + "One line more.\n");
    });
    return folder;
}

void BM_PreviewLargeReadmeThroughStore(benchmark::State& state) {
    const QString& folder = repository();
    forgetSavedWorkspace();
    WorkspaceStore store;
    const RepositoryItem item{.name = "notes", .localPath = folder};
    store.setRepositories({item});
    store.setActiveRepositoryID(item.id);
    const FileChange file{.path = kReadme, .status = FileStatus::modified};
    MarkdownRichDiffView view;
    view.resize(1000, 600);
    bool previewing = false, handedToView = false, tooLargeToRead = false;
    PreviewMeasurement::measure(
        state, view,
        [&] {
            previewing = handedToView = tooLargeToRead = false;
            store.setRichDiffTexts({});
            view.setTexts(QString(), QString());
        },
        [&] {
            previewing = true;
            store.loadRichDiffTexts(file, DiffSource::workingCopy);
        },
        [&] {
            if (view.isRendering()) return false;
            if (!previewing || handedToView) return true;
            // The diff view hands the preview the texts as soon as the store has them.
            const auto texts = store.shownRichDiffTexts(DiffSource::workingCopy, kReadme);
            if (!texts) return false;
            handedToView = true;
            // A version git measured past the bound was never read: the diff view says so on a page of its
            // own and hands the preview nothing.
            tooLargeToRead = texts->isTooLarge;
            if (!tooLargeToRead) view.setTexts(texts->before, texts->after);
            return false;
        });
    const QList<ContentUnavailableView*> pages = view.findChildren<ContentUnavailableView*>("markdownTooLarge");
    state.counters["refused"] = tooLargeToRead || std::any_of(pages.begin(), pages.end(), [](ContentUnavailableView* page) {
        return page->isVisibleTo(page->parentWidget());
    });
    state.counters["input_mb"] = double(QFileInfo(folder + u'/' + kReadme).size()) / (1024 * 1024);
    store.shutdownCleanly();
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewLargeReadmeThroughStore)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
