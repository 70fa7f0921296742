/*
 * Checks the CI inspector from its parts up to the whole. The first tests call the helpers for log
 * lines, status symbols, failed steps and run addresses directly, with small tables of inputs. The
 * later ones put a sheet over a store, change the store or click and type in the sheet, and read
 * the result back from widgets found by object name. Expected row numbers and counts come from the
 * data in CIFixtures.h.
 */
#include <gtest/gtest.h>

#include "CIFixtures.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/CIInspector/CIJobRowDelegate.h"
#include "UI/CIInspector/CILogLines.h"
#include "UI/CIInspector/CIPipelineInspectorSheet.h"
#include "UI/CIInspector/CIStatusSymbol.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

// Copies the views into strings of their own, so that the lines can be compared with a
// QStringList.
QStringList texts(const QList<QStringView>& lines) {
    QStringList result;
    for (const QStringView line : lines) result.append(line.toString());
    return result;
}

TEST(CILogLines, SplitsAtEveryBreakAndFiltersWithoutCase) {
    // Empty text is one empty line, not none; the sheet's log list shows one row for it.
    EXPECT_EQ(texts(CILogLines::split(u"")), QStringList{""});
    // The carriage return and the line feed each count as a break, so "\r\n" leaves an empty line
    // between "a" and "b", and the final "\n" leaves one at the end.
    EXPECT_EQ(texts(CILogLines::split(u"a\r\nb\n")), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(texts(CILogLines::split(u"a\u2028b")), (QStringList{"a", "b"}));

    const QList<QStringView> lines = CILogLines::split(u"ok\nTest FAILED\nfailure: x\n");
    // A filter of blanks alone keeps every line, the empty last one included.
    EXPECT_EQ(texts(CILogLines::filter(lines, u"   ")), texts(lines));
    // The filter is trimmed first, then matched anywhere in a line: "FAIL" finds both "FAILED" and
    // "failure".
    EXPECT_EQ(texts(CILogLines::filter(lines, u"  FAIL \n")), (QStringList{"Test FAILED", "failure: x"}));
    EXPECT_TRUE(CILogLines::filter(lines, u"nothing").isEmpty());
}

TEST(CILogLines, ColoursErrorsBeforeWarningsAndTogglesErrorsOnly) {
    struct Case {
        const char16_t* line;
        CILogLines::Kind kind;
    };
    // "warning: x failed" fits both kinds and must come out as an error. The words alone are not
    // enough: "0 errors, 2 warnings" and "fail" stay plain.
    for (const Case& c : {Case{u"warning: x failed", CILogLines::Kind::error}, Case{u"0 errors, 2 warnings", CILogLines::Kind::plain},
                          Case{u"##[ERROR]boom", CILogLines::Kind::error}, Case{u"Warning: old", CILogLines::Kind::warning},
                          Case{u"##[warning]w", CILogLines::Kind::warning}, Case{u"fail", CILogLines::Kind::plain}}) {
        EXPECT_EQ(CILogLines::classify(QStringView(c.line)), c.kind) << QString::fromUtf16(c.line).toStdString();
    }
    EXPECT_EQ(CILogLines::toggledErrorsOnly(""), QStringLiteral("error"));
    // Only the exact text "error" is cleared. Another case or a leading space counts as a
    // different filter and is replaced by "error".
    EXPECT_EQ(CILogLines::toggledErrorsOnly("error"), QString());
    EXPECT_EQ(CILogLines::toggledErrorsOnly("Error"), QStringLiteral("error"));
    EXPECT_EQ(CILogLines::toggledErrorsOnly(" error"), QStringLiteral("error"));
}

TEST(CIStatusSymbols, JudgeTheConclusionElseTheStatus) {
    struct Case {
        const char* status;
        std::optional<QString> conclusion;
        const char* symbol;
    };
    // Where the conclusion is nullopt the status decides: "queued" gives the clock, "completed"
    // the minus sign. The rows with status "x" show the conclusion deciding without help from the
    // status, and "FAILURE" shows that case does not matter.
    for (const Case& c : {Case{"queued", std::nullopt, "clock.fill"}, Case{"completed", std::nullopt, "minus.circle.fill"},
                          Case{"completed", "cancelled", "minus.circle.fill"}, Case{"completed", "FAILURE", "xmark.circle.fill"},
                          Case{"in_progress", "", "minus.circle.fill"}, Case{"x", "passed", "checkmark.circle.fill"},
                          Case{"x", "timed_out", "xmark.circle.fill"}, Case{"running", std::nullopt, "clock.fill"}}) {
        EXPECT_EQ(CIStatusSymbol::of(QString::fromLatin1(c.status), c.conclusion, QApplication::palette()).symbol,
                  QString::fromLatin1(c.symbol))
            << c.status << " " << c.conclusion.value_or("-").toStdString();
    }
}

TEST(CIJobRows, ListOnlyStepsThatFailed) {
    // Of this job's three steps, one has the conclusion "failure" and one "failed"; only the first
    // is listed.
    const auto failed = CIJobRowDelegate::failedSteps(sampleJobs()[1]);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].name, QStringLiteral("Run unit tests"));
    EXPECT_TRUE(CIJobRowDelegate::failedSteps(sampleJobs()[0]).isEmpty());
}

