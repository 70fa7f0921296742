// The diff viewer offscreen: what it shows for a file, the gestures over its code, and the store
// operations its buttons reach, against a real repository.

#include "Core/GitEngine/TextViewRows.h"
#include "Core/State/StoreActionTestSupport.h"
#include "UI/DiffViewer/DiffHunkCanvas.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/DiffViewer/SVGDrawing.h"
#include "UI/DiffViewer/VisualImageDiffView.h"
#include "GreenPicture.h"
#include "UI/Sheets/SegmentedControl.h"
#include "support/HostilePreviewInputs.h"
#include "support/PaintedTexts.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QWheelEvent>

#include <memory>

namespace {

DiffHunk numberedHunk(const char* kinds) {
    DiffHunk result{.header = "@@ -1 +1 @@"};
    int oldNumber = 1, newNumber = 1;
    for (int i = 0; kinds[i]; ++i) {
        const DiffLine::Kind kind = kinds[i] == 'd' ? DiffLine::Kind::deletion : kinds[i] == 'a' ? DiffLine::Kind::addition : DiffLine::Kind::context;
        DiffLine line{.kind = kind, .content = QStringLiteral("line %1").arg(i)};
        // A context line passes both conditions and so advances both counters, which keeps the two
        // sides in step.
        if (kind != DiffLine::Kind::addition) line.oldLineNumber = oldNumber++;
        if (kind != DiffLine::Kind::deletion) line.newLineNumber = newNumber++;
        result.lines.append(line);
    }
    return result;
}

// Adds to the store and repository of the base fixture a way to show a really changed file, and
// mouse gestures for the canvas. The gestures go to the canvas's viewport, because row and button
// rectangles are used here as viewport coordinates.
class DiffViewTest : public StoreActionTest {
protected:
    // The diff view of the working copy's changed file, shown once git's hunks for it are loaded; none
    // when they do not come.
    std::unique_ptr<DiffView> showChangedFile() {
        awaitFuture(store->refreshActiveRepository(true));
        const auto file = store->selectedWorkingCopyFile();
        if (!file) return nullptr;
        store->selectWorkingCopyFile(file->id);
        // The hunks arrive later than the file itself. The selected file is asked for anew on each
        // poll, since it can be absent and the copy taken above would not gain hunks.
        if (!waitFor([&] { return store->selectedWorkingCopyFile() && !store->selectedWorkingCopyFile()->hunks.isEmpty(); }))
            return nullptr;
        // Takes the store's file as it is now, with its hunks, rather than the earlier copy.
        auto view = std::make_unique<DiffView>(*store, store->selectedWorkingCopyFile(), DiffSource::workingCopy);
        view->resize(900, 500);
        view->show();
        return view;
    }

    // The view must hold a canvas, as the result is not checked for null, and the reference lasts
    // no longer than the view.
    DiffHunkCanvas& canvasOf(DiffView& view) { return *view.findChild<DiffHunkCanvas*>("diffHunkCanvas"); }

    static void press(DiffHunkCanvas& canvas, QPoint point, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(canvas.viewport(), Qt::LeftButton, modifiers, point);
    }
    // No button caused the move, but the left one is held, which is what makes it part of a drag.
    // It carries no modifiers, so in a Ctrl-drag the key is told by the press and the release
    // alone.
    static void move(DiffHunkCanvas& canvas, QPoint point) {
        QMouseEvent event(QEvent::MouseMove, point, canvas.viewport()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    }
    static void release(DiffHunkCanvas& canvas, QPoint point, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, modifiers, point);
    }
    // A point in the code area of a row, `dy` below its top.
    static QPoint codePoint(const DiffHunkCanvas& canvas, int hunkIndex, int row, int dy = 4) {
        // Stays 40 to the right of the gutter, so the press lands on code and not on the gutter's
        // own controls. Two points of one row with different `dy` give a move of exactly that
        // difference.
        return canvas.rowRect(hunkIndex, row).topLeft() + QPoint(DiffHunkCanvas::gutterWidth + 40, dy);
    }
};

}  // namespace

