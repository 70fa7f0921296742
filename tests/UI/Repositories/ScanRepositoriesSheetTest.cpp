/*
 * Runs the scan sheet over a temporary folder tree and checks what it shows, what it preselects
 * and what it adds to the store. A test lays out folders, fills the store where the case needs it,
 * builds the sheet and starts a scan. A scan finishes in its own time, so the helpers wait for it
 * before rows, counts or selection are read. The checks then go through the same widgets a user
 * touches, found by object name, and end at the store, the toasts or the dialog result.
 */
#include "UI/Sheets/SheetTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/LinkButton.h"
#include "UI/Repositories/ScanRepositoriesSheet.h"
#include "UI/Repositories/ScanRepositoriesSheetModel.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class ScanRepositoriesSheetTest : public SheetTest {
protected:
    // A .git folder with a HEAD file is all that stands in for a repository; git itself is not
    // run. mkpath() makes missing parents too, so "clients/acme" needs no step for "clients". A
    // failed ASSERT leaves this helper but not the calling test.
    void repository(const QString& relative) const {
        QDir().mkpath(tree.filePath(relative + "/.git"));
        QFile head(tree.filePath(relative + "/.git/HEAD"));
        ASSERT_TRUE(head.open(QIODevice::WriteOnly));
        head.write("ref: refs/heads/main\n");
    }
    // Relies on the sheet already reporting a scan when this is called; were isScanning() still
    // false, the wait would end at once and the test would read old results.
    static void waitForScan(ScanRepositoriesSheet& sheet) {
        ASSERT_TRUE(waitFor([&] { return !sheet.isScanning(); }));
    }
    static void scan(ScanRepositoriesSheet& sheet, const QString& folder) {
        sheet.scanFolder(folder);
        waitForScan(sheet);
    }
    static QString text(const QWidget& sheet, const char* name) { return child<QLabel>(sheet, name)->text(); }
    // Reads the names through the view's own model, so rows hidden by the filter are missing here
    // as they are on screen.
    static QStringList rows(const QWidget& sheet) {
        auto* list = child<QListView>(sheet, "scanResultsList");
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row) names.append(list->model()->index(row, 0).data().toString());
        return names;
    }
    // Finds the row by its shown name and clicks the first match. indexOf() gives -1 for a name
    // that is filtered out, and the ASSERT stops before an invalid index is turned into a click
    // position.
    static void clickRow(const QWidget& sheet, const QString& name) {
        auto* list = child<QListView>(sheet, "scanResultsList");
        const int row = int(rows(sheet).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }

    // Deleted with its contents when the fixture goes; gtest builds a new fixture per test, so no
    // test finds another's folders.
    QTemporaryDir tree;
};

TEST_F(ScanRepositoriesSheetTest, CountsSelectionFilterAndAddingFollowTheHits) {
    // Five repositories, two of them stored below, give 5 - 2 = 3 new ones. "deep/x/y" lies three
    // levels down, just within the depth the sheet starts with.
    for (const char* path : {"alpha", "beta", "clients/acme", "clients/beta-site", "deep/x/y"}) repository(path);
    store->setRepositories({{.name = "alpha", .localPath = tree.filePath("alpha")},
                            {.name = "beta", .localPath = tree.filePath("beta")}});
    ScanRepositoriesSheet sheet(*store);
    present(sheet);
    scan(sheet, tree.path());

    EXPECT_EQ(text(sheet, "scanCounts"), "5 found \u00B7 3 new \u00B7 2 added");
    EXPECT_EQ(sheet.selectedIDs().size(), 3) << "every new hit is preselected, none already added";
    EXPECT_EQ(text(sheet, "scanStatus"), "3 repositories selected");
    EXPECT_EQ(child<QPushButton>(sheet, "confirmButton")->text(), "Add 3 Repositories");

    clickRow(sheet, "alpha");  // already added: nothing
    // "acme" was preselected, so the click takes it out: 3 - 1 = 2.
    clickRow(sheet, "acme");
    EXPECT_EQ(sheet.selectedIDs().size(), 2);
    EXPECT_EQ(child<QPushButton>(sheet, "confirmButton")->text(), "Add 2 Repositories");

    // The filter narrows the rows; "Select All New" and "Deselect" act on what it shows.
    retype(*child<QLineEdit>(sheet, "scanSearchField"), "  CLIENTS ");
    // The filter text is trimmed and compared without regard to case. Neither name contains
    // "clients", so the match comes from the folder path.
    EXPECT_EQ(rows(sheet), (QStringList{"acme", "beta-site"}));
    child<LinkButton>(sheet, "deselectButton")->click();
    // Selected before were "beta-site" and "y"; Deselect drops the visible "beta-site" and leaves
    // "y". Select All New then adds the two visible rows, 1 + 2 = 3.
    EXPECT_EQ(sheet.selectedIDs().size(), 1) << "the hidden selection stays";
    child<LinkButton>(sheet, "selectAllNewButton")->click();
    EXPECT_EQ(sheet.selectedIDs().size(), 3);
    retype(*child<QLineEdit>(sheet, "scanSearchField"), "nothing like it");
    EXPECT_EQ(child<ContentUnavailableView>(sheet, "scanEmptyState")->title(), "No Matching Repositories");
    EXPECT_EQ(child<ContentUnavailableView>(sheet, "scanEmptyState")->description(),
              "Try clearing the filter to see all 5 discovered repositories.");
    retype(*child<QLineEdit>(sheet, "scanSearchField"), "");
    child<LinkButton>(sheet, "deselectButton")->click();
    EXPECT_TRUE(sheet.selectedIDs().isEmpty()) << "without a filter Deselect clears everything";
    EXPECT_EQ(text(sheet, "scanStatus"), "Select repositories to add to KelvoGit");
    EXPECT_FALSE(child<QPushButton>(sheet, "confirmButton")->isEnabled());
    EXPECT_EQ(child<QPushButton>(sheet, "confirmButton")->text(), "Add Repositories");

    clickRow(sheet, "acme");
    // With one row picked, Return accepts the sheet and the store grows from 2 to 3.
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_EQ(store->repositories().size(), 3);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "Added 1 repository");
}

