#include "UI/RefSheets/RefSheetTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Tools/CompareRefsSheet.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTextDocument>
#include <QToolButton>

namespace {

class CompareRefsSheetTest : public RefSheetTest {
protected:
    // main and topic part at "Base"; topic adds two files, main one commit of its own.
    void SetUp() override {
        RefSheetTest::SetUp();
        repo->commitFile("README.md", "read me\n", "Base");
        repo->createBranch("topic");
        repo->checkout("topic");
        repo->commitFile("src/app.cpp", "int main() {}\n", "Add the app");
        repo->commitFile("notes.txt", "one\ntwo\n", "Add notes");
        repo->checkout("main");
        repo->commitFile("README.md", "read me first\n", "Main edits the readme");
        repo->tag("v1.0");
        activate(*repo);
    }

    void waitForComparison() { ASSERT_TRUE(waitFor([&] { return !store->isLoadingComparison(); })); }

    static QStringList menuTitles(DesignButton& button) {
        QStringList titles;
        for (QAction* action : button.menu()->actions()) titles.append(action->text());
        return titles;
    }
};

}  // namespace

TEST_F(CompareRefsSheetTest, ShowsTheFilesBesideTheDiffAndTheCommitsOfEachSide) {
    store->openCompareSheet(std::nullopt, "topic");
    CompareRefsSheet sheet(*store);
    present(sheet);
    waitForComparison();

    EXPECT_EQ(child<DesignButton>(sheet, "baseRefMenu")->text(), "main");
    EXPECT_EQ(child<DesignButton>(sheet, "compareRefMenu")->text(), "topic");
    auto* tabs = child<SegmentedControl>(sheet, "compareTabs");
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->titles(), (QStringList{"Files (2)", "In topic (2)", "Only in main (1)"}));
    EXPECT_EQ(child<QLabel>(sheet, "totalAdditions")->text(), "+3");
    EXPECT_EQ(child<QLabel>(sheet, "totalDeletions")->text(), "-0");
    auto* files = child<QListView>(sheet, "compareFileList");
    EXPECT_TRUE(files->isVisible());
    EXPECT_EQ(files->model()->rowCount(), 2);
    EXPECT_EQ(files->currentIndex().row(), 0) << "the first file is chosen";
    auto* diff = child<DiffView>(sheet, "compareDiffView");
    ASSERT_TRUE(diff->file().has_value());
    EXPECT_FALSE(diff->file()->hunks.isEmpty());

    // Choosing the other file shows its diff; the highlight follows the store.
    const QString second = store->compareResult()->changedFiles.at(1).path;
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(1, 0)).center());
    ASSERT_TRUE(waitFor([&] { return diff->file() && diff->file()->path == second && !diff->file()->hunks.isEmpty(); }));
    EXPECT_EQ(files->currentIndex().row(), 1);

    tabs->setCurrentIndex(1);
    auto* commits = child<QListView>(sheet, "compareCommitList");
    EXPECT_TRUE(commits->isVisible());
    EXPECT_EQ(commits->model()->rowCount(), 2);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(commits->model()->rowCount(), 1);
}

TEST_F(CompareRefsSheetTest, MenusSwapAndTheRangeControlCompareAgain) {
    store->openCompareSheet("main", "topic");
    CompareRefsSheet sheet(*store);
    present(sheet);
    waitForComparison();
    auto* base = child<DesignButton>(sheet, "baseRefMenu");
    EXPECT_EQ(menuTitles(*base), (QStringList{"main", "topic", "refs/tags/v1.0"}));

    child<DesignButton>(sheet, "swapRefsButton")->click();
    EXPECT_EQ(store->compareBaseRef(), "topic");
    EXPECT_EQ(store->compareTargetRef(), "main");
    waitForComparison();
    EXPECT_EQ(child<SegmentedControl>(sheet, "compareTabs")->titles().at(1), "In main (1)");

    // 2-dot compares the tips: main's own readme edit now counts among the files.
    auto* range = child<SegmentedControl>(sheet, "rangeControl");
    range->setCurrentIndex(1);
    EXPECT_FALSE(store->compareUseThreeDot());
    waitForComparison();
    EXPECT_EQ(store->compareResult()->changedFiles.size(), 3);

    base->menu()->actions().at(2)->trigger();  // v1.0
    EXPECT_EQ(store->compareBaseRef(), "refs/tags/v1.0");
    waitForComparison();
    EXPECT_EQ(store->compareResult()->baseRef, "refs/tags/v1.0");
}

