// The main window from its minimum size up, light and dark: no header, toolbar or card in what it shows
// draws one widget over another, cuts a text without "…" or cuts a number.

#include "MainWindowTestSupport.h"

#include "UI/AppearancePalettes.h"
#include "UI/LayoutSoundness.h"
#include "UI/ScreenshotSupport.h"

#include "UI/App/KelvoGitApp.h"
#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/DiffViewer/VisualImageDiffView.h"
#include "UI/History/CommitListModel.h"
#include "UI/History/CommitRowDelegate.h"
#include "UI/MainWindow/MainWindow.h"
#include "UI/TabStrip/RepositoryTabButton.h"
#include "support/PaintedTexts.h"

#include <QApplication>
#include <QDateTime>
#include <QListView>
#include <QSplitter>

namespace {

QByteArray drawingOf(int bytes) {
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><rect width=\"40\" "
                     "height=\"40\" fill=\"#3a7\"/><!--";
    const QByteArray end = "--></svg>\n";
    svg += QByteArray(bytes - svg.size() - end.size(), 'x');
    return svg + end;
}

QString sizeName(const QSize& size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// The window's smallest size and the one a user reported cramped.
const QList<QSize> narrowSizes{MainWindow::minimumWindowSize, QSize(1100, 800)};

class NarrowWindowLayout : public DefaultSizeWindowTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DefaultSizeWindowTest::SetUp();
        m_palette = QApplication::palette();
        QApplication::setPalette(GetParam() ? AppearancePalettes::dark() : AppearancePalettes::light());
    }
    void TearDown() override {
        QApplication::setPalette(m_palette);
        DefaultSizeWindowTest::TearDown();
    }
    QString appearance() const { return GetParam() ? QStringLiteral("dark") : QStringLiteral("light"); }

    std::unique_ptr<KelvoGitApp> openInWindow() { return openInNewWindow(repo, repoID); }

    static void settle() { waitFor([] { return false; }, std::chrono::milliseconds(250)); }

    // Checks the window as it is now at `size`, and saves what it shows as `name`.
    void expectSound(MainWindow& window, const QSize& size, const QString& name) {
        window.resize(size);
        settle();
        ASSERT_EQ(window.size(), size);
        const QString shot = QStringLiteral("narrow-%1-%2-%3").arg(name, sizeName(size), appearance());
        ScreenshotSupport::save(window, shot);
        EXPECT_EQ(LayoutSoundness::faults(window).join("\n").toStdString(), "") << shot.toStdString();
    }

    TempRepo repo;
    const QUuid repoID = QUuid::createUuid();

private:
    QPalette m_palette;
};

}  // namespace

