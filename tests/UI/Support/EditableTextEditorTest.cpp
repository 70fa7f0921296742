// An editor that saves a file's text keeps every character of all of Unicode as itself, however it arrives
// (loaded, typed, put in by an input method, pasted, dropped), and a copy carries the characters themselves.

#include "UI/Support/EditableTextEditor.h"
#include "support/UnicodeSample.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Where two long texts part, with the code units on each side, or nothing when they are equal.
std::string difference(const QString& actual, const QString& expected) {
    // An empty answer means equal, so tests compare with "" and a failure prints a few units
    // instead of the whole sample.
    if (actual == expected) return {};
    // When one text is the beginning of the other, this stops at the end of the shorter one.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    const auto units = [at](const QString& text) {
        QString shown;
        // Shows two units before the difference up to two after it, kept within the text: a
        // difference at 5 shows units 3 to 7, one at 0 shows 0 to 2. Hexadecimal makes invisible
        // characters and lone surrogates readable.
        for (qsizetype index = std::max<qsizetype>(at - 2, 0); index < std::min(at + 3, text.size()); ++index)
            shown += QStringLiteral("%1 ").arg(text[index].unicode(), 4, 16, QLatin1Char('0'));
        return shown.toStdString();
    };
    return "at unit " + std::to_string(at) + " of " + std::to_string(expected.size()) + ": [" + units(actual) +
           "] where [" + units(expected) + "] was expected";
}

// The sample of all of Unicode as lines that each begin with a letter: Qt types a key's text only when its
// first character is one it types, and a letter is what a keyboard sends first.
const QStringList& sampleLines() {
    // Built once and shared, since the sample is large and each way of arrival asks for it twice.
    static const QStringList lines = [] {
        QStringList result = UnicodeSample::lines(UnicodeSample::scalarValues());
        for (QString& line : result) line.prepend(u'k');
        return result;
    }();
    return lines;
}

// The text travels apart from the key, so with the unknown key only the text says what is typed.
// The event is handled before sendEvent returns and can therefore live on the stack.
void sendKey(EditableTextEditor& editor, const QString& text, Qt::Key key = Qt::Key_unknown,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&editor, &press);
}

void commitFromInputMethod(EditableTextEditor& editor, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(&editor, &commit);
}

// A drop is preceded by the drag entering, as with a real pointer. Both events go to the viewport,
// the part of a scroll area that receives them, and share one set of data that outlives them.
void drop(EditableTextEditor& editor, const QString& text) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &enter);
    QDropEvent event(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &event);
}

// Callers select first: copying without a selection leaves the clipboard as it was, and this would
// return older text.
QString copied(EditableTextEditor& editor) {
    editor.copy();
    return QGuiApplication::clipboard()->text();
}

}  // namespace

TEST(EditableTextEditor, EveryCharacterComesBackAsItselfHoweverItArrives) {
    struct Arrival {
        const char* what;
        std::function<void(EditableTextEditor&, const QStringList&)> put;  // into an empty editor
    };
    const QList<Arrival> arrivals{
        {"loaded", [](EditableTextEditor& editor, const QStringList& lines) { editor.load(lines.join(u'\n')); }},
        {"typed, one key a line",
         [](EditableTextEditor& editor, const QStringList& lines) {
             // Return is sent before each line but the first, so n lines get n - 1 breaks, just as
             // the joined text expects.
             for (qsizetype index = 0; index < lines.size(); ++index) {
                 if (index > 0) sendKey(editor, QStringLiteral("\r"), Qt::Key_Return);
                 sendKey(editor, lines[index]);
             }
         }},
        {"put in by an input method",
         [](EditableTextEditor& editor, const QStringList& lines) {
             // The break and the line after it arrive in one commit, so a line end inside
             // committed text is covered too.
             for (qsizetype index = 0; index < lines.size(); ++index)
                 commitFromInputMethod(editor, index > 0 ? u'\n' + lines[index] : lines[index]);
         }},
        {"pasted",
         [](EditableTextEditor& editor, const QStringList& lines) {
             QGuiApplication::clipboard()->setText(lines.join(u'\n'));
             editor.paste();
         }},
        {"dropped", [](EditableTextEditor& editor, const QStringList& lines) { drop(editor, lines.join(u'\n')); }},
    };
    const QString expected = sampleLines().join(u'\n');
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.what);
        EditableTextEditor editor;
        editor.resize(480, 320);
        editor.show();
        // Each arrival starts from a loaded empty file, so all the text to save comes from the
        // arrival itself.
        editor.load(QString());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));  // laid out, as what a drop lands on is
        arrival.put(editor, sampleLines());
        EXPECT_TRUE(editor.isKeepable());
        EXPECT_FALSE(editor.isReadOnly());
        // textToSave is compared and not the document's plain text, in which Qt turns a no-break
        // space into a space and U+2028 and U+2029 into line feeds.
        EXPECT_EQ(difference(editor.textToSave(), expected), "");
        editor.selectAll();
        EXPECT_EQ(difference(copied(editor), expected), "") << "copied out";
    }
}

