#include "RefSheetTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/RefSheets/BlameView.h"
#include "UI/RefSheets/FileHistoryBlameSheet.h"
#include "UI/RefSheets/FileHistoryRowDelegate.h"
#include "UI/Sheets/SegmentedControl.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QScrollBar>

namespace {

class FileHistoryBlameSheetTest : public RefSheetTest {
protected:
    // Commits what is staged under another author.
    void commitAs(const QString& author, const QString& message) const {
        repo->git({"-c", "user.name=" + author, "-c", "user.email=" + author.toLower() + "@example.com", "commit",
                   "-q", "-m", message});
    }

    // lib.py by Ada, a third line by Bob, then moved to src/core.py by Cy.
    void makeRenamedFile() {
        repo->writeFile("lib.py", "def one():\n    return 1\n");
        repo->stageAll();
        commitAs("Ada", "Add lib");
        repo->writeFile("lib.py", "def one():\n    return 1\n# three\n");
        repo->stageAll();
        commitAs("Bob", "Add third");
        repo->git({"mv", "lib.py", "src-core.py"});
        commitAs("Cy", "Move lib");
        activate(*repo);
    }

    void openAndWait(const QString& path, int tab) {
        store->openFileInspector(path, tab);
        ASSERT_TRUE(waitFor([&] { return !store->isLoadingFileInspector(); }));
    }

    // Clicks "Jump to Commit" on a history row.
    static void clickJump(QListView& list, int row) {
        QStyleOptionViewItem option;
        option.widget = &list;
        option.rect = list.visualRect(list.model()->index(row, 0));
        const QRect button = static_cast<FileHistoryRowDelegate*>(list.itemDelegate())->jumpButtonRect(option);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button.center());
    }
};

TEST_F(FileHistoryBlameSheetTest, OpensOnTheLoadingStateOfItsTab) {
    // Without an active repository nothing loads, so the sheet stays on its loading state.
    store->openFileInspector("a.txt", 1);
    store->setIsLoadingFileInspector(true);
    FileHistoryBlameSheet sheet(*store, "a.txt");
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "loadingLabel")->text(), "Loading File History\u2026");
    EXPECT_EQ(child<SegmentedControl>(sheet, "modeTabs")->titles().last(), "File History (0)");
    store->setInspectedFileTab(0);
    EXPECT_EQ(child<QLabel>(sheet, "loadingLabel")->text(), "Loading Git Blame\u2026");
    EXPECT_EQ(child<QLabel>(sheet, "fileNameLabel")->text(), "a.txt");
}

TEST_F(FileHistoryBlameSheetTest, BlamesEachLineOfARenamedFileToItsAuthor) {
    makeRenamedFile();
    openAndWait("src-core.py", 0);
    FileHistoryBlameSheet sheet(*store, "src-core.py");
    present(sheet);
    auto* blame = child<BlameView>(sheet, "blameView");
    ASSERT_TRUE(blame->isVisible());
    ASSERT_EQ(blame->lines().size(), 3);
    QStringList authors;
    for (const BlameLine& line : blame->lines()) authors.append(line.authorName);
    EXPECT_EQ(authors, (QStringList{"Ada", "Ada", "Bob"}));
    EXPECT_EQ(blame->toolTipForRow(2), blame->lines()[2].sha.left(7) + QStringLiteral(" \u00B7 Bob: Add third"));
    EXPECT_EQ(blame->stripeColor(1).alpha(), 0);
    EXPECT_GT(blame->stripeColor(2).alpha(), 0);
    EXPECT_EQ(blame->stripeColor(3).alpha(), 0);

    const qsizetype commits = store->inspectedFileCommits().size();
    EXPECT_GE(commits, 1);
    EXPECT_EQ(child<SegmentedControl>(sheet, "modeTabs")->titles().last(),
              QStringLiteral("File History (%1)").arg(commits));
    QTest::mouseClick(child<SegmentedControl>(sheet, "modeTabs"), Qt::LeftButton, {},
                      child<SegmentedControl>(sheet, "modeTabs")->segmentRect(1).center());
    EXPECT_EQ(store->inspectedFileTab(), 1);
    EXPECT_TRUE(child<QListView>(sheet, "fileHistoryList")->isVisible());
}

TEST_F(FileHistoryBlameSheetTest, HighlightsOnlyTheRowsInViewAndScrollsLongLinesSideways) {
    QList<BlameLine> lines;
    for (int number = 1; number <= 2000; ++number)
        lines.append({.lineNumber = number, .sha = "abcdef1234", .authorName = "Ada", .summary = "s",
                      .content = number == 5 ? QString(600, QLatin1Char('x')) : QStringLiteral("int x = 1;")});
    store->setInspectedBlameLines(lines);
    FileHistoryBlameSheet sheet(*store, "main.cpp");
    present(sheet);
    auto* blame = child<BlameView>(sheet, "blameView");
    blame->viewport()->repaint();
    const qsizetype visibleRows = blame->viewport()->height() / blame->rowHeight() + 2;
    EXPECT_GT(blame->highlightedLineCount(), 0);
    EXPECT_LE(blame->highlightedLineCount(), visibleRows);
    EXPECT_GT(blame->horizontalScrollBar()->maximum(), 0) << "the long line widens the content";

    blame->verticalScrollBar()->setValue(blame->verticalScrollBar()->maximum());
    blame->viewport()->repaint();
    EXPECT_LE(blame->highlightedLineCount(), visibleRows * 2);
}