// A commit's detail with its text and drawing diffs, and the working copy's diff with its editor buttons.
TEST_P(NarrowWindowLayout, TheDiffHeadersAndTheCommitDetailHold) {
    repo.commitFile("README.md", "# Kelvo\n", "Start the project");
    repo.writeFile("docs/drawing.svg", drawingOf(198));
    repo.writeFile("README.md", "# Kelvo\n\nDrawn.\n");
    repo.stageAll();
    repo.git({"commit", "-m", "Draw the logo and describe it",
              "--author=Nora Lindqvist-Abernathy <nora.lindqvist-abernathy@example.com>"});
    repo.writeFile("docs/drawing.svg", drawingOf(200));
    repo.writeFile("README.md", "# Kelvo\n\nDrawn again.\n");
    const auto app = openInWindow();
    WorkspaceStore& store = app->store();
    MainWindow& window = app->mainWindow();
    ASSERT_TRUE(waitFor([&] { return store.activeRepository() && store.activeRepository()->commits.size() == 2; }));

    // Each changed file's diff at each size: a drawing in the swipe comparison, a text with its header.
    const auto showEach = [&](const QList<FileChange>& files, const QString& place,
                              const std::function<void(const QString&)>& select) {
        QStringList paths;
        for (const FileChange& file : files) paths << file.path;
        for (const QString& path : paths) {
            select(path);
            const bool isDrawing = path.endsWith(".svg");
            if (isDrawing) {
                const auto comparison = [&]() -> VisualImageDiffView* {
                    for (auto* view : window.findChildren<VisualImageDiffView*>())
                        if (view->isVisible()) return view;
                    return nullptr;
                };
                ASSERT_TRUE(waitFor([&] {
                    return comparison() && comparison()->isVisible() && !comparison()->canvas().isDecoding() &&
                           comparison()->canvas().side(1).bytes;
                })) << place.toStdString() << ": a comparison " << (comparison() != nullptr) << ", decoding "
                    << (comparison() && comparison()->canvas().isDecoding());
                comparison()->setCompareMode(VisualImageDiffView::CompareMode::swipe);
            } else {
                ASSERT_TRUE(waitFor([&] {
                    const auto headers = window.findChildren<QWidget*>("diffHeader");
                    return std::any_of(headers.cbegin(), headers.cend(), [](const QWidget* header) { return header->isVisible(); });
                }));
            }
            for (const QSize& size : narrowSizes) expectSound(window, size, place + (isDrawing ? "-drawing" : "-text"));
        }
    };

    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    store.selectCommit(store.activeRepository()->commits.first().id);
    ASSERT_TRUE(waitFor([&] { return store.selectedCommit() && store.selectedCommit()->changedFiles.size() == 2; }));
    // A file is chosen as a click on its row chooses it: by the id its row holds now, for a reload of the
    // list gives every file a new id.
    showEach(store.selectedCommit()->changedFiles, "commit", [&](const QString& path) {
        ASSERT_TRUE(waitFor([&] {
            const auto commit = store.selectedCommit();
            if (!commit) return false;
            for (const FileChange& file : commit->changedFiles) {
                if (file.path != path) continue;
                if (store.selectedCommitFileID() == file.id) return true;
                store.selectCommitFile(file.id);
            }
            return false;
        }));
    });

    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
    ASSERT_TRUE(waitFor([&] { return store.activeRepository()->workingCopyFiles.size() == 2; }));
    showEach(store.activeRepository()->workingCopyFiles, "working-copy", [&](const QString& path) {
        ASSERT_TRUE(waitFor([&] {
            if (const auto selected = store.selectedWorkingCopyFile(); selected && selected->path == path) return true;
            const auto repository = store.activeRepository();
            for (const FileChange& file : repository->workingCopyFiles) {
                if (file.path == path) store.selectWorkingCopyFile(file.id);
            }
            return false;
        }));
    });
}

// Twelve open repositories: every tab in the strip is shown whole or not at all.
TEST_P(NarrowWindowLayout, TwelveTabsShowWholeOrGoToTheOverflowMenu) {
    WorkspaceStore store;
    QList<RepositoryItem> repositories;
    for (int index = 0; index < 12; ++index)
        repositories << repositoryNamed(index % 4 == 1 ? QStringLiteral("platform-infrastructure-%1").arg(index)
                                                       : QStringLiteral("repo-%1").arg(index));
    store.setRepositories(repositories);
    QList<QUuid> ids;
    for (const RepositoryItem& item : repositories) ids << item.id;
    store.setOpenTabRepositoryIDs(ids);
    showWorkspaceOf(store, repositories[9]);
    MainWindow window(store);
    window.show();
    for (const QSize& size : narrowSizes) {
        expectSound(window, size, "tabs");
        const auto* scroll = window.findChild<QWidget*>("repositoryTabScroll");
        ASSERT_NE(scroll, nullptr);
        const QRect shown(QPoint(0, 0), scroll->size());
        int hidden = 0;
        for (RepositoryTabButton* tab : window.findChildren<RepositoryTabButton*>()) {
            const QRect place(tab->mapTo(scroll, QPoint(0, 0)), tab->size());
            // A tab the strip's edge cuts through paints nothing; the overflow menu offers it.
            if (!shown.intersects(place) || paintedTexts(*tab).isEmpty()) {
                ++hidden;
                continue;
            }
            EXPECT_TRUE(shown.contains(place)) << tab->content().name.toStdString() << " at " << sizeName(size).toStdString();
        }
        EXPECT_GT(hidden, 0);
        const auto* overflow = window.findChild<QWidget*>("tabOverflowButton");
        ASSERT_NE(overflow, nullptr);
        EXPECT_TRUE(overflow->isVisible()) << sizeName(size).toStdString();
    }
}

