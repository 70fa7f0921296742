// An unchanged run shown whole, unfolded, or a conflict's side can be far taller than the view: each mode
// paints only the lines that meet the area it paints, so a repaint costs the screen, not the run.
#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "Core/State/StoreTestSupport.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/HunkCardsCanvas.h"
#include "UI/ConflictResolution/ThreeWayColumnsView.h"
#include "support/PaintedTexts.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>

namespace {

// A file of `lines` unchanged lines ("line 1", ...), then a conflict block whose sides hold `sideLines`
// lines each ("ours 1", ..., "theirs 1", ...), then one more line.
ConflictFileDocument tallFile(int lines, int sideLines) {
    QString text;
    for (int line = 1; line <= lines; ++line) text += QStringLiteral("line %1\n").arg(line);
    text += QStringLiteral("<<<<<<< HEAD\n");
    for (int line = 1; line <= sideLines; ++line) text += QStringLiteral("ours %1\n").arg(line);
    text += QStringLiteral("=======\n");
    for (int line = 1; line <= sideLines; ++line) text += QStringLiteral("theirs %1\n").arg(line);
    text += QStringLiteral(">>>>>>> other\nlast\n");
    ConflictFileDocument document{.path = QStringLiteral("tall.txt"), .rawWorkingText = text};
    document.segments = GitParsers::parseConflictMarkers(text);
    return document;
}

// Each mode's view over `session`, and the painted canvas inside it.
struct ModeView {
    const char* mode;
    std::function<QWidget*(ConflictResolverSession&)> make;
    const char* canvas;
    bool sidesShownTwice;  // in its own column and, taken, in the merged one
};

const ModeView modeViews[] = {
    {"Visual 3-Way", [](ConflictResolverSession& session) -> QWidget* { return new ThreeWayColumnsView(session); },
     "threeWayConflictCanvas", true},
    {"Hunk Cards",
     [](ConflictResolverSession& session) -> QWidget* {
         auto* area = new QScrollArea;
         area->setWidgetResizable(true);
         area->setWidget(new HunkCardsCanvas(session));
         return area;
     },
     "hunkCardsCanvas", false},
};

using TallRunsPaintWhatShows = StoreTest;

}  // namespace

TEST_F(TallRunsPaintWhatShows, ARepaintOfATallRunOrSideCostsTheScreen) {
    struct Case { const char* what; int runLines, sideLines; };
    for (const Case& c : {Case{"an unfolded run", 60000, 1}, Case{"a side", 3, 30000}}) {
        for (const ModeView& mode : modeViews) {
            SCOPED_TRACE(std::string(c.what) + " in " + mode.mode);
            WorkspaceStore store;
            store.setActiveConflictDocument(tallFile(c.runLines, c.sideLines));
            ConflictResolverSession session(store, QStringLiteral("tall.txt"));
            session.setCollapseUnchanged(false);
            session.setBlockChoice(ConflictResolutionChoice::both, 1);
            std::unique_ptr<QWidget> view(mode.make(session));
            view->resize(1280, 700);
            view->show();
            QCoreApplication::processEvents();
            QImage screen(view->size(), QImage::Format_ARGB32_Premultiplied);
            QElapsedTimer timer;
            timer.start();
            view->render(&screen);
            // Painted whole, tens of thousands of lines take seconds; the screen's few dozen, milliseconds.
            EXPECT_LT(timer.elapsed(), 1500);
        }
    }
}

TEST_F(TallRunsPaintWhatShows, EveryLineOfARunOrSidePaintedWholeIsPainted) {
    WorkspaceStore store;
    store.setActiveConflictDocument(tallFile(300, 200));
    ConflictResolverSession session(store, QStringLiteral("tall.txt"));
    session.setCollapseUnchanged(false);
    session.setBlockChoice(ConflictResolutionChoice::both, 1);
    for (const ModeView& mode : modeViews) {
        SCOPED_TRACE(mode.mode);
        std::unique_ptr<QWidget> view(mode.make(session));
        view->resize(1280, 700);
        view->show();
        QCoreApplication::processEvents();
        auto* canvas = view->findChild<QWidget*>(QString::fromLatin1(mode.canvas));
        ASSERT_TRUE(canvas);
        const QStringList texts = paintedTexts(*canvas);
        for (const int line : {1, 2, 150, 299, 300})
            EXPECT_TRUE(texts.contains(QStringLiteral("line %1").arg(line))) << line;
        for (const int line : {1, 100, 200}) {
            EXPECT_EQ(texts.count(QStringLiteral("ours %1").arg(line)), mode.sidesShownTwice ? 2 : 1) << line;
            EXPECT_EQ(texts.count(QStringLiteral("theirs %1").arg(line)), mode.sidesShownTwice ? 2 : 1) << line;
        }
    }
}