TEST_F(DiffViewTest, ShowsThePlaceholderWithoutAFileAndTheRightContentWithOne) {
    DiffView view(*store, std::nullopt, DiffSource::workingCopy);
    view.resize(900, 500);
    auto* pages = view.findChild<QStackedWidget*>();
    EXPECT_EQ(pages->currentWidget()->objectName(), "diffNoFile");

    view.setFile(FileChange{.path = "src/empty.txt"});
    // The view itself is not shown in this test, so isVisible() would be false for every child;
    // isVisibleTo() tells whether the child would show along with the view.
    EXPECT_EQ(view.findChild<QWidget*>("diffNoTextualDiff")->isVisibleTo(&view), true);
    EXPECT_FALSE(view.findChild<QWidget*>("diffConflictBanner")->isVisibleTo(&view));

    view.setFile(FileChange{.path = "c.txt", .status = FileStatus::conflicted, .hunks = {numberedHunk("cad")}});
    EXPECT_TRUE(view.findChild<QWidget*>("diffConflictBanner")->isVisibleTo(&view));
    // The same conflicted file from a commit can be looked at but not resolved, so it gets neither
    // the banner nor the button to open an editor.
    DiffView readOnly(*store, FileChange{.path = "c.txt", .status = FileStatus::conflicted, .hunks = {numberedHunk("cad")}},
                      DiffSource::commit);
    EXPECT_FALSE(readOnly.findChild<QWidget*>("diffConflictBanner")->isVisibleTo(&readOnly));
    EXPECT_FALSE(readOnly.findChild<QWidget*>("diffOpenInEditor")->isVisibleTo(&readOnly));

    // The drawing has a text hunk, and still the image comparison is shown in its place, without
    // the picker for context lines.
    view.setFile(FileChange{.path = "art/logo.svg", .hunks = {numberedHunk("a")}});
    EXPECT_TRUE(view.showsVisualImage());
    EXPECT_TRUE(view.findChild<VisualImageDiffView*>()->isVisibleTo(&view));
    EXPECT_FALSE(view.findChild<QWidget*>("diffContextPicker")->isVisibleTo(&view));
}

TEST_F(DiffViewTest, SaysWhatADiffTooLargeToReadWholeLeavesOut) {
    DiffView view(*store, std::nullopt, DiffSource::workingCopy);
    view.resize(900, 500);
    // Looks the page up at each call, so it tells what is shown after the latest setFile().
    const auto content = [&] { return view.findChild<QStackedWidget*>("diffContent")->currentWidget()->objectName(); };
    auto* note = view.findChild<QLabel*>("diffCutNote");

    // The count in the note is that of the hunks handed over, here 2.
    view.setFile(FileChange{.path = "big.txt", .hunks = {numberedHunk("cad"), numberedHunk("a")}, .isDiffCut = true});
    EXPECT_EQ(content(), "diffHunkCanvas");
    EXPECT_TRUE(note->isVisibleTo(&view));
    EXPECT_EQ(note->text(), "This diff is too large to show whole: only its first 2 hunks are shown, and only they can "
                            "be staged or discarded line by line.");

    // Not one whole hunk fits: there is nothing to show, which is not "no textual diff".
    view.setFile(FileChange{.path = "line.min.js", .isDiffCut = true});
    // The page already says that the diff is too large, so the note above the content stays away.
    EXPECT_EQ(content(), "diffTooLarge");
    EXPECT_FALSE(note->isVisibleTo(&view));

    // A whole diff after a cut one must bring back the canvas without leaving the note of the file
    // before.
    view.setFile(FileChange{.path = "small.txt", .hunks = {numberedHunk("a")}});
    EXPECT_EQ(content(), "diffHunkCanvas");
    EXPECT_FALSE(note->isVisibleTo(&view));
}