// A history of many lanes in the narrowest history column the window allows: the graph keeps to its share
// of the row, the subject keeps a readable width, and nothing in a row is drawn over anything else.
TEST_P(NarrowWindowLayout, AHistoryOfManyLanesFitsTheNarrowestColumn) {
    // Twelve branches merged at once: below the merge, each keeps a lane of its own.
    repo.commitFile("README.md", "# Kelvo\n", "Start the project");
    const QString date = QDateTime::currentDateTimeUtc().addMonths(-3).toString(Qt::ISODate);
    QStringList merge{"merge", "-q", "--no-edit"};
    for (int branch = 0; branch < 12; ++branch) {
        const QString name = QStringLiteral("topic/%1").arg(branch);
        repo.createBranch(name, "main");
        repo.checkout(name);
        repo.writeFile(QStringLiteral("topic-%1.txt").arg(branch), "work\n");
        repo.stageAll();
        // An author with a long name, a while ago: the meta line's longest texts.
        repo.git({"commit", "-q", "--date=" + date, "--author=Nora Lindqvist-Abernathy <nora@example.com>", "-m",
                  QStringLiteral("Topic %1: rework the session token refresh").arg(branch)});
        merge << name;
    }
    repo.checkout("main");
    repo.git(merge);
    const auto app = openInWindow();
    WorkspaceStore& store = app->store();
    MainWindow& window = app->mainWindow();
    ASSERT_TRUE(waitFor([&] { return store.activeRepository() && store.activeRepository()->commits.size() == 14; }));
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    store.selectCommit(store.activeRepository()->commits.first().id);
    ASSERT_TRUE(waitFor([&] { return store.selectedCommit() && !store.selectedCommit()->changedFiles.isEmpty(); }));
    window.resize(MainWindow::minimumWindowSize);
    auto* splitter = window.findChild<QSplitter*>("workspaceSplitter");
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({0, 0, 10000});  // each column at its narrowest but the detail
    settle();
    auto* list = window.findChild<QListView*>("commitList");
    ASSERT_TRUE(list && list->isVisible());
    const auto* model = qobject_cast<const CommitListModel*>(list->model());
    const auto* delegate = qobject_cast<const CommitRowDelegate*>(list->itemDelegate());
    ASSERT_TRUE(model && delegate);
    ASSERT_EQ(model->totalLanes(), CommitListModel::maximumLanes);
    ASSERT_EQ(window.findChild<QWidget*>("CommitListView")->width(), window.findChild<QWidget*>("CommitListView")->minimumWidth());
    ScreenshotSupport::save(window, "narrow-history-lanes-" + appearance());
    // The merge of twelve branches is chosen: its detail names as many parents as fit, and says there are more.
    EXPECT_EQ(LayoutSoundness::faults(window).join("\n").toStdString(), "");

    for (int row = 0; row < model->commits().size(); ++row) {
        const QRectF rect = list->visualRect(model->index(row));
        const Commit& commit = model->commits()[row];
        const CommitRowDelegate::Layout parts = delegate->layout(rect, commit, model->totalLanes());
        EXPECT_LE(parts.graph.width(), rect.width() * 0.3 + 0.5) << row;
        EXPECT_GE(parts.subject.width(), rect.width() * 0.5) << row;
        const QList<QRectF> painted{parts.graph, parts.avatar, parts.author, parts.date, parts.signature, parts.sha};
        for (qsizetype first = 0; first < painted.size(); ++first) {
            if (painted[first].isEmpty()) continue;
            EXPECT_TRUE(rect.contains(painted[first])) << row << " part " << first;
            for (qsizetype second = first + 1; second < painted.size(); ++second)
                EXPECT_FALSE(painted[first].intersects(painted[second])) << row << " parts " << first << " and " << second;
        }
        EXPECT_FALSE(parts.date.isEmpty()) << row;  // "3 months ago" is whole, never cut
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, NarrowWindowLayout, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });
