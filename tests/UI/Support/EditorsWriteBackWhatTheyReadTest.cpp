// Every editor that saves a file makes one round trip from bytes to bytes: saved untouched, the file keeps
// its bytes; with text typed, it gains exactly that text. A file whose text cannot make the trip (not UTF-8,
// binary to git, over the size it is read to) is not edited: it keeps its bytes, or takes one side whole.

#include "UI/ConflictResolution/ConflictResolverTestSupport.h"
#include "UI/Tools/GitHooksManagerSheet.h"
#include "support/UnicodeSample.h"

#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// One file as the three sides of a conflict on its second line; a hook holds the ours side.
struct WriteBackRow {
    const char* what;
    QByteArray base;
    QByteArray ours;
    QByteArray theirs;
    QString typed;  // typed at the start of the second line
    bool isText;    // false: no editor may change it
    // For the hook editor alone: binary to git, or over the 1 MiB a hook is read to. (A conflict is read as
    // text up to 64 MiB; past that it takes the whole-side path the Latin-1 and NUL rows take, at a cost a
    // test of every editor cannot pay.)
    bool isHookOnly = false;
};

QByteArray withTyped(const QByteArray& file, const QString& typed) {
    QByteArray result = file;
    return result.insert(result.indexOf('\n') + 1, typed.toUtf8());
}

// Types `text` as a keyboard or an input method hands it over: one key event holding all of it.
void typeIntoEditor(QPlainTextEdit& editor, int row, const QString& text) {
    editor.setFocus();
    editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(row)));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &press);
}

// Equal bytes; where they differ, small files are shown escaped and large ones by their sizes.
void expectSameBytes(const QByteArray& actual, const QByteArray& expected) {
    if (actual.size() + expected.size() < 4096)
        EXPECT_EQ(actual.toPercentEncoding(" \n").toStdString(), expected.toPercentEncoding(" \n").toStdString());
    else
        EXPECT_TRUE(actual == expected) << actual.size() << " bytes, not the " << expected.size() << " expected";
}

void eraseTypedText(QPlainTextEdit& editor, const QString& text) {
    for (qsizetype index = 0; index < text.size(); ++index) QTest::keyClick(&editor, Qt::Key_Backspace);
}

QByteArray sampleOfUnicode() {
    return UnicodeSample::lines(UnicodeSample::scalarValues()).join(u'\n').toUtf8();
}

QByteArray overHookLimit(const char* side) {
    return "head\n" + QByteArray(1024 * 1024, 'x') + '\n' + side + "\ntail\n";
}

const QString privateUseCharacters = QStringLiteral("\uF8E0\uF8E1\uF8E2\uF8E3\uF8E4\uF8E5\uF8E6\uF8E7\uF8E8");

// Select All, Copy and Paste over it: the clipboard holds the file's text, and the file keeps its bytes.
void copyWholeAndPasteBack(QPlainTextEdit& editor, const QByteArray& file) {
    editor.selectAll();
    editor.copy();
    SCOPED_TRACE("copied out");
    expectSameBytes(QGuiApplication::clipboard()->text().toUtf8(), file);
    editor.paste();
}

QList<WriteBackRow> writeBackRows() {
    return {
        {"byte order mark", "\xEF\xBB\xBFhead\nbase\ntail\n", "\xEF\xBB\xBFhead\nours\ntail\n",
         "\xEF\xBB\xBFhead\ntheirs\ntail\n", "X", true},
        {"Latin-1", "head\nbase\ntail\n", "head\nours caf\xe9\ntail\n", "head\ntheirs caf\xe9\ntail\n", "X", false},
        {"NUL", "head\nbase\ntail\n", QByteArray("head\nours\0\ntail\n", 16), "head\ntheirs\ntail\n", "X", false},
        {"CR LF", "head\r\nbase\r\ntail\r\n", "head\r\nours\r\ntail\r\n", "head\r\ntheirs\r\ntail\r\n", "X", true},
        {"mixed endings", "head\r\nbase\ntail\r\n", "head\r\nours\ntail\r\n", "head\r\ntheirs\ntail\r\n", "X", true},
        {"no final newline", "head\nbase\ntail", "head\nours\ntail", "head\ntheirs\ntail", "X", true},
        {"a side of one empty CR LF line", "head\r\nbase\r\ntail\r\n", "head\r\n\r\ntail\r\n",
         "head\r\ntheirs\r\ntail\r\n", "X", true},
        {"typed private-use characters", "head\nbase\ntail\n", "head\nours\ntail\n", "head\ntheirs\ntail\n",
         privateUseCharacters, true},
        {"characters outside the first plane and those Qt's document changes", "head\nbase\ntail\n",
         "head\nours " + UnicodeSample::oneLineOfTroublemakers().toUtf8() + "\ntail\n", "head\ntheirs\ntail\n",
         UnicodeSample::oneLineOfTroublemakers(), true},
        {"over the size limit", overHookLimit("base"), overHookLimit("ours"), overHookLimit("theirs"), "X", false, true},
        // Its NUL makes the file binary to git, so only a hook takes it as text.
        {"a sample of all of Unicode", "head\nbase\ntail\n", "head\n" + sampleOfUnicode() + "\ntail\n",
         "head\ntheirs\ntail\n", UnicodeSample::oneLineOfTroublemakers(), true, true},
    };
}

}  // namespace

using EditorsWriteBackWhatTheyRead = ConflictResolverTest;