TEST_F(DiffViewTest, SaysItIsLoadingUntilTheDiffArrives) {
    repo.commitFile("0.txt", "zero\n", "First");
    repo.commitFile("a.txt", "one\n", "Start");
    // The length is given because the bytes begin with a NUL, at which a plain literal would end.
    // That NUL also makes git treat the file as binary, so its finished diff has no hunks.
    repo.commitFile("data.bin", QByteArray("\x00\x01", 2), "Binary");
    repo.writeFile("0.txt", "zero\nmore\n");
    repo.writeFile("a.txt", "one\ntwo\n");
    repo.writeFile("data.bin", QByteArray("\x00\x02", 2));
    refreshAndWait(*store);
    // The refresh selects the first changed file and reads its diff alone, so the files below are unread.
    ASSERT_EQ(store->selectedWorkingCopyFile()->path, "0.txt");
    DiffView view(*store, std::nullopt, DiffSource::workingCopy);
    view.resize(900, 500);
    // As the detail pane does: the view shows the store's selected working-copy file as it changes.
    const auto showSelected = [&] { view.setFile(store->selectedWorkingCopyFile()); };
    // The view is the context object of both connections, so they end with it and the lambda is
    // not run on a view that is gone.
    QObject::connect(store.get(), &WorkspaceStore::repositoriesChanged, &view, showSelected);
    QObject::connect(store.get(), &WorkspaceStore::selectedFileIDChanged, &view, showSelected);
    const auto content = [&] { return view.findChild<QStackedWidget*>("diffContent")->currentWidget()->objectName(); };

    struct Case {
        QString path;
        QString arrived;
    };
    // Once read, a.txt has hunks to draw while data.bin has none. Before that both look the same,
    // a file without hunks, and only the store's loading state tells them apart.
    for (const Case& c : {Case{"a.txt", "diffHunkCanvas"}, Case{"data.bin", "diffNoTextualDiff"}}) {
        SCOPED_TRACE(c.path.toStdString());
        std::optional<QUuid> id;
        for (const FileChange& file : active().workingCopyFiles) {
            if (file.path != c.path) continue;
            id = file.id;
            // A diff read earlier would make the loading page impossible to see, and the case
            // would prove nothing.
            ASSERT_TRUE(file.hunks.isEmpty()) << "not read yet";
        }
        ASSERT_TRUE(id);
        store->selectWorkingCopyFile(*id);
        // On a loaded machine the read can end before its continuation is attached, and Qt then runs it at
        // once: the diff is shown straight away, which is as good.
        EXPECT_EQ(content(), store->isLoadingDiff(*id) ? QString("diffLoading") : c.arrived)
            << "never \"No Textual Diff\" before the diff was read";
        // When loading ends the page must change by itself through the store's signals; no
        // setFile() is called here.
        ASSERT_TRUE(waitFor([&] { return !store->isLoadingDiff(*id); }));
        EXPECT_EQ(content(), c.arrived);
    }
}

// The working copy's view behind the comparison sheet and the sheet's own view each keep their texts,
// whichever of them reads again.
TEST_F(DiffViewTest, EachViewsPreviewKeepsTheTextsOfItsOwnSource) {
    // Three versions of one path: main holds "a: 1", topic holds "a: topic" and the working copy,
    // on main, holds "a: working". A text kept under the wrong source therefore shows at once.
    repo.commitFile("conf.yaml", "a: 1\n", "Base");
    repo.createBranch("topic");
    repo.checkout("topic");
    repo.commitFile("conf.yaml", "a: topic\n", "Topic");
    repo.checkout("main");
    repo.writeFile("conf.yaml", "a: working\n");
    refreshAndWait(*store);
    // False while nothing has been read for this source, so it can serve both as a wait condition
    // and as a check.
    const auto shows = [&](DiffSource source, const QString& after) {
        const auto texts = store->shownRichDiffTexts(source, "conf.yaml");
        return texts && texts->after == after;
    };
    DiffView working(*store, store->selectedWorkingCopyFile(), DiffSource::workingCopy);
    // Leaves the plain diff for the preview, which is what makes the store read the texts before
    // and after.
    working.findChild<SegmentedControl*>("diffRichModePicker")->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] { return shows(DiffSource::workingCopy, "a: working\n"); }));

    store->setCompareBaseRef("main");
    store->setCompareTargetRef("topic");
    store->setIsCompareSheetPresented(true);
    store->runComparison();
    ASSERT_TRUE(waitFor([&] { return !store->isLoadingComparison() && store->compareResult(); }));
    // The two branches differ in conf.yaml alone, so the first changed file is that one. Its path
    // equals the working copy's, and the source is all that keeps the two apart.
    DiffView compared(*store, store->compareResult()->changedFiles.value(0), DiffSource::comparison);
    compared.findChild<SegmentedControl*>("diffRichModePicker")->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] { return shows(DiffSource::comparison, "a: topic\n"); }));
    EXPECT_TRUE(shows(DiffSource::workingCopy, "a: working\n")) << "the comparison's read left the working copy's";

    // The file changes on disk while the sheet is open: the working copy's view reads it again.
    repo.writeFile("conf.yaml", "a: edited\n");
    refreshAndWait(*store);
    // This view is not connected to the store's signals by the test, so it is handed the refreshed
    // file by hand.
    working.setFile(store->selectedWorkingCopyFile());
    ASSERT_TRUE(waitFor([&] { return shows(DiffSource::workingCopy, "a: edited\n"); }));
    EXPECT_TRUE(shows(DiffSource::comparison, "a: topic\n")) << "the sheet keeps the compared texts";
}

