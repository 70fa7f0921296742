/*
 * Drives the commit list, its row delegate and its context menu against a store that has opened a
 * small real git repository. Tests change the store or send clicks and keys to the view, then read
 * the outcome from the model, the named child widgets or the store itself. Histories that need an
 * exact size are swapped in through `loadSyntheticHistory`, which leaves the git repository as it
 * was. Searches, comparisons, refreshes and bisect steps finish later, so their results are read
 * only after `waitFor` has seen the finished state.
 */
#include "HistoryViewTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/CountBadge.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/History/BisectStatusBannerView.h"
#include "UI/History/CommitContextMenu.h"
#include "UI/History/CommitListModel.h"
#include "UI/History/CommitListView.h"
#include "UI/History/CommitRowDelegate.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>

namespace {

class CommitListViewTest : public HistoryViewTest {
protected:
    // The commits are written before the repository is opened, so that the store loads them; some
    // tests read `filteredCommits()` at once, without waiting.
    void SetUp() override {
        HistoryViewTest::SetUp();
        writeHistory();
        openRepository();
    }

    static Commit commitOnLane(int lane) {
        Commit commit{.sha = QUuid::createUuid().toString(QUuid::Id128)};
        commit.graph.lane = lane;
        return commit;
    }

    // `count` commits as the repository's loaded history.
    void loadSyntheticHistory(int count) {
        // The list replaces the commits of the first repository in the store. All of them lie on
        // lane 0 and are numbered from 0, so a count of 250 ends with "Commit 249"; a count of 0
        // leaves an empty history.
        QList<Commit> commits;
        for (int number = 0; number < count; ++number) {
            Commit commit = commitOnLane(0);
            commit.subject = QStringLiteral("Commit %1").arg(number);
            commits.append(commit);
        }
        store->mutateRepositories([&](QList<RepositoryItem>& items) { items[0].commits = commits; });
    }
};

}  // namespace

TEST_F(CommitListViewTest, ListsTheHistoryWithItsRefsInGitsOrder) {
    CommitListView view(*store, "All Commits");
    const CommitListModel& model = view.model();
    QStringList subjects;
    for (const Commit& commit : model.commits()) subjects << commit.subject;
    EXPECT_EQ(subjects, (QStringList{"Return from main", "Merge feature/graph", "Draw the dots", "Draw the lanes",
                                     "Add the entry point", "Start the project"}))
        << "git's topological order";
    EXPECT_EQ(model.totalLanes(), 2) << "the merged branch takes a second lane";
    EXPECT_EQ(child<CountBadge>(view, "historySearchCount")->count(), 6);

    QStringList newestBadges;
    for (const CommitRefBadge& badge : model.commit(0).refBadges) newestBadges << badge.name;
    EXPECT_TRUE(newestBadges.contains("HEAD") && newestBadges.contains("main") && newestBadges.contains("v1.0"))
        << newestBadges.join(", ").toStdString();

    // At least 70 with ref pills and 54 without, taller only where the fonts need it.
    CommitRowDelegate delegate(*store, model);
    EXPECT_GE(delegate.rowHeight(true), 70);
    EXPECT_GE(delegate.rowHeight(false), 54);
    EXPECT_GT(delegate.rowHeight(true), delegate.rowHeight(false));
    view.resize(420, 600);
    view.show();
    auto* list = child<QListView>(view, "commitList");
    // Row 0 bears refs and row 4 bears none, so the list must take the delegate's two heights
    // instead of one uniform height.
    EXPECT_EQ(list->visualRect(model.index(0)).height(), delegate.rowHeight(true)) << "HEAD, main and v1.0";
    EXPECT_EQ(list->visualRect(model.index(4)).height(), delegate.rowHeight(false));
}

TEST_F(CommitListViewTest, TheLaneCountIsTheLargestOwnLanePlusOneWithinOneAndTen) {
    struct Case {
        QList<int> lanes;
        int count;
    };
    // It is the highest lane number that counts, not how many lanes are in use: 0, 3 and 1 are
    // three lanes but give 3 + 1 = 4. Lane 12 would give 13 and is held at 10, and an empty list
    // still gives 1.
    for (const Case& c : {Case{{}, 1}, Case{{0, 0, 0}, 1}, Case{{0, 3, 1}, 4}, Case{{12, 0}, 10}}) {
        QList<Commit> commits;
        for (int lane : c.lanes) commits.append(commitOnLane(lane));
        EXPECT_EQ(CommitListModel::laneCount(commits), c.count) << c.count;
    }
}