TEST_F(EditorsWriteBackWhatTheyRead, EveryEditorSavesTheBytesItReadAndOnlyWhatWasTyped) {
    using Mode = ConflictResolverSession::Mode;
    struct Editing {
        const char* what;
        Mode mode;
        // Edits the resolution of the open sheet and answers the bytes the file then holds.
        std::function<QByteArray(const WriteBackRow&)> edit;
    };
    const QList<Editing> editings{
        {"merged result, untouched", Mode::fullEditor,
         [this](const WriteBackRow& row) {
             find<QPushButton>("loadOursButton")->click();
             return row.ours;
         }},
        {"merged result, typed", Mode::fullEditor,
         [this](const WriteBackRow& row) {
             find<QPushButton>("loadOursButton")->click();
             typeIntoEditor(*find<QPlainTextEdit>("mergedResultEditor"), 1, row.typed);
             return withTyped(row.ours, row.typed);
         }},
        {"merged result, copied whole and pasted back", Mode::fullEditor,
         [this](const WriteBackRow& row) {
             find<QPushButton>("loadOursButton")->click();
             copyWholeAndPasteBack(*find<QPlainTextEdit>("mergedResultEditor"), row.ours);
             return row.ours;
         }},
        {"block choice Ours", Mode::visual3Way,
         [this](const WriteBackRow& row) {
             sheet->session().chooseForBlock(ConflictResolutionChoice::ours, firstConflictSegment());
             return row.ours;
         }},
        {"custom resolution, typed", Mode::hunkCards,
         [this](const WriteBackRow& row) {
             typeIntoEditor(*openCustomEditor("hunkCardsCanvas"), 0, row.typed);
             return withTyped(row.ours, row.typed);
         }},
        {"custom resolution, typed and erased", Mode::visual3Way,
         [this](const WriteBackRow& row) {
             QPlainTextEdit* editor = openCustomEditor("threeWayConflictCanvas");
             typeIntoEditor(*editor, 0, row.typed);
             eraseTypedText(*editor, row.typed);
             return row.ours;
         }},
    };
    for (const WriteBackRow& row : writeBackRows()) {
        if (row.isHookOnly) continue;
        SCOPED_TRACE(row.what);
        for (const Editing& editing : editings) {
            SCOPED_TRACE(editing.what);
            undoMergeConflict();
            mergeConflict("notes.txt", row.base, row.ours, row.theirs);
            openSheet("notes.txt");
            if (!row.isText) {
                // Nothing shows the text to edit; only a whole side can be taken, as git stores it.
                EXPECT_FALSE(find<QPlainTextEdit>("mergedResultEditor"));
                EXPECT_FALSE(find<QPlainTextEdit>("customResolutionEditor"));
                auto* ours = find<QPushButton>("useOursWholeButton");
                ASSERT_TRUE(ours);
                ours->click();
                ASSERT_TRUE(waitFor([&] { return repo.git({"ls-files", "-u"}).isEmpty(); }));
                expectSameBytes(repo.readFile("notes.txt"), row.ours);
                break;  // every editing of this file ends the same way
            }
            sheet->session().setMode(editing.mode);
            QTest::qWait(20);
            const QByteArray expected = editing.edit(row);
            saveResolution();
            expectSameBytes(repo.readFile("notes.txt"), expected);
            EXPECT_EQ(repo.git({"ls-files", "-u"}), QString()) << "resolved";
        }
    }
}

TEST_F(EditorsWriteBackWhatTheyRead, TheHookEditorSavesTheBytesItReadAndOnlyWhatWasTyped) {
    const QString hooks = repo.filePath(".git/hooks/");
    QDir(hooks).removeRecursively();  // no sample hooks beside the one edited
    for (const WriteBackRow& row : writeBackRows()) {
        SCOPED_TRACE(row.what);
        // A hook is read as text up to 1 MiB, and a NUL is no reason to refuse a script.
        const bool isText = row.isText || QByteArray(row.what) == "NUL";
        enum class Edit { none, typed, copiedAndPastedBack };
        for (const Edit edit : {Edit::none, Edit::typed, Edit::copiedAndPastedBack}) {
            SCOPED_TRACE(edit == Edit::none ? "untouched" : edit == Edit::typed ? "typed" : "copied and pasted back");
            repo.writeFile(".git/hooks/pre-commit", row.ours);
            store->setGitHooks({});
            store->refreshGitHooks();
            ASSERT_TRUE(waitFor([&] { return store->gitHooks().size() == 1; }));
            GitHooksManagerSheet sheet(*store);
            sheet.show();
            ASSERT_EQ(sheet.selectedHookPath(), hooks + "pre-commit");
            auto* editor = sheet.findChild<QPlainTextEdit*>("hookEditor");
            auto* save = sheet.findChild<QPushButton*>("saveHookButton");
            auto* note = sheet.findChild<QLabel*>("notKeepableNote");
            ASSERT_TRUE(editor && save && note);
            EXPECT_EQ(editor->isReadOnly(), !isText);
            EXPECT_EQ(save->isEnabled(), isText);
            EXPECT_EQ(note->isVisibleTo(&sheet), !isText) << "a hook not shown as it is says why";
            if (edit == Edit::typed) typeIntoEditor(*editor, 1, row.typed);
            if (isText && edit == Edit::copiedAndPastedBack) copyWholeAndPasteBack(*editor, row.ours);
            const auto toastBefore = store->toast() ? std::optional(store->toast()->id) : std::nullopt;
            save->click();
            if (isText) {
                ASSERT_TRUE(waitFor([&] { return store->toast() && store->toast()->id != toastBefore; }));
                EXPECT_FALSE(store->toast()->isError) << store->toast()->title.toStdString();
            } else {
                QTest::qWait(200);
            }
            const QByteArray expected = isText && edit == Edit::typed ? withTyped(row.ours, row.typed) : row.ours;
            expectSameBytes(repo.readFile(".git/hooks/pre-commit"), expected);
        }
    }
}
