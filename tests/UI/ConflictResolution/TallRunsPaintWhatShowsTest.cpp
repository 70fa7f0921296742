// An unchanged run shown whole, unfolded, can be far taller than the view: each mode paints only the lines
// that meet the area it paints, so a repaint costs the screen, not the run.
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

// A file of `lines` unchanged lines ("line 1", ...), then one conflict block, then one more line.
ConflictFileDocument tallRun(int lines) {
    QString text;
    for (int line = 1; line <= lines; ++line) text += QStringLiteral("line %1\n").arg(line);
    text += QStringLiteral("<<<<<<< HEAD\nours\n=======\ntheirs\n>>>>>>> other\nlast\n");
    ConflictFileDocument document{.path = QStringLiteral("tall.txt"), .rawWorkingText = text};
    document.segments = GitParsers::parseConflictMarkers(text);
    return document;
}

// Each mode's view over `session`, and the painted canvas inside it.
struct ModeView {
    const char* mode;
    std::function<QWidget*(ConflictResolverSession&)> make;
    const char* canvas;
};

const ModeView modeViews[] = {
    {"Visual 3-Way", [](ConflictResolverSession& session) -> QWidget* { return new ThreeWayColumnsView(session); },
     "threeWayConflictCanvas"},
    {"Hunk Cards",
     [](ConflictResolverSession& session) -> QWidget* {
         auto* area = new QScrollArea;
         area->setWidgetResizable(true);
         area->setWidget(new HunkCardsCanvas(session));
         return area;
     },
     "hunkCardsCanvas"},
};

using TallRunsPaintWhatShows = StoreTest;

}  // namespace

TEST_F(TallRunsPaintWhatShows, ARepaintOfAnUnfoldedRunCostsTheScreen) {
    WorkspaceStore store;
    store.setActiveConflictDocument(tallRun(60000));
    ConflictResolverSession session(store, QStringLiteral("tall.txt"));
    session.setCollapseUnchanged(false);
    for (const ModeView& mode : modeViews) {
        SCOPED_TRACE(mode.mode);
        std::unique_ptr<QWidget> view(mode.make(session));
        view->resize(1280, 700);
        view->show();
        QCoreApplication::processEvents();
        QImage screen(view->size(), QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer timer;
        timer.start();
        view->render(&screen);
        // Painted whole, the run's 60,000 lines take many seconds; the screen's few dozen, milliseconds.
        EXPECT_LT(timer.elapsed(), 1500);
    }
}

TEST_F(TallRunsPaintWhatShows, EveryLineOfARunPaintedWholeIsPainted) {
    WorkspaceStore store;
    store.setActiveConflictDocument(tallRun(300));
    ConflictResolverSession session(store, QStringLiteral("tall.txt"));
    session.setCollapseUnchanged(false);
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
    }
}