TEST_F(CommitListViewTest, EmptyResultsSayNoMatchingCommits) {
    CommitListView view(*store, "All Commits");
    // The query changes after the view exists, so the view must follow the store by itself. It has
    // to switch back too: "dots" fits one subject, and the list returns with one row.
    store->setHistorySearchQuery("nothing matches this");
    auto* content = child<QStackedWidget>(view, "commitListContent");
    auto* empty = child<ContentUnavailableView>(view, "noMatchingCommits");
    EXPECT_EQ(content->currentWidget(), empty);
    EXPECT_EQ(empty->title(), "No Matching Commits");
    EXPECT_EQ(empty->description(), "Try a different commit message, author, branch, or SHA prefix.");
    EXPECT_EQ(child<CountBadge>(view, "historySearchCount")->count(), 0);
    store->setHistorySearchQuery("dots");
    EXPECT_NE(content->currentWidget(), empty);
    EXPECT_EQ(view.model().rowCount(), 1);
}

TEST_F(CommitListViewTest, AHistoryWhoseFolderIsMissingSaysSoInsteadOfNoMatchingCommits) {
    CommitListView view(*store, "All Commits");
    ASSERT_TRUE(QDir(repo.path()).removeRecursively());
    // The deleted folder is noticed through a refresh, which finishes asynchronously. The missing
    // state is confirmed before the page's texts are read, so a failure points either at the store
    // or at the view.
    auto refreshed = store->refreshActiveRepository(/*silent*/ true);
    ASSERT_TRUE(waitFor([&] { return refreshed.isFinished(); }));
    ASSERT_TRUE(store->isRepositoryMissing(*store->activeRepositoryID()));

    // The same page widget serves both cases; its title and description tell them apart.
    auto* empty = child<ContentUnavailableView>(view, "noMatchingCommits");
    EXPECT_EQ(child<QStackedWidget>(view, "commitListContent")->currentWidget(), empty);
    EXPECT_EQ(empty->title(), "Folder Missing");
    EXPECT_EQ(empty->description(), "Nothing is at " + repo.path() +
                                        ". Move the folder back or reconnect its disk, or remove the repository from the library.");
}

// A git search that finds the very commits the typed text already showed brings its own graph: the graph
// column narrows to the results' lanes instead of keeping the lanes of the whole history.
TEST_F(CommitListViewTest, SearchResultsOfTheShownCommitsBringTheirOwnLanes) {
    CommitListView view(*store, "All Commits");
    const CommitListModel& model = view.model();
    // In a git mode the typed text first filters the loaded history, and `executeHistorySearch`
    // then brings results from git. Both steps show the same single commit, so a model that
    // compared only the commits would miss the change from 2 lanes to 1.
    store->setHistorySearchMode(HistorySearchMode::pickaxeCode);
    store->setHistorySearchQuery("dots");
    ASSERT_EQ(model.commits().size(), 1);
    EXPECT_EQ(model.totalLanes(), 2) << "typed text filters the history, drawn with its branch lane";

    store->executeHistorySearch();
    // Both conditions are needed: before a search starts the flag is down as well, but there are
    // no results yet.
    ASSERT_TRUE(waitFor([&] { return store->pickaxeSearchResults().has_value() && !store->isSearchingHistory(); }));
    ASSERT_EQ(model.commits().size(), 1);
    EXPECT_EQ(model.commit(0).subject, "Draw the dots");
    EXPECT_EQ(model.totalLanes(), 1) << "one result, one lane";
}

TEST_F(CommitListViewTest, LoadMoreClosesAFullPageOfShownCommits) {
    CommitListView view(*store, "All Commits");
    const CommitListModel& model = view.model();
    struct Case {
        int loaded;
        QString query;
        bool shown;
    };
    // The row appears when the shown commits reach the limit of 250. 249 fall short, and "Commit
    // 1" is contained in only 111 of the 250 subjects (1, 10 to 19, 100 to 199).
    for (const Case& c : {Case{250, "", true}, Case{249, "", false}, Case{250, "Commit 1", false}, Case{0, "", false}}) {
        loadSyntheticHistory(c.loaded);
        store->setHistorySearchQuery(c.query);
        EXPECT_EQ(model.hasLoadMoreRow(), c.shown) << c.loaded << " " << c.query.toStdString();
        EXPECT_EQ(model.rowCount(), model.commits().size() + (c.shown ? 1 : 0));
    }

    loadSyntheticHistory(250);
    store->setHistorySearchQuery("");
    view.resize(420, 600);
    view.show();
    auto* list = child<QListView>(view, "commitList");
    // The last row must be scrolled into the viewport, or the click at its centre would land
    // outside it.
    list->scrollToBottom();
    const QModelIndex last = model.index(model.rowCount() - 1);
    EXPECT_EQ(last.data().toString(), "Load More Commits (+250)\u2026") << "the button follows the rows";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
    EXPECT_EQ(store->historyCommitLimit(), 500);
    EXPECT_FALSE(model.hasLoadMoreRow()) << "250 shown no longer fill the raised limit";
}