TEST_F(ScanRepositoriesSheetTest, EmptyResultsSayHowDeepTheScanLooked) {
    ScanRepositoriesSheet sheet(*store);
    present(sheet);
    scan(sheet, tree.path());
    // The pointer is kept across the second scan, so the sheet has to update this view rather than
    // replace it.
    auto* empty = child<ContentUnavailableView>(sheet, "scanEmptyState");
    EXPECT_EQ(empty->title(), "No Git Repositories Found");
    EXPECT_TRUE(empty->description().contains("within 3 levels of ")) << empty->description().toStdString();

    // No scanFolder() call follows; changing the picker has to start the new scan by itself.
    child<QComboBox>(sheet, "depthPicker")->setCurrentIndex(0);
    waitForScan(sheet);
    EXPECT_TRUE(empty->description().contains("within 1 level of ")) << empty->description().toStdString();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_TRUE(store->repositories().isEmpty());
}

TEST_F(ScanRepositoriesSheetTest, AReplacedScanNeverWritesItsHits) {
    repository("first/one");
    repository("second/two");
    ScanRepositoriesSheet sheet(*store);
    // The second call comes without waiting, so the first scan may still be running when it is
    // replaced.
    sheet.scanFolder(tree.filePath("first"));
    sheet.scanFolder(tree.filePath("second"));
    waitForScan(sheet);
    QTest::qWait(300);  // the first scan's result, whenever it comes, is dropped
    ASSERT_EQ(sheet.discovered().size(), 1);
    EXPECT_EQ(sheet.discovered()[0].name, "two");
}

TEST_F(ScanRepositoriesSheetTest, TheAssignmentPickerStartsOnTheFolderTheLibraryShows) {
    // The folder list and the filter both take their id from this one object; two separately made
    // folders would not be sure to match.
    const LogicalFolder work{.name = "Work"};
    struct Case {
        std::vector<LogicalFolder> folders;
        LibraryFilter filter;
        QString current;
        int count;
    };
    // One folder gives 2 modes + 1 divider + 1 folder = 4 entries. The favorites filter names no
    // folder, so the picker stays on "Ungrouped" although a folder exists.
    for (const Case& c : {Case{{}, LibraryFilter::all(), "Ungrouped", 2},
                          Case{{work}, LibraryFilter::folder(work.id), "Work", 4},
                          Case{{work}, LibraryFilter::favorites(), "Ungrouped", 4}}) {
        // Folders and filter must be in the store before the sheet is built, as the picker is read
        // straight after construction.
        store->setLogicalFolders(QList<LogicalFolder>(c.folders.begin(), c.folders.end()));
        store->setLibraryFilter(c.filter);
        ScanRepositoriesSheet sheet(*store);
        auto* picker = child<QComboBox>(sheet, "assignmentPicker");
        EXPECT_EQ(picker->currentText(), c.current);
        EXPECT_EQ(picker->count(), c.count) << "two modes, then a divider and the folders when there are any";
    }
}

}  // namespace