TEST_F(CompareRefsSheetTest, ARefsToolTipShowsItsNameAsWritten) {
    const QString tag = "<b>v2</b>";  // markup git takes in a tag's name
    repo->tag(tag);
    store->openCompareSheet("main", tag);
    CompareRefsSheet sheet(*store);
    present(sheet);
    waitForComparison();
    const QString toolTip = child<DesignButton>(sheet, "compareRefMenu")->toolTip();
    // Qt draws a tooltip that looks like markup as rich text.
    QTextDocument shown;
    if (Qt::mightBeRichText(toolTip)) shown.setHtml(toolTip);
    else shown.setPlainText(toolTip);
    EXPECT_EQ(shown.toPlainText(), tag);
}

TEST_F(CompareRefsSheetTest, PlaceholdersForNoResultIdenticalRefsAndNoCommits) {
    CompareRefsSheet sheet(*store);
    present(sheet);
    auto* placeholder = child<ContentUnavailableView>(sheet, "comparePlaceholder");
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->title(), "Choose Two Refs to Compare");
    EXPECT_EQ(child<DesignButton>(sheet, "baseRefMenu")->text(), "Select\u2026");
    EXPECT_FALSE(child<SegmentedControl>(sheet, "compareTabs")->isVisible());

    store->openCompareSheet("main", "v1.0");
    waitForComparison();
    EXPECT_EQ(placeholder->title(), "No File Differences");
    EXPECT_EQ(placeholder->description(), "main and v1.0 have identical content.");
    child<SegmentedControl>(sheet, "compareTabs")->setCurrentIndex(1);
    EXPECT_EQ(placeholder->title(), "No Diverging Commits");
}

TEST_F(CompareRefsSheetTest, TheWhitespaceAndContextControlsReloadTheComparedFilesDiff) {
    // Between the tips, topic's readme differs from main's by a trailing blank only, and long.txt by its
    // tenth line.
    QByteArray lines;
    for (int i = 1; i <= 20; ++i) lines += QByteArray::number(i) + "\n";
    repo->commitFile("long.txt", lines, "Main adds a long file");
    repo->checkout("topic");
    repo->commitFile("README.md", "read me first \n", "Topic edits the readme");
    repo->commitFile("long.txt", QByteArray(lines).replace("\n10\n", "\nten\n"), "Topic adds the long file");
    repo->checkout("main");
    store->setCompareUseThreeDot(false);
    store->openCompareSheet("main", "topic");
    CompareRefsSheet sheet(*store);
    present(sheet);
    waitForComparison();
    auto* diff = child<DiffView>(sheet, "compareDiffView");
    const auto shows = [&](const QString& path, qsizetype lineCount) {
        return waitFor([&] {
            if (!diff->file() || diff->file()->path != path) return false;
            qsizetype count = 0;
            for (const DiffHunk& hunk : diff->file()->hunks) count += hunk.lines.size();
            return count == lineCount;
        });
    };
    const auto fileNamed = [&](const QString& path) {
        for (const FileChange& file : store->compareResult()->changedFiles)
            if (file.path == path) return file;
        ADD_FAILURE() << "no " << path.toStdString();
        return FileChange{};
    };

    store->loadCompareDiff(fileNamed("README.md"));
    ASSERT_TRUE(shows("README.md", 2));
    child<QToolButton>(sheet, "diffIgnoreWhitespace")->click();
    EXPECT_TRUE(store->ignoreWhitespace());
    EXPECT_TRUE(shows("README.md", 0)) << "a change of white space only is left out";

    store->loadCompareDiff(fileNamed("long.txt"));
    ASSERT_TRUE(shows("long.txt", 8));
    store->setDiffContextLines(99);
    EXPECT_TRUE(shows("long.txt", 21)) << "the whole file";
}