TEST(CIRunPages, OpenOnlyWebAddresses) {
    CIPipelineRunInfo run;
    // A run whose address was never set has no page.
    EXPECT_FALSE(CIPipelineInspectorSheet::runPage(run));
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "not a url", "https://"}) {
        run.htmlURL = QString::fromLatin1(refused);
        EXPECT_FALSE(CIPipelineInspectorSheet::runPage(run)) << refused;
    }
    for (const char* accepted : {"https://github.com/o/r/actions/runs/1", "http://gitlab.local/p/-/pipelines/7"}) {
        run.htmlURL = QString::fromLatin1(accepted);
        EXPECT_EQ(CIPipelineInspectorSheet::runPage(run), QUrl(QString::fromLatin1(accepted))) << accepted;
    }
}

// Each test gets a fresh store and sheet. The store is declared first because members are built in
// order and destroyed in reverse, so it outlives the sheet that refers to it.
class CIPipelineInspectorSheetTest : public testing::Test {
protected:
    template <typename Widget>
    Widget* child(const char* name) {
        auto* widget = sheet.findChild<Widget*>(name);
        // An ASSERT cannot be used in a function that returns a value, so this only records the
        // missing name and the caller still receives null.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Asks whether the widget would show within the sheet, since these tests never show the sheet
    // itself.
    bool visible(const char* name) { return child<QWidget>(name)->isVisibleTo(&sheet); }

    WorkspaceStore store;
    CIPipelineInspectorSheet sheet{store};
};

TEST_F(CIPipelineInspectorSheetTest, ShowsTheStoresStateInEachPane) {
    // Loading begins with no runs yet, so the run list and the rerun button are hidden and the
    // jobs pane says that it is loading.
    store.setIsLoadingCI(true);
    EXPECT_FALSE(visible("runList"));
    EXPECT_FALSE(visible("rerunFailedButton"));
    EXPECT_EQ(child<QLabel>("jobsMessage")->text(), QStringLiteral("Loading jobs…"));
    EXPECT_FALSE(child<QPushButton>("copyLogButton")->isEnabled());
    EXPECT_EQ(child<QListView>("logList")->model()->rowCount(), 1);  // an empty log is one empty line

    store.setCiPipelineRuns(sampleRuns());
    store.setSelectedCIRunID(899);  // its address is no web page
    store.setIsLoadingCI(false);
    EXPECT_TRUE(visible("runList"));
    EXPECT_TRUE(visible("rerunFailedButton"));
    EXPECT_TRUE(visible("rerunAllButton"));
    EXPECT_FALSE(visible("openRunInBrowserButton"));
    EXPECT_EQ(child<QListView>("runList")->currentIndex().row(), 2);
    // Run 899 is selected, yet the pane says this because there are no jobs to list and loading is
    // over.
    EXPECT_EQ(child<QLabel>("jobsMessage")->text(), QStringLiteral("Select a run"));
    store.setSelectedCIRunID(901);
    EXPECT_TRUE(visible("openRunInBrowserButton"));

    store.setCiJobs(sampleJobs());
    store.setSelectedCIJobID(2);
    EXPECT_TRUE(visible("jobList"));
    // Job 2 is the second in the list, hence row 1.
    EXPECT_EQ(child<QListView>("jobList")->currentIndex().row(), 1);

    store.setIsLoadingCILog(true);
    EXPECT_FALSE(visible("logList"));
    // The text arrives while loading is still on; the list is expected back once loading ends.
    store.setCiJobLogText(sampleLog());
    store.setIsLoadingCILog(false);
    EXPECT_TRUE(visible("logList"));
    EXPECT_TRUE(child<QPushButton>("copyLogButton")->isEnabled());
    EXPECT_EQ(child<QListView>("logList")->model()->rowCount(), 13);
}

TEST_F(CIPipelineInspectorSheetTest, FiltersTheLogAndNumbersTheShownLines) {
    store.setCiJobLogText(sampleLog());
    auto* list = child<QListView>("logList");
    QTest::keyClicks(child<QLineEdit>("logFilterField"), " FAILED ");
    // Stops the test on a wrong count, because the next check reads row 0.
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_TRUE(list->model()->index(0, 0).data().toString().contains(u"***Failed"));

    // " FAILED " is not exactly "error", so the button replaces the filter instead of clearing it.
    QTest::mouseClick(child<QPushButton>("errorsOnlyButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("logFilterField")->text(), QStringLiteral("error"));
    // Again two rows, but different ones: the failed expectation in StoreTest.cpp and the exit
    // code line.
    EXPECT_EQ(list->model()->rowCount(), 2);
    QTest::mouseClick(child<QPushButton>("errorsOnlyButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("logFilterField")->text(), QString());
    EXPECT_EQ(list->model()->rowCount(), 13);
}

TEST_F(CIPipelineInspectorSheetTest, CopiesTheWholeLogAndIgnoresAJobWithoutASelectedRun) {
    store.setCiJobLogText(sampleLog());
    // The filter leaves two lines on show, so the clipboard check proves that copying takes the
    // whole log and not just the visible rows.
    QTest::keyClicks(child<QLineEdit>("logFilterField"), "error");
    QTest::mouseClick(child<QPushButton>("copyLogButton"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), sampleLog());
    ASSERT_TRUE(store.toast().has_value());
    EXPECT_EQ(store.toast()->title, QStringLiteral("Copied job log to clipboard"));

    store.setCiJobs(sampleJobs());
    auto* jobs = child<QListView>("jobList");
    // The store has jobs but no selected run, so choosing the third row must leave the selected
    // job unset.
    jobs->setCurrentIndex(jobs->model()->index(2, 0));
    EXPECT_EQ(store.selectedCIJobID(), std::nullopt);
}

}  // namespace