TEST_F(CommitListViewTest, ComparingWithHeadReadsTheCommitWhereABranchBearsItsShortHash) {
    // The branch is created without a start point, so it points at HEAD. Were the short hash
    // handed to git, it would resolve to that branch, and the base would come out as HEAD instead
    // of the oldest commit.
    const Commit oldest = store->filteredCommits().last();
    // Git reads a branch of that name before it reads the name as an abbreviated hash.
    repo.git({"branch", oldest.sha.left(7)});
    std::unique_ptr<QMenu> menu(buildCommitContextMenu(*store, oldest, nullptr));
    item(*menu, "Compare with HEAD\u2026")->trigger();
    ASSERT_TRUE(waitFor([&] { return store->compareResult().has_value() && !store->isLoadingComparison(); }));
    EXPECT_EQ(store->compareResult()->baseCommitSHA, oldest.sha);
    EXPECT_EQ(store->compareResult()->compareCommitSHA, repo.head());
}

TEST_F(CommitListViewTest, TheMenuOffersFifteenActionsInFourGroups) {
    const Commit commit = store->filteredCommits()[1];
    const QString shortSHA = commit.sha.left(7);
    std::unique_ptr<QMenu> menu(buildCommitContextMenu(*store, commit, nullptr));
    // The four separators divide the fifteen actions into runs of 7, 3, 2, 2 and 1, with the reset
    // standing alone at the end.
    EXPECT_EQ(itemTexts(*menu),
              (QStringList{"Copy Commit SHA (" + shortSHA + ")", "Copy Commit Patch", "Save Commit as .patch File\u2026",
                           "Compare with HEAD\u2026", "Export Archive (.zip)\u2026", "Explain Commit with AI\u2026",
                           "View CI Pipeline Logs\u2026", "---", "Create Branch Here\u2026", "Create Tag Here\u2026",
                           "Checkout Commit (Detached HEAD)", "---", "Cherry-Pick Commit", "Revert Commit\u2026", "---",
                           "Interactive Rebase from Here\u2026", "Start Git Bisect (Mark as Good)", "---",
                           "Reset Current Branch Here\u2026"}));
    for (const QAction* action : menu->actions()) EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(menu->findChild<QAction*>("destructiveAction")->text(), "Reset Current Branch Here\u2026");

    item(*menu, "Copy Commit SHA (" + shortSHA + ")")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), commit.sha);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "Copied SHA " + shortSHA);
    EXPECT_EQ(toasts.last().symbol, "doc.on.clipboard");

    // Each of these items is checked by what it leaves in the store: a target commit, a start
    // point or a presented sheet, so no sheet widget is needed. The start point is the full hash,
    // not the seven characters shown in the menu.
    item(*menu, "Create Branch Here\u2026")->trigger();
    EXPECT_TRUE(store->isNewBranchSheetPresented());
    EXPECT_EQ(store->newBranchStartPoint(), commit.sha) << "the branch starts at this commit";
    item(*menu, "Create Tag Here\u2026")->trigger();
    EXPECT_EQ(store->tagTargetCommit(), commit);
    item(*menu, "Reset Current Branch Here\u2026")->trigger();
    EXPECT_EQ(store->resetTargetCommit(), commit);
    item(*menu, "Interactive Rebase from Here\u2026")->trigger();
    EXPECT_EQ(store->interactiveRebaseBaseCommit(), commit);
    item(*menu, "Compare with HEAD\u2026")->trigger();
    EXPECT_TRUE(store->isCompareSheetPresented());
    item(*menu, "View CI Pipeline Logs\u2026")->trigger();
    EXPECT_TRUE(store->isCIInspectorSheetPresented());

    // Starting a bisect writes to the real repository, so it comes after the other checks. Git
    // records a good commit under refs/bisect/good- followed by its hash, and resolving that ref
    // must give the hash back.
    item(*menu, "Start Git Bisect (Mark as Good)")->trigger();
    ASSERT_TRUE(waitFor([&] { return store->bisectState().isActive && !store->isRunningBisectStep(); }));
    EXPECT_EQ(repo.git({"rev-parse", "refs/bisect/good-" + commit.sha}), commit.sha);
}