TEST_F(DiffViewTest, AnImagePastThePreviewBoundSaysSoInsteadOfComparing) {
    DiffView view(*store, FileChange{.path = "art/huge.png", .isBinaryImage = true}, DiffSource::workingCopy);
    view.resize(900, 500);
    // The sides set below carry the origin the store gives for this very source and path, so that
    // they belong to the file the view shows.
    const DiffPreviewOrigin origin = *store->diffPreviewOrigin(DiffSource::workingCopy, "art/huge.png");
    store->setImageDiffs({{DiffSource::workingCopy, ImageDiffSides{.origin = origin, .isTooLarge = true}}});
    ASSERT_NE(view.findChild<QWidget*>("diffImageTooLarge"), nullptr);
    EXPECT_TRUE(view.findChild<QWidget*>("diffImageTooLarge")->isVisibleTo(&view));

    // The view follows the store without another setFile(): when the mark is taken back, the
    // message goes and the comparison returns, although no image bytes were given.
    store->setImageDiffs({{DiffSource::workingCopy, ImageDiffSides{.origin = origin, .isTooLarge = false}}});
    EXPECT_FALSE(view.findChild<QWidget*>("diffImageTooLarge")->isVisibleTo(&view));
    EXPECT_TRUE(view.findChild<VisualImageDiffView*>()->isVisibleTo(&view));
}

TEST_F(DiffViewTest, ADocumentPastThePreviewBoundIsNeverReadAndSaysSo) {
    // One byte past the bound is the smallest size that must be refused. The working copy only
    // adds to it, so both sides are too large.
    const QByteArray large = HostilePreviewInputs::markdownOfSize(RepositoryActor::BeforeAndAfterText::maxBytes + 1);
    repo.commitFile("README.md", large, "Base");
    repo.writeFile("README.md", large + "One more line.\n");
    refreshAndWait(*store);
    DiffView view(*store, store->selectedWorkingCopyFile(), DiffSource::workingCopy);
    view.resize(900, 500);
    view.findChild<SegmentedControl*>("diffRichModePicker")->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] { return store->shownRichDiffTexts(DiffSource::workingCopy, "README.md").has_value(); }));
    // Being too large is itself an answer: the store has an entry for the file, with the mark set
    // and both texts empty, and does not stay without one.
    const RichDiffTexts texts = *store->shownRichDiffTexts(DiffSource::workingCopy, "README.md");
    EXPECT_TRUE(texts.isTooLarge);
    EXPECT_TRUE(texts.before.isEmpty());
    EXPECT_TRUE(texts.after.isEmpty());
    ASSERT_NE(view.findChild<QWidget*>("diffTextTooLarge"), nullptr);
    EXPECT_TRUE(view.findChild<QWidget*>("diffTextTooLarge")->isVisibleTo(&view));
}

