// Renders the review pane in its main states, in light and dark; with KELVO_SCREENSHOT_DIR set (see
// scripts/screenshots) the images are saved there, to be looked at.

#include "UI/AppearancePalettes.h"
#include "UI/Review/PRInlineReviewView.h"
#include "UI/Review/ReviewCommentComposer.h"
#include "UI/Review/ReviewDiffCanvas.h"
#include "UI/Review/ReviewVerdictPopover.h"
#include "UI/ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <memory>

namespace {

// Two hunks, with changes in both. Rows are counted through the whole patch without the "@@"
// lines, so adding or removing a line here moves the row that the composer test picks by index.
const QString screenshotPatch = QStringLiteral(
    "@@ -12,9 +12,11 @@ void GraphLayout::assignLanes(const QList<Commit>& commits)\n"
    "     QHash<QString, int> laneOf;\n"
    "     int nextLane = 0;\n"
    "-    for (const Commit& commit : commits) {\n"
    "-        laneOf[commit.sha] = nextLane++;\n"
    "+    // Merges keep the left lane; long-lived branches keep their column.\n"
    "+    for (const Commit& commit : commits) {\n"
    "+        const int lane = laneOf.value(commit.sha, nextLane);\n"
    "+        if (lane == nextLane) ++nextLane;\n"
    "+        laneOf[commit.sha] = lane;\n"
    "     }\n"
    "     return laneOf;\n"
    " }\n"
    "@@ -40,4 +42,4 @@ int GraphLayout::width() const\n"
    " {\n"
    "-    return m_lanes * 14;\n"
    "+    return m_lanes * laneWidth;\n"
    " }\n");

// The order matters: the first file is the one shown when nothing is chosen, and it is the file
// the comments below belong to. "docs/graph.png" has no patch, which the picture of the missing
// text patch needs.
QList<PRChangedFile> files() {
    return {
        PRChangedFile{.filename = "src/UI/History/GraphLayout.cpp", .status = "modified", .additions = 6, .deletions = 3,
                      .patch = screenshotPatch},
        PRChangedFile{.filename = "src/UI/History/GraphLayout.h", .status = "modified", .additions = 1, .deletions = 0,
                      .patch = "@@ -3 +3,2 @@\n int width() const;\n+static constexpr int laneWidth = 14;"},
        PRChangedFile{.filename = "docs/graph.png", .status = "added", .additions = 0, .deletions = 0},
        PRChangedFile{.filename = "README.md", .status = "removed", .additions = 0, .deletions = 12, .patch = "@@ -1 +0,0 @@\n-# Old"},
    };
}

QList<PRReviewComment> comments() {
    const QString path = "src/UI/History/GraphLayout.cpp";
    return {
        PRReviewComment{.id = "1", .path = path, .line = 16, .side = "RIGHT", .authorLogin = "ann",
                        .body = "Could the lane lookup move into a helper? It reads the hash twice per commit."},
        PRReviewComment{.id = "2", .path = path, .line = 16, .side = "RIGHT", .authorLogin = "bob",
                        .body = "<b>Good point</b> — I'll fold it into assignLane()."},
        PRReviewComment{.id = "3", .path = path, .line = 43, .side = "LEFT", .authorLogin = "cy", .body = "Magic number gone, nice."},
    };
}

// Runs each test once per appearance; the parameter is true for dark.
class ReviewScreenshots : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The palette belongs to the whole application and would leak into later tests, so it is
        // kept here and put back in TearDown().
        previous = QApplication::palette();
        QApplication::setPalette(GetParam() ? AppearancePalettes::dark() : AppearancePalettes::light());
        // Empty callbacks are enough, as no test here posts, submits or refreshes.
        pane = std::make_unique<PRInlineReviewView>(PRInlineReviewView::Callbacks{});
        pane->resize(1100, 640);
        pane->show();
    }
    void TearDown() override {
        // The pane goes first, so it is not restyled when the old palette comes back.
        pane.reset();
        QApplication::setPalette(previous);
    }
    // The ending keeps the two appearances apart, as in "review-files-light" and
    // "review-files-dark".
    QString name(const QString& state) const { return "review-" + state + (GetParam() ? "-dark" : "-light"); }
    // Lays out what the last change asked for, as the event loop would before the next frame.
    void save(QWidget& widget, const QString& state) const {
        QCoreApplication::processEvents();
        ScreenshotSupport::save(widget, name(state));
    }

    QPalette previous;
    std::unique_ptr<PRInlineReviewView> pane;
};

}  // namespace

TEST_P(ReviewScreenshots, FilesThreadsAndComposer) {
    pane->setFiles(files());
    pane->setComments(comments());
    ReviewDiffCanvas& canvas = *pane->diffCanvas();
    const QStringList keys = canvas.lineKeys();
    canvas.toggleComposer(keys.value(9));
    // Written after the composer is open, because opening it on a row starts with an empty draft.
    canvas.composer()->findChild<QPlainTextEdit*>()->setPlainText("Should this stay at 14 for dense graphs?");
    save(*pane, "files");
}

TEST_P(ReviewScreenshots, EmptyAndLoadingStates) {
    // Both pictures without files have to come before setFiles(), since loading with files keeps
    // the split view.
    pane->setLoading(true);
    save(*pane, "loading");
    pane->setLoading(false);
    save(*pane, "no-files");
    pane->setFiles(files());
    // Has to be selected by name, as the first file would be shown otherwise.
    pane->selectFile("docs/graph.png");
    save(*pane, "no-text-patch");
}

TEST_P(ReviewScreenshots, VerdictPopover) {
    pane->setFiles(files());
    ReviewVerdictPopover& popover = *pane->verdictPopover();
    popover.setReviewBodyDraft("Looks good once the lane width is shared.");
    // The popover is rendered on its own and never opened here, so it gets its size from its
    // content, after the draft is in.
    popover.adjustSize();
    save(popover, "verdict");
}

// Three tests in two appearances make six runs. The names replace the plain index in the test name
// and have to differ from each other.
INSTANTIATE_TEST_SUITE_P(Appearances, ReviewScreenshots, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });
