// The resolver's editors save what git stores with every character they did not touch: CR LF lines, a no-break
// space, a lone CR, U+2028 and U+2029 come back as they were, with only what was typed added; the custom
// editor shows one row per line the merged column numbers; an unchanged box draws each line as one row.

#include "ConflictResolverTestSupport.h"

#include "UI/ConflictResolution/ConflictResolverRules.h"
#include "UI/ConflictResolution/PaintedRowsCanvas.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "support/PaintedTexts.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

const QByteArray crLfBase = "head\r\nmiddle\r\ntail\r\n";
// The conflict block is ours' four middle lines, each holding a character Qt's document does not keep.
const QByteArray crLfOurs =
    "head\r\nno\xc2\xa0" "break\r\nlone\rCR\r\nline\xe2\x80\xa8separator\r\npara\xe2\x80\xa9graph\r\ntail\r\n";
const QByteArray crLfTheirs = "head\r\ntheirs\r\ntail\r\n";
// Ours with an "X" typed at the start of its second line.
const QByteArray crLfOursTyped =
    "head\r\nXno\xc2\xa0" "break\r\nlone\rCR\r\nline\xe2\x80\xa8separator\r\npara\xe2\x80\xa9graph\r\ntail\r\n";

int shownRows(const QPlainTextEdit& editor) {
    int rows = 0;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        rows += std::max(block.layout()->lineCount(), 1);
    return rows;
}

void typeAtStartOfRow(QPlainTextEdit& editor, int row, const QString& text) {
    editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(row)));
    QTest::keyClicks(&editor, text);
}

}  // namespace

using ConflictEditorsKeepCharactersTest = ConflictResolverTest;

TEST_F(ConflictEditorsKeepCharactersTest, TypingOneCharacterStoresOnlyThatCharacterMore) {
    struct Editor {
        const char* name;
        ConflictResolverSession::Mode mode;
        std::function<QPlainTextEdit*()> open;  // the editor, holding ours' text
        int typedRow;                           // the row showing ours' second line
    };
    const QList<Editor> editors{
        {"merged result editor", ConflictResolverSession::Mode::fullEditor,
         [&] {
             find<QPushButton>("loadOursButton")->click();
             return find<QPlainTextEdit>("mergedResultEditor");
         },
         1},
        {"custom resolution editor (three columns)", ConflictResolverSession::Mode::visual3Way,
         [&] { return openCustomEditor("threeWayConflictCanvas"); }, 0},
        {"custom resolution editor (hunk cards)", ConflictResolverSession::Mode::hunkCards,
         [&] { return openCustomEditor("hunkCardsCanvas"); }, 0},
    };
    for (const Editor& site : editors) {
        SCOPED_TRACE(site.name);
        undoMergeConflict();
        mergeConflict("notes.txt", crLfBase, crLfOurs, crLfTheirs);
        openSheet("notes.txt");
        sheet->session().setMode(site.mode);
        QTest::qWait(20);
        QPlainTextEdit* editor = site.open();
        ASSERT_TRUE(editor);
        typeAtStartOfRow(*editor, site.typedRow, "X");
        saveResolution();
        EXPECT_EQ(repo.readFile("notes.txt"), crLfOursTyped);
        EXPECT_EQ(repo.runGit({"show", ":notes.txt"}).standardOutput, crLfOursTyped) << "the staged resolution";
        EXPECT_EQ(repo.git({"ls-files", "-u"}), QString()) << "resolved";
    }
}

TEST_F(ConflictEditorsKeepCharactersTest, TheCustomEditorShowsTheRowsTheMergedColumnNumbers) {
    mergeConflict("notes.txt", crLfBase, crLfOurs, crLfTheirs);
    openSheet("notes.txt");
    QPlainTextEdit* editor = openCustomEditor("threeWayConflictCanvas");
    ASSERT_TRUE(editor);
    const ResolvedOutputIndex& output = sheet->session().output();
    const int segment = firstConflictSegment();
    ASSERT_LT(segment + 1, sheet->session().segments().size());
    EXPECT_EQ(output.firstLine(segment + 1) - output.firstLine(segment), 4) << "git's four lines";
    EXPECT_EQ(shownRows(*editor), output.firstLine(segment + 1) - output.firstLine(segment));
}

TEST_F(ConflictEditorsKeepCharactersTest, AnUnchangedBoxDrawsEachLineAsOneRow) {
    // The unchanged first line holds U+2028 and ends in CR LF: drawn as text that breaks there, its second
    // half would spill over the row below.
    mergeConflict("notes.txt", "first\xe2\x80\xa8second half\r\nmiddle\n", "first\xe2\x80\xa8second half\r\nours\n",
                  "first\xe2\x80\xa8second half\r\ntheirs\n");
    openSheet("notes.txt");
    sheet->session().setMode(ConflictResolverSession::Mode::hunkCards);
    QTest::qWait(20);
    auto* canvas = find<PaintedRowsCanvas>("hunkCardsCanvas");
    ASSERT_TRUE(canvas);
    // The painter draws each line it lays out as a text item of its own: the whole line is one item.
    const QStringList drawn = paintedTexts(*canvas).filter(QStringLiteral("first"));
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_TRUE(drawn.first().contains(QStringLiteral("second half"))) << drawn.first().toStdString();
    EXPECT_FALSE(drawn.first().contains(u'\r'));
}