TEST_F(DiffViewTest, PressesClickOrDragByHowFarThePointerMoved) {
    DiffView view(*store, FileChange{.path = "a.txt", .hunks = {numberedHunk("caaac"), numberedHunk("aa")}}, DiffSource::workingCopy);
    view.resize(900, 500);
    view.show();
    DiffHunkCanvas& canvas = canvasOf(view);
    // The line ids are read back from the view's file, since the hunks were built in place and no
    // other copy of them is at hand.
    const DiffHunk first = view.file()->hunks[0];

    // 4 points inside a row: a click that selects the line on release.
    press(canvas, codePoint(canvas, 0, 1, 2));
    // From 2 to 6 below the row's top is 4 points, the same distance that counts as a click in the
    // selection's own test.
    move(canvas, codePoint(canvas, 0, 1, 6));
    release(canvas, codePoint(canvas, 0, 1, 6));
    EXPECT_EQ(view.selection().selectedLineIDs(), QSet<QUuid>{first.lines[1].id});
    // 6 points: a drag, which selects its row whatever was selected and moves the anchor.
    press(canvas, codePoint(canvas, 0, 2, 2));
    // From 2 to 8 is 6 points, a drag even though the pointer stays in row 2. Row 1 from the click
    // before is dropped, as Ctrl is not held.
    move(canvas, codePoint(canvas, 0, 2, 8));
    release(canvas, codePoint(canvas, 0, 2, 8));
    EXPECT_EQ(view.selection().selectedLineIDs(), QSet<QUuid>{first.lines[2].id});
    EXPECT_EQ(view.selection().lastClickedLineID(), first.lines[2].id);
    // Shift-click extends from the anchor.
    press(canvas, codePoint(canvas, 0, 3), Qt::ShiftModifier);
    release(canvas, codePoint(canvas, 0, 3), Qt::ShiftModifier);
    EXPECT_EQ(view.selection().selectedLineIDs(), (QSet<QUuid>{first.lines[2].id, first.lines[3].id}));
    // A drag in the second hunk with Ctrl held keeps the first hunk's lines.
    const DiffHunk second = view.file()->hunks[1];
    // Ctrl is down at the press, while the move that follows has no modifier. The two lines of the
    // first hunk must survive all the same.
    press(canvas, codePoint(canvas, 1, 0), Qt::ControlModifier);
    move(canvas, codePoint(canvas, 1, 1));
    release(canvas, codePoint(canvas, 1, 1), Qt::ControlModifier);
    EXPECT_EQ(view.selection().selectedLineIDs(),
              (QSet<QUuid>{first.lines[2].id, first.lines[3].id, second.lines[0].id, second.lines[1].id}));
    // The header offers to stage the four.
    auto* button = view.findChild<QPushButton*>("diffSelectedLinesButton");
    // Two lines from each hunk make four, so the button counts across the whole file.
    EXPECT_TRUE(button->isVisibleTo(&view));
    EXPECT_EQ(button->text(), "Stage 4 Lines");
}

TEST_F(DiffViewTest, HunkAndGutterButtonsStageThroughTheStore) {
    repo.commitFile("f.txt", "one\ntwo\nthree\n", "root");
    repo.writeFile("f.txt", "one\nTWO\nthree\nfour\n");
    const std::unique_ptr<DiffView> shown = showChangedFile();
    ASSERT_TRUE(shown);
    DiffView& view = *shown;
    DiffHunkCanvas& canvas = canvasOf(view);
    const QList<DiffStagingActions::Button> buttons = canvas.hunkButtons(0);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[1].title, "Stage Hunk");
    // Index 1 is the stage button, after discard at index 0. Press and release fall on the same
    // point inside it.
    const QPoint stage = canvas.hunkButtonRect(0, 1).center();
    press(canvas, stage);
    release(canvas, stage);
    // Staging runs apart from the click, so the index is polled until git lists a staged file.
    ASSERT_TRUE(waitFor([&] { return !repo.git({"diff", "--cached", "--name-only"}).isEmpty(); }));
    // Both changes of the hunk must be in the index, not just the first.
    EXPECT_EQ(repo.showIndexFile("f.txt"), "one\nTWO\nthree\nfour");
}

