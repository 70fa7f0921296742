/*
 * Drives the resolver sheet over real merge conflicts in a temporary repository: a test creates
 * the conflict, opens the sheet, then acts through buttons, the editor, painted rows or the
 * session behind them. Results are read back from the widgets and, after a save, from the working
 * file and git's index. Saving finishes later than the click that starts it, so those tests wait
 * on the store or the repository before they look. The shared texts conflict in two places, which
 * makes the session's segments run 0, block 1, run 2, block 3, run 4.
 */
#include "ConflictResolverTestSupport.h"

#include "UI/AppearancePalettes.h"
#include "UI/ConflictResolution/PaintedRowsCanvas.h"
#include "UI/DesignSystem/TextContrast.h"
#include "support/ConflictingBranches.h"
#include "support/PaintedTexts.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

const QByteArray base = "a\nb\nc\nd\ne\nf\ng\nh\ni\n";
const QByteArray ours = "a\nB1\nc\nd\ne\nf\ng\nH1\ni\n";
const QByteArray theirs = "a\nB2\nc\nd\ne\nf\ng\nH2\ni\n";


}  // namespace

TEST_F(ConflictResolverTest, ResolvingEveryBlockEnablesSaveWhichWritesAndStages) {
    mergeConflict("src/main.c", base, ours, theirs);
    openSheet("src/main.c");
    auto* save = find<QPushButton>("saveResolvedButton");
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled()) << "markers remain";
    EXPECT_EQ(find<QLabel>("conflictStatusLabel")->text(), "0 / 2 resolved");

    sheet->session().applyChoiceToAll(ConflictResolutionChoice::theirs);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(find<QLabel>("conflictStatusLabel")->text(), "2 / 2 resolved");
    save->click();
    // Read straight after the click, with no event loop run in between, so the buttons have to be
    // locked by the click itself.
    EXPECT_FALSE(find<QPushButton>("cancelButton")->isEnabled()) << "a save under way cannot be cancelled";
    EXPECT_FALSE(save->isEnabled()) << "nor started twice";
    // The store drops the path once the save is through; the file and the index are read after
    // that.
    EXPECT_TRUE(waitFor([&] { return !store->conflictResolverFilePath().has_value(); }));
    EXPECT_EQ(repo.readFile("src/main.c"), theirs);
    // The helper's text comes without the final line feed, so it is added back for the comparison.
    EXPECT_EQ(repo.showIndexFile("src/main.c") + "\n", QString::fromUtf8(theirs));
}

TEST_F(ConflictResolverTest, TheEditorModeSavesWhatIsTypedAndFollowsEveryKeystroke) {
    mergeConflict("notes.txt", base, ours, theirs);
    openSheet("notes.txt");
    // Position 1 is the first block; the second, at 3, stays undecided.
    sheet->session().setBlockChoice(ConflictResolutionChoice::ours, 1);
    sheet->session().setMode(ConflictResolverSession::Mode::fullEditor);
    auto* editor = find<QPlainTextEdit>("mergedResultEditor");
    ASSERT_TRUE(editor);
    // The editor starts from the choices made: the unresolved second block keeps its markers.
    EXPECT_TRUE(editor->toPlainText().startsWith("a\nB1\nc"));
    EXPECT_TRUE(editor->toPlainText().contains("<<<<<<<"));
    auto* save = find<QPushButton>("saveResolvedButton");
    EXPECT_FALSE(save->isEnabled());
    find<QPushButton>("loadTheirsButton")->click();
    EXPECT_EQ(editor->toPlainText(), QString::fromUtf8(theirs));
    EXPECT_TRUE(save->isEnabled());
    editor->moveCursor(QTextCursor::End);
    // Theirs has no markers and could be saved; seven brackets typed at the end form one and must
    // lock the button again.
    QTest::keyClicks(editor, ">>>>>>>");
    EXPECT_FALSE(save->isEnabled());
}

// The stage previews' title bars are tinted over the window's colour as it is now: switching to the dark
// appearance while the editor is open leaves no light bar over the dark previews.
TEST_F(ConflictResolverTest, TheStageTitleBarsFollowTheAppearance) {
    mergeConflict("notes.txt", base, ours, theirs);
    openSheet("notes.txt");
    // Starts from light, so the first pass below is a real change to dark and the second a change
    // back, both on the same bar widgets.
    sheet->setPalette(AppearancePalettes::light());
    sheet->session().setMode(ConflictResolverSession::Mode::fullEditor);
    const QList<QWidget*> bars = sheet->findChildren<QWidget*>("stageTitleBar");
    ASSERT_EQ(bars.size(), 3);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sheet->setPalette(dark ? AppearancePalettes::dark() : AppearancePalettes::light());
        for (QWidget* bar : bars) {
            // Grabbing renders the bar, so the test reads the colour really painted and not the
            // one a palette or style sheet asks for.
            const QImage painted = bar->grab().toImage();
            const QColor fill = painted.pixelColor(2, 2);
            const QColor title = bar->findChild<QLabel*>()->palette().color(QPalette::WindowText);
            EXPECT_EQ(fill.lightness() < 128, dark) << fill.name().toStdString();
            EXPECT_GE(TextContrast::ratio(title, fill), 4.5) << title.name().toStdString() << " on " << fill.name().toStdString();
        }
    }
}

TEST_F(ConflictResolverTest, AFailedSaveKeepsTheSheetAndItsChoices) {
    mergeConflict("gone/file.txt", base, ours, theirs);
    openSheet("gone/file.txt");
    sheet->session().applyChoiceToAll(ConflictResolutionChoice::ours);
    // The folder vanishes under the sheet: the write fails.
    QDir(repo.filePath("gone")).removeRecursively();
    // Saving is allowed, as both blocks are resolved; it is the missing folder that makes the
    // write fail.
    find<QPushButton>("saveResolvedButton")->click();
    EXPECT_TRUE(waitFor([&] { return store->toast() && store->toast()->isError; }));
    // Gives a sheet that closes late the time to do so before its visibility is checked.
    QTest::qWait(50);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->session().resolvedCount(), 2);
    EXPECT_EQ(store->conflictResolverFilePath(), "gone/file.txt");
}

TEST_F(ConflictResolverTest, ABinaryConflictOffersOnlyWholeSides) {
    // The explicit lengths keep the NUL byte, at which a plain string would end; git takes a file
    // with a NUL for binary and writes no conflict markers into it.
    mergeConflict("image.bin", QByteArray("base\0", 5), QByteArray("ours\0", 5), QByteArray("theirs\0", 7));
    openSheet("image.bin");
    EXPECT_TRUE(find("wholeSidePanel"));
    EXPECT_FALSE(find<QPushButton>("saveResolvedButton")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("useOursWholeButton"));
    EXPECT_TRUE(find<QPushButton>("useTheirsWholeButton"));
}

TEST_F(ConflictResolverTest, TakingTheDeletingSideOfAModifyDeleteConflictStagesTheDeletion) {
    makeModifyDeleteConflict(repo, "notes.txt");
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    refreshAndWait(*store);
    openSheet("notes.txt");
    // Git writes no markers when one side deleted the file, so there is no block to choose and a
    // whole stage is taken instead.
    ASSERT_TRUE(sheet->session().conflictBlocks().isEmpty());
    // The stage summary card's "Use Ours (:2) (delete the file)": "main" deleted it.
    sheet->session().useStage(true);
    // Taking the stage may finish the job or leave a result waiting to be saved; the button is
    // clicked in the second case alone.
    if (sheet->isVisible() && find<QPushButton>("saveResolvedButton")->isEnabled())
        find<QPushButton>("saveResolvedButton")->click();  // what a user does once the editor shows the choice
    ASSERT_TRUE(waitFor([&] { return repo.git({"ls-files", "--unmerged"}).isEmpty(); }));
    EXPECT_FALSE(repo.fileExists("notes.txt"));
    // An empty file would still be listed by name, so no output proves that the entry has left the
    // index.
    EXPECT_EQ(repo.git({"ls-files", "--", "notes.txt"}), "") << "the deletion is staged, not an empty file";
    EXPECT_TRUE(waitFor([&] { return !sheet->isVisible(); }));
}

TEST_F(ConflictResolverTest, ClicksOnThePaintedRowsChooseSides) {
    mergeConflict("code.py", base, ours, theirs);
    openSheet("code.py");
    auto* canvas = find<PaintedRowsCanvas>("threeWayConflictCanvas");
    ASSERT_TRUE(canvas);
    const auto rows = sheet->session().conflictBlocks();
    const QRectF row = *canvas->rowRect(rows[0].id);
    // The badge of the ours ribbon sits at the middle of the strip between the ours and merged columns,
    // below the block's header strip.
    const qreal column = (canvas->width() - 96) / 3.0;
    // Skips the 4 pixel margin and the 30 pixel header, then goes halfway down the rest: in a row
    // 138 high, 34 + (138 - 38) / 2 = 84 below its top.
    const QPoint badge(int(column + 24), int(row.top() + 4 + 30 + (row.height() - 8 - 30) / 2));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, badge);
    EXPECT_EQ(sheet->session().conflictBlocks()[0].choice, ConflictResolutionChoice::ours);
    // The same click again gives the side back.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, badge);
    EXPECT_EQ(sheet->session().conflictBlocks()[0].choice, ConflictResolutionChoice::unresolved);
}

TEST_F(ConflictResolverTest, TheMergedColumnRenumbersAsACustomEditGrows) {
    mergeConflict("notes.txt", base, ours, theirs);
    openSheet("notes.txt");
    auto* canvas = find<PaintedRowsCanvas>("threeWayConflictCanvas");
    ASSERT_TRUE(canvas);
    // a | B1 or B2 | c..g | H1 or H2 | i: the first block is edited by hand, the second takes ours.
    ConflictResolverSession& session = sheet->session();
    // Positions 1 and 3 below are right just for two separate blocks.
    ASSERT_EQ(session.conflictBlocks().size(), 2);
    session.chooseForBlock(ConflictResolutionChoice::custom, 1);
    session.setBlockChoice(ConflictResolutionChoice::ours, 3);
    // Lets the event loop run so that the inline editor is there to be found.
    QTest::qWait(20);
    auto* editor = canvas->findChild<QPlainTextEdit*>("customResolutionEditor");
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->toPlainText(), "B1");
    EXPECT_TRUE(paintedTexts(*canvas).contains("8")) << "H1 is the merged file's 8th line";

    editor->moveCursor(QTextCursor::End);
    // No wait follows, so the numbers have to be up to date as soon as the text changes: 8 + 2 =
    // 10.
    editor->insertPlainText("\nX\nY");
    EXPECT_TRUE(paintedTexts(*canvas).contains("10")) << "two lines more come before H1";
    EXPECT_FALSE(paintedTexts(*canvas).contains("8"));
}