TEST_F(FileHistoryBlameSheetTest, AFileThatHeadDoesNotHoldShowsBothEmptyStates) {
    repo->commitFile("a.txt", "one\n", "First");
    activate(*repo);
    openAndWait("untracked.txt", 0);
    FileHistoryBlameSheet sheet(*store, "untracked.txt");
    present(sheet);
    auto* noBlame = child<ContentUnavailableView>(sheet, "noBlameData");
    EXPECT_TRUE(noBlame->isVisible());
    EXPECT_EQ(noBlame->description(), "This file may be untracked or binary.");
    EXPECT_EQ(child<SegmentedControl>(sheet, "modeTabs")->titles().last(), "File History (0)");
    store->setInspectedFileTab(1);
    EXPECT_TRUE(child<ContentUnavailableView>(sheet, "noCommitHistory")->isVisible());
}

// The rightmost column of `row` whose colour differs from the row's background at its right end; -1 when none.
int inkRight(const QImage& image, int y) {
    const QColor background = image.pixelColor(image.width() - 2, y);
    for (int x = image.width() - 2; x >= 0; --x) {
        const QColor pixel = image.pixelColor(x, y);
        if (std::abs(pixel.lightness() - background.lightness()) > 40) return x;
    }
    return -1;
}

TEST_F(FileHistoryBlameSheetTest, ALineHoldingALineSeparatorShowsWholeInItsRow) {
    // Git blames two lines: the first holds U+2028 where the second holds a letter.
    const QByteArray tail(40, 'W');
    repo->commitFile("notes.txt", "a\xe2\x80\xa8" + tail + "\nab" + tail + "\n", "Add notes");
    activate(*repo);
    openAndWait("notes.txt", 0);
    FileHistoryBlameSheet sheet(*store, "notes.txt");
    sheet.resize(1400, 500);
    present(sheet);
    auto* blame = child<BlameView>(sheet, "blameView");
    ASSERT_EQ(blame->lines().size(), 2);
    const QImage image = blame->viewport()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    auto rowMiddle = [&](int row) { return int((6 + row * blame->rowHeight() + blame->rowHeight() / 2) * scale); };
    // Each row is drawn to its last letter: the line with U+2028 reaches as far as the one without.
    const int withSeparator = inkRight(image, rowMiddle(0));
    const int withLetter = inkRight(image, rowMiddle(1));
    const int letter = int(QFontMetrics(blame->font()).horizontalAdvance(u'W') * scale);
    EXPECT_GT(withLetter, 0);
    EXPECT_NEAR(withSeparator, withLetter, 2 * letter);
}

TEST_F(FileHistoryBlameSheetTest, EscapeClosesTheSheet) {
    FileHistoryBlameSheet sheet(*store, "a.txt");
    present(sheet);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(FileHistoryBlameSheetTest, JumpToCommitWhileABranchIsScopedShowsTheWholeHistory) {
    makeRenamedFile();
    const Branch main = store->activeRepository()->branches.first();
    store->setSidebarSelection(RepoSidebarDestination::localBranch(main.id));
    auto scoped = store->loadCommitsForSidebarSelection();
    ASSERT_TRUE(waitFor([&] { return scoped.isFinished(); }));
    ASSERT_TRUE(store->scopedCommits().has_value());
    openAndWait("src-core.py", 1);
    FileHistoryBlameSheet sheet(*store, "src-core.py");
    present(sheet);
    auto* list = child<QListView>(sheet, "fileHistoryList");
    const Commit target = store->inspectedFileCommits().last();

    clickJump(*list, list->model()->rowCount() - 1);

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::historyAll());
    EXPECT_FALSE(store->scopedCommits().has_value());
    ASSERT_TRUE(store->selectedCommit().has_value());
    EXPECT_EQ(store->selectedCommit()->sha, target.sha);
    EXPECT_NE(store->selectedCommit()->id, target.id) << "the history's own record is selected";
}

TEST_F(FileHistoryBlameSheetTest, JumpLoadsFurtherPagesOrSaysTheCommitIsNotThere) {
    const QString oldest = repo->commitFile("a.txt", "1\n", "One");
    repo->commitFile("a.txt", "2\n", "Two");
    repo->commitFile("a.txt", "3\n", "Three");
    store->setHistoryCommitLimit(1);
    activate(*repo);
    ASSERT_EQ(store->activeRepository()->commits.size(), 1);

    store->jumpToCommit(oldest);
    ASSERT_TRUE(waitFor([&] { return store->selectedCommit() && store->selectedCommit()->sha == oldest; }));

    store->jumpToCommit(QString(40, QLatin1Char('e')));
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Commit eeeeeee is not in the history");
    EXPECT_TRUE(toasts.last().isError);
}

} // namespace

// However many commits it counts, each tab holds its title in the chosen tab's bold weight, never "…".
TEST_F(FileHistoryBlameSheetTest, TheTabsHoldTheirCountedTitlesInBold) {
    store->openFileInspector("a.txt", 1);
    FileHistoryBlameSheet sheet(*store, "a.txt");
    present(sheet);
    auto* tabs = child<SegmentedControl>(sheet, "modeTabs");
    for (const int count : {0, 9, 100, 12345}) {
        store->setInspectedFileCommits(QList<Commit>(count));
        QCoreApplication::processEvents();
        SCOPED_TRACE(count);
        ASSERT_EQ(tabs->titles().last(), QStringLiteral("File History (%1)").arg(count));
        QFont bold = tabs->font();
        bold.setWeight(QFont::DemiBold);
        for (int index = 0; index < tabs->titles().size(); ++index) {
            // A segment draws its title 4 points in from each side.
            EXPECT_GE(tabs->segmentRect(index).width() - 8, QFontMetrics(bold).horizontalAdvance(tabs->titles()[index]))
                << tabs->titles()[index].toStdString();
        }
    }
}