TEST_F(DiffViewTest, ALineHoldingCharactersThatBreakOrHideARowIsDrawnWithTheirMarks) {
    // CR LF lines: the carriage return before each line feed is the line end, the others belong to the line.
    // The first line is the one git names in the hunk's header, as the function the change is in.
    const QByteArray head = "head\fctx\xe2\x80\xa8ls\r\n x\r\n x\r\n x\r\n x\r\n";
    repo.commitFile("f.txt", head + "form\ffeed\r\n", "root");
    repo.writeFile("f.txt", head + "form\ffeed\vtab\rcr\xe2\x80\xa8ls\xe2\x80\xa9ps\r\n");
    const std::unique_ptr<DiffView> shown = showChangedFile();
    ASSERT_TRUE(shown);
    DiffView& view = *shown;
    QTest::qWait(20);
    // A line marked against its opposite line is drawn in runs, one after another.
    const QStringList drawn = paintedTexts(*canvasOf(view).viewport());
    // The runs are joined first, since a line split at its changed part would not be found in one
    // painted text.
    const QString all = drawn.join(QString());
    // These are the header's line, the removed line and the added line. Each must appear as
    // TextViewRows::oneRow() writes it, with marks in place of the characters.
    for (const QStringView line : {QStringView(u"head\fctx\u2028ls"), QStringView(u"form\ffeed"),
                                   QStringView(u"form\ffeed\vtab\rcr\u2028ls\u2029ps")})
        EXPECT_TRUE(all.contains(TextViewRows::oneRow(line))) << drawn.join(u'|').toStdString();
    // The joined text could hold a marked line and a raw one as well, so each painted text is also
    // searched for the characters themselves.
    for (const QString& text : drawn)
        for (const QChar hidden : {u'\r', u'\f', u'\v', u'\u2028', u'\u2029'})
            EXPECT_FALSE(text.contains(hidden)) << text.toStdString();
}

TEST_F(DiffViewTest, ABlockScrollsSidewaysToTheEndOfItsWidestLineWithItsIndentationTabs) {
    // As far as a wheel can move it: the widest line's end at the view's right edge.
    const auto farthestOffset = [&](const QString& content) {
        // A fresh view for each content starts unscrolled, so the offsets can be compared. The
        // short second line checks that the widest line sets the limit.
        DiffHunk hunk{.header = "@@ -0,0 +1 @@"};
        hunk.lines.append(DiffLine{.kind = DiffLine::Kind::addition, .newLineNumber = 1, .content = content});
        hunk.lines.append(DiffLine{.kind = DiffLine::Kind::addition, .newLineNumber = 2, .content = "short"});
        DiffView view(*store, FileChange{.path = "f.txt", .hunks = {hunk}}, DiffSource::commit);
        view.resize(500, 300);
        view.show();
        DiffHunkCanvas& canvas = canvasOf(view);
        const QPointF inCode = canvas.rowRect(0, 0).center();
        // The distance is far beyond any line's width, so the offset ends up at its limit, which
        // is the value wanted here.
        QWheelEvent wheel(inCode, canvas.viewport()->mapToGlobal(inCode), QPoint(-1'000'000, 0), QPoint(),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas.viewport(), &wheel);
        return canvas.horizontalOffset(0);
    };
    // Forty tabs of four columns and an "x" make 161 columns, the same as 160 spaces and an "x"
    // below.
    const qreal tabs = farthestOffset(QString(40, u'\t') + "x");
    EXPECT_GT(tabs, 0);
    EXPECT_DOUBLE_EQ(tabs, farthestOffset(QString(160, u' ') + "x")) << "a tab shows as four columns";
    // This line has as many characters as the one with tabs, 41, but only 41 columns. Measuring by
    // characters would make the two offsets equal.
    EXPECT_LT(farthestOffset(QString(41, u'x')), tabs);
}

TEST_F(DiffViewTest, AConflictedFileOffersOnlyTheBannersActions) {
    DiffView view(*store, FileChange{.path = "c.txt", .status = FileStatus::conflicted, .hunks = {numberedHunk("cadc")}},
                  DiffSource::workingCopy);
    view.resize(900, 500);
    view.show();
    DiffHunkCanvas& canvas = canvasOf(view);
    EXPECT_TRUE(view.findChild<QWidget*>("diffConflictBanner")->isVisibleTo(&view));
    EXPECT_TRUE(canvas.hunkButtons(0).isEmpty());
    // Row 1 is an addition, which a click would select in a file without a conflict.
    press(canvas, codePoint(canvas, 0, 1));
    release(canvas, codePoint(canvas, 0, 1));
    EXPECT_TRUE(view.selection().selectedLineIDs().isEmpty());
    EXPECT_FALSE(view.findChild<QPushButton*>("diffSelectedLinesButton")->isVisibleTo(&view));
}