TEST_F(CommitListViewTest, AClickSelectsTheRowsCommit) {
    CommitListView view(*store, "All Commits");
    view.resize(420, 600);
    view.show();
    auto* list = child<QListView>(view, "commitList");
    const QRect third = list->visualRect(view.model().index(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    ASSERT_TRUE(store->selectedCommit().has_value());
    EXPECT_EQ(store->selectedCommit()->sha, view.model().commit(2).sha);
}

TEST_F(CommitListViewTest, TheArrowKeysMoveTheSelectionAndStopAtTheLastCommit) {
    loadSyntheticHistory(250);  // a full page: the load-more row follows the commits
    CommitListView view(*store, "All Commits");
    view.resize(420, 600);
    view.show();
    view.activateWindow();
    // Qt gives keyboard focus only within the active window, so the focus check below needs the
    // window to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto* list = child<QListView>(view, "commitList");
    const CommitListModel& model = view.model();
    ASSERT_TRUE(model.hasLoadMoreRow());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model.index(1)).center());
    EXPECT_TRUE(list->hasFocus()) << "a click lets the keys reach the list";

    const auto selectedRow = [&] { return model.rowOf(store->selectedCommitID().value_or(QUuid())); };
    struct Step {
        Qt::Key key;
        int row;
    };
    // Starting at row 1, the keys lead to 2, 1, 249, 249 and 0. The load-more row is row 250, so
    // both End and a further Down have to stop one short of it.
    for (const Step& step : {Step{Qt::Key_Down, 2}, Step{Qt::Key_Up, 1}, Step{Qt::Key_End, 249}, Step{Qt::Key_Down, 249},
                             Step{Qt::Key_Home, 0}}) {
        QTest::keyClick(list, step.key);
        EXPECT_EQ(selectedRow(), step.row) << "key " << step.key;
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(model.index(step.row))))
            << "row " << step.row << " is scrolled into view";
    }
    EXPECT_EQ(store->historyCommitLimit(), 250) << "the keys never press the load-more row";
}

TEST_F(CommitListViewTest, TheBisectBannerShowsTheCommitUnderTestAndRestsWhileAStepRuns) {
    CommitListView view(*store, "All Commits");
    view.resize(420, 600);
    view.show();
    auto* banner = child<BisectStatusBannerView>(view, "bisectBanner");
    EXPECT_FALSE(banner->isVisible());
    // `isActive` is not set here, and without it the banner stays hidden even though other fields
    // hold text.
    store->setBisectState(BisectState{.currentSubject = "Left over", .lastMessage = "old"});
    EXPECT_FALSE(banner->isVisible()) << "texts alone do not show it";

    // The hash is cut to seven characters for the title. The subject carries tags on purpose: a
    // QLabel left to detect the format itself would render them, whereas plain text shows them as
    // typed.
    store->setBisectState(BisectState{.isActive = true, .currentSHA = "0123456789abcdef", .currentSubject = "Draw <b>the</b> dots"});
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(child<QLabel>(*banner, "bisectTitle")->text(), "Bisecting \u00B7 0123456");
    EXPECT_EQ(child<QLabel>(*banner, "bisectSubject")->text(), "Draw <b>the</b> dots");
    EXPECT_EQ(child<QLabel>(*banner, "bisectSubject")->textFormat(), Qt::PlainText);
    // All four buttons are off while a step runs, so a second step cannot be started from the
    // banner on top of it.
    store->setIsRunningBisectStep(true);
    for (const char* name : {"bisectGoodButton", "bisectBadButton", "bisectSkipButton", "bisectExitButton"}) {
        EXPECT_FALSE(child<DesignButton>(*banner, name)->isEnabled()) << name;
    }
    store->setIsRunningBisectStep(false);
    EXPECT_TRUE(child<DesignButton>(*banner, "bisectGoodButton")->isEnabled());
}

TEST(CommitRowSignature, TheTooltipNamesTheVerdictAndTheSigner) {
    struct Case {
        CommitSignatureStatus status;
        QString signer;
        QString tooltip;
    };
    // The signer is appended after a middle dot only if there is one, so an empty signer leaves
    // the bare verdict with no dangling separator.
    for (const Case& c : {Case{CommitSignatureStatus::valid, "", "Verified"},
                          Case{CommitSignatureStatus::valid, "Ada <ada@example.com>", "Verified \u00B7 Ada <ada@example.com>"},
                          Case{CommitSignatureStatus::missingKey, "", "Unknown Key"}}) {
        const Commit commit{.signatureStatus = c.status, .signer = c.signer};
        EXPECT_EQ(CommitRowDelegate::signatureTooltip(commit), c.tooltip);
    }
}