TEST(EditableTextEditor, AnEditAroundPlaceholdersChangesOnlyWhatItTouches) {
    struct Case {
        const char* what;
        QString text;
        int caret;  // where the caret stands for the edit
        std::function<void(EditableTextEditor&)> edit;
        QString saved;
    };
    // Each character a key of its own, as a keyboard sends it.
    const auto typed = [](const QString& text) {
        // The text is captured by value, because the returned function runs long after this call's
        // argument is gone.
        return [text](EditableTextEditor& editor) {
            for (const QChar character : text) sendKey(editor, character);
        };
    };
    const auto pasted = [](const QString& text) {
        return [text](EditableTextEditor& editor) {
            QGuiApplication::clipboard()->setText(text);
            editor.paste();
        };
    };
    // In "a\rb" caret 2 stands between the CR and the "b", so a typed Z gives "a\rZb". In the CR
    // LF cases caret 1 stands after the "a" and before its line end, so the pasted "1\r\n2" splits
    // that line and the old line end follows the 2.
    const QList<Case> cases{
        {"a letter typed after a kept CR", QStringLiteral("a\rb"), 2, typed(QStringLiteral("Z")), QStringLiteral("a\rZb")},
        {"a letter typed before a kept CR opening the row", QStringLiteral("\rb"), 0, typed(QStringLiteral("Z")),
         QStringLiteral("Z\rb")},
        {"a line break and a letter after a no-break space", QStringLiteral("a\u00a0"), 2,
         [](EditableTextEditor& editor) {
             QTest::keyClick(&editor, Qt::Key_Return);
             sendKey(editor, QStringLiteral("Z"));
         },
         QStringLiteral("a\u00a0\nZ")},
        {"the keys that type U+00A0, U+2028 and U+2029", QStringLiteral("ab"), 1,
         typed(QStringLiteral("\u00a0\u2028\u2029")), QStringLiteral("a\u00a0\u2028\u2029b")},
        {"Shift+Return breaks the line as Return does", QStringLiteral("ab"), 1,
         [](EditableTextEditor& editor) { QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier); },
         QStringLiteral("a\nb")},
        {"a kept character erased", QStringLiteral("a\u2029b"), 2,
         [](EditableTextEditor& editor) { QTest::keyClick(&editor, Qt::Key_Backspace); }, QStringLiteral("ab")},
        {"CR LF pasted into CR LF lines is a line end of theirs", QStringLiteral("a\r\nb\r\n"), 1,
         pasted(QStringLiteral("1\r\n2")), QStringLiteral("a1\r\n2\r\nb\r\n")},
        {"a lone CR pasted into CR LF lines stays lone", QStringLiteral("a\r\nb\r\n"), 1, pasted(QStringLiteral("1\r2")),
         QStringLiteral("a1\r2\r\nb\r\n")},
        {"CR LF pasted into LF lines keeps its CR", QStringLiteral("a\nb\n"), 1, pasted(QStringLiteral("1\r\n2")),
         QStringLiteral("a1\r\n2\nb\n")},
        {"a paste undone", QStringLiteral("a\u2028b"), 1,
         [](EditableTextEditor& editor) {
             // Three control characters that count as line ends in Unicode; undoing their paste
             // must also leave the U+2028 already in the text as it was.
             QGuiApplication::clipboard()->setText(QStringLiteral("\v\f\u0085"));
             editor.paste();
             editor.undo();
         },
         QStringLiteral("a\u2028b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor for each case keeps the undo history and the line ends of the one before
        // out of it.
        EditableTextEditor editor;
        editor.show();
        editor.load(c.text);
        QTextCursor caret(editor.document());
        caret.setPosition(c.caret);
        editor.setTextCursor(caret);
        c.edit(editor);
        EXPECT_EQ(difference(editor.textToSave(), c.saved), "");
    }
}

TEST(EditableTextEditor, ACopyOfPartOfTheTextCarriesItsCharacters) {
    struct Case {
        const char* what;
        QString text;
        // Positions count UTF-16 units, and a CR LF line end counts as one: in "ab\r\ncd\r\n" the
        // range 1 to 5 covers b, the line end, c and d. U+1F408 takes two units, so with U+FDD1
        // the range ends at 3.
        int start, end;  // the selection, in the editor's characters
        QString copied;
    };
    const QList<Case> cases{
        {"kept characters", QStringLiteral("x\ry\u00a0z\uFDD0"), 1, 6, QStringLiteral("\ry\u00a0z\uFDD0")},
        {"across CR LF lines", QStringLiteral("ab\r\ncd\r\n"), 1, 5, QStringLiteral("b\r\ncd")},
        {"the halves of U+1F408 beside a kept U+FDD1", QString::fromUcs4(U"\U0001F408\uFDD1"), 0, 3,
         QString::fromUcs4(U"\U0001F408\uFDD1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditableTextEditor editor;
        editor.load(c.text);
        QTextCursor selection(editor.document());
        // The first call sets both ends of the selection; the second moves only the caret and
        // leaves the anchor at the start.
        selection.setPosition(c.start);
        selection.setPosition(c.end, QTextCursor::KeepAnchor);
        editor.setTextCursor(selection);
        EXPECT_EQ(difference(copied(editor), c.copied), "");
    }
}