TEST_F(DiffViewTest, AnSVGThatNamesALocalFileReadsNothing) {
    TempRepo outside;
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(outside.filePath("red.png")));
    // The picture is named both as a plain path and as a file URL, and the drawing below refers to
    // it by xlink:href as well as by href.
    for (const QString& href : {outside.filePath("red.png"), "file://" + outside.filePath("red.png")}) {
        const QByteArray svg = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8">)"
                                              R"(<rect width="8" height="8" fill="#00f"/><image width="8" height="8" xlink:href="%1"/>)"
                                              R"(<image width="8" height="8" href="%1"/></svg>)")
                                   .arg(href)
                                   .toUtf8();
        const SVGDrawing drawing = SVGDrawing::fromMarkup(svg);
        ASSERT_TRUE(drawing.isValid());
        // The red picture would cover the blue rectangle completely, so a blue pixel in the middle
        // shows that neither reference was drawn.
        EXPECT_EQ(drawing.rendered(QSize(8, 8)).pixelColor(4, 4), QColor(Qt::blue)) << href.toStdString();
    }
}

TEST_F(DiffViewTest, AFileNamedAsARasterImageIsNeverReadAsADrawing) {
    TempRepo outside;
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(outside.filePath("red.png")));
    const QByteArray svg = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8">)"
                                          R"(<image width="8" height="8" xlink:href="%1"/></svg>)")
                               .arg(outside.filePath("red.png"))
                               .toUtf8();
    VisualImageDiffView view;
    // The content is a valid drawing that refers to the red picture, but the name ends in .png.
    // The name decides, so the bytes go to the raster decoder, which cannot read them.
    view.setImages(FileChange{.path = "logo.png", .isBinaryImage = true}, std::nullopt, svg);
    ASSERT_TRUE(waitFor([&] { return !view.canvas().isDecoding(); }));
    EXPECT_TRUE(view.canvas().side(1).image.isNull()) << "shown as an image that does not decode";
    // Without a decoded image there are no dimensions to tell, and the text is the byte count
    // alone.
    EXPECT_EQ(view.canvas().metadataText(1), formattedByteCount(svg.size()));
}

// A drawing is rendered off the main thread into an image of the size it is shown at, once for that size:
// painting again paints the same image, and a new size paints the old image scaled until the new one comes.
TEST_F(DiffViewTest, ADrawingIsRenderedOnceForEachSizeItIsShownAt) {
    // The drawing is 800 wide and high, more than the 600 high view can show, so it is rendered at
    // the size of its card and not at its own.
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="800" viewBox="0 0 8 8">)"
                           R"(<rect width="8" height="8" fill="#00f"/></svg>)";
    VisualImageDiffView view;
    view.resize(900, 600);
    view.setImages(FileChange{.path = "art/logo.svg"}, std::nullopt, svg);
    view.show();
    auto& canvas = *view.findChild<ImageComparisonCanvas*>("imageComparisonCanvas");
    // How wide the after card shows blue across its middle row.
    const auto blueWidthShown = [&canvas] {
        // The after card lies in the right half. Pixels blended at the edge are not pure blue and
        // are not counted, which is why the widths below are compared within 2.
        const QImage shown = canvas.grab().toImage();
        int blue = 0;
        for (int x = shown.width() / 2; x < shown.width(); ++x) blue += shown.pixelColor(x, shown.height() / 2) == QColor(Qt::blue);
        return blue;
    };
    // Each poll paints the canvas, because painting is what tells the size the drawing is needed
    // at. The null check keeps the wait from ending before a first rendering exists.
    ASSERT_TRUE(waitFor([&] {
        canvas.grab();
        return !canvas.isDecoding() && !canvas.isRenderingDrawing() && !canvas.renderedDrawing(1).isNull();
    }));
    const QImage first = canvas.renderedDrawing(1);
    EXPECT_EQ(first.width(), first.height());
    // Further paints at one size must neither start a rendering nor change the width shown.
    for (int paint = 0; paint < 5; ++paint) {
        EXPECT_NEAR(blueWidthShown(), first.width(), 2) << "painted at the size it was rendered at";
        EXPECT_FALSE(canvas.isRenderingDrawing()) << "a paint at the same size renders nothing";
    }
    // Equal cache keys mean the very same image, where equal pixels could also come from a second
    // rendering.
    EXPECT_EQ(canvas.renderedDrawing(1).cacheKey(), first.cacheKey());

    const int widthBefore = canvas.width();
    view.resize(600, 600);
    // If the canvas did not get narrower, the shown size could stay as it was and no new rendering
    // would be due.
    ASSERT_LT(canvas.width(), widthBefore);
    // This paint finds that the size has changed: it starts the new rendering and, in the
    // meantime, draws the first image scaled.
    const int scaledWidth = blueWidthShown();
    EXPECT_GT(scaledWidth, 100) << "the old image, scaled, while the new one renders";
    EXPECT_TRUE(canvas.isRenderingDrawing());
    // Checked before waitFor() runs, while the canvas still holds the image of the old size.
    EXPECT_EQ(canvas.renderedDrawing(1).cacheKey(), first.cacheKey());
    ASSERT_TRUE(waitFor([&] { return !canvas.isRenderingDrawing(); }));
    EXPECT_LT(canvas.renderedDrawing(1).width(), first.width());
    EXPECT_NEAR(blueWidthShown(), canvas.renderedDrawing(1).width(), 2);
    EXPECT_NEAR(scaledWidth, canvas.renderedDrawing(1).width(), 2) << "scaled to the size it is shown at";
}

TEST_F(DiffViewTest, ImageComparisonTellsSizesAndTheirChange) {
    const QByteArray png = greenPictureBytes(64, 48);
    VisualImageDiffView view;
    view.setImages(FileChange{.path = "a.png", .isBinaryImage = true}, std::nullopt, png);
    ASSERT_TRUE(waitFor([&] { return !view.canvas().isDecoding(); }));
    // There is no image before: its text is a dash, there is no change of size to tell, and the
    // compare modes are disabled as they need two sides.
    EXPECT_EQ(view.canvas().metadataText(0), "\u2014");
    EXPECT_TRUE(view.canvas().metadataText(1).startsWith("64 \u00D7 48 px \u00B7 "));
    EXPECT_FALSE(view.canvas().sizeDeltaText());
    EXPECT_FALSE(view.findChild<QWidget*>("imageCompareMode")->isEnabled());
    const QByteArray smaller = png.left(png.size() - 10);
    view.setImages(FileChange{.path = "a.png", .isBinaryImage = true}, png, smaller);
    ASSERT_TRUE(waitFor([&] { return !view.canvas().isDecoding(); }));
    // The delta comes from the byte counts, so it is told even though the shortened image does not
    // decode; here it is a minus with 10 bytes.
    EXPECT_EQ(*view.canvas().sizeDeltaText(), "Delta: \u2212" + formattedByteCount(10));
    EXPECT_EQ(view.canvas().metadataText(1), formattedByteCount(smaller.size()));  // cut short: does not decode
    view.setCompareMode(VisualImageDiffView::CompareMode::swipe);
    // A position past the right end is held at 0.95, so a strip of the other image stays in view.
    view.setSwipePosition(2);
    EXPECT_DOUBLE_EQ(view.swipePosition(), 0.95);
    // Another file returns to side by side.
    view.setImages(FileChange{.path = "b.png", .isBinaryImage = true}, png, png);
    // The swipe position goes back to the middle along with the mode, so nothing set for a.png
    // carries over to b.png.
    EXPECT_EQ(view.compareMode(), VisualImageDiffView::CompareMode::sideBySide);
    EXPECT_DOUBLE_EQ(view.swipePosition(), 0.5);
}
