/*
 * Feeds byte streams to OscTailHoldback and TerminalScreen and checks what comes out: passed
 * bytes, signals, cells, scrollback, and the bytes sent for keys and pastes. The screen tests feed
 * escape sequences as a program would print them, then read the result back by line number; kept
 * lines start at firstLineNumber(), the visible rows at screenTopLine(). Each test builds its own
 * objects, so no state passes between them.
 */
#include "UI/Terminal/OscTailHoldback.h"
#include "UI/Terminal/TerminalPalette.h"
#include "UI/Terminal/TerminalScreen.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>

namespace {

QString lineText(const TerminalScreen& screen, qint64 line) {
    return screen.text({line, 0}, {line, screen.columns() - 1});
}

// Catches only what is emitted while the action runs. The lambda writes to a local by reference,
// so it must be disconnected before the function returns.
QByteArray outputOf(TerminalScreen& screen, const std::function<void()>& action) {
    QByteArray output;
    const auto connection = QObject::connect(&screen, &TerminalScreen::output,
                                             [&output](const QByteArray& bytes) { output += bytes; });
    action();
    QObject::disconnect(connection);
    return output;
}

TEST(OscTailHoldback, HoldsAnUnfinishedCommandUntilItEnds) {
    struct Case {
        QList<QByteArray> reads;
        QList<QByteArray> passed;
    };
    for (const Case& c : {
             // Each read is paired with what pass() returns for it. In the second case "ab" goes
             // out at once, while the started title waits and leaves in front of the next read. A
             // lone ESC at the end of a read waits too, since it may begin such a command. The
             // literal is split before "cd" because the hex escape would take those letters as
             // digits.
             Case{{"plain text"}, {"plain text"}},
             Case{{"ab\x1b]2;ti", "tle\x07" "cd"}, {"ab", "\x1b]2;title\x07" "cd"}},
             Case{{"x\x1b]7;file:///tmp\x1b", "\\y"}, {"x", "\x1b]7;file:///tmp\x1b\\y"}},
             Case{{"done\x1b]2;t\x07 then\x1b"}, {"done\x1b]2;t\x07 then"}},
             Case{{"\x1b[1m bold"}, {"\x1b[1m bold"}},
         }) {
        // A fresh object per case, because the fourth one ends with an ESC still held.
        OscTailHoldback holdback;
        QList<QByteArray> passed;
        for (const QByteArray& read : c.reads) passed.append(holdback.pass(read));
        EXPECT_EQ(passed, c.passed) << c.reads.join('|').toStdString();
    }
}

TEST(OscTailHoldback, LetsAnEndlessCommandThroughPastItsLimit) {
    OscTailHoldback holdback;
    EXPECT_TRUE(holdback.pass("\x1b]2;").isEmpty());
    // With the four bytes already held this makes maxHeldBytes + 4, so everything goes out in one
    // piece.
    const QByteArray flood(OscTailHoldback::maxHeldBytes, 'x');
    EXPECT_EQ(holdback.pass(flood), "\x1b]2;" + flood);
    EXPECT_EQ(holdback.heldSize(), 0);
}

TEST(TerminalScreen, ReportsATitleSplitOverTwoReads) {
    TerminalScreen screen(5, 20);
    QSignalSpy titles(&screen, &TerminalScreen::titleChanged);
    QSignalSpy folders(&screen, &TerminalScreen::directoryReported);
    screen.feed("\x1b]2;  vi");
    screen.feed("m  \x07\x1b]7;file://host/tmp/a%20b");
    screen.feed("\x1b\\");
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0][0].toString(), "  vim  ");
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders[0][0].toString(), "file://host/tmp/a%20b");
}

TEST(TerminalScreen, KeepsLinesThatScrollOffAsScrollback) {
    TerminalScreen screen(3, 10);
    for (int line = 1; line <= 5; ++line) screen.feed(QByteArray("line ") + QByteArray::number(line) + "\r\n");
    EXPECT_EQ(screen.screenTopLine() - screen.firstLineNumber(), 3);
    EXPECT_EQ(lineText(screen, screen.firstLineNumber()), "line 1");
    EXPECT_EQ(lineText(screen, screen.screenTopLine()), "line 4");
    EXPECT_EQ(screen.text({screen.firstLineNumber() + 1, 2}, {screen.firstLineNumber() + 2, 3}), "ne 2\nline");

    screen.reset();
    EXPECT_EQ(screen.firstLineNumber(), screen.screenTopLine());
    EXPECT_EQ(lineText(screen, screen.screenTopLine()), "");
}

TEST(TerminalScreen, ScrollbackIsBounded) {
    TerminalScreen screen(2, 4);
    // On two rows these line breaks push maxScrollbackLines + 49 lines off, so the oldest 49 must
    // be dropped.
    screen.feed(QByteArray("y\r\n").repeated(TerminalScreen::maxScrollbackLines + 50));
    EXPECT_EQ(screen.screenTopLine() - screen.firstLineNumber(), TerminalScreen::maxScrollbackLines);
}

// Everything the terminal shows, line by line and cell by cell, with its line numbers and cursor.
QStringList everythingShown(const TerminalScreen& screen) {
    // Line numbers and cursor are included so that screens with equal cells still differ when one
    // has counted or dropped lines differently.
    QStringList shown{QStringLiteral("first %1 top %2 cursor %3,%4")
                          .arg(screen.firstLineNumber())
                          .arg(screen.screenTopLine())
                          .arg(screen.cursor().x())
                          .arg(screen.cursor().y())};
    for (qint64 line = screen.firstLineNumber(); line < screen.screenTopLine() + screen.rows(); ++line) {
        QString cells;
        for (int column = 0; column < screen.columns(); ++column) {
            const TerminalCell cell = screen.cell(line, column);
            cells += QStringLiteral("[%1 %2 %3 %4%5%6%7 %8]")
                         .arg(cell.text, cell.foreground.name(), cell.background.name())
                         .arg(cell.bold)
                         .arg(cell.italic)
                         .arg(cell.underline)
                         .arg(cell.strikeOut)
                         .arg(cell.width);
        }
        shown.append(QString::number(line) + u' ' + cells);
    }
    return shown;
}

QByteArray plainLines(const QByteArray& stem, int count) {
    QByteArray lines;
    for (int index = 0; index < count; ++index) lines += stem + QByteArray::number(index) + "\r\n";
    return lines;
}

TEST(TerminalScreen, FloodsOfPlainLinesShowExactlyWhatScrollingLineByLineShows) {
    // Each stream is fed whole, in odd-sized reads and one byte at a time (which never holds a run of
    // lines, so it scrolls line by line); all three must show the same.
    const QByteArray flood = plainLines("y", 400);
    // The streams set the flood beside state that changes how plain bytes show, such as a
    // character set, a pen or a scroll region. On 20 columns, 20 w's fill a row exactly and 45 x's
    // wrap over three rows as 20, 20 and 5.
    const struct {
        const char* name;
        QByteArray stream;
    } cases[] = {
        {"after a coloured prompt", "\x1b[32muser\x1b[0m$ yes\r\n" + flood + "\x1b[1mdone\x1b[0m$ "},
        {"beyond the scrollback", plainLines("line ", TerminalScreen::maxScrollbackLines + 700)},
        {"short and empty lines", plainLines("", 30) + QByteArray("\r\n").repeated(40) + flood},
        {"a full-width and a wrapped line", QByteArray(20, 'w') + "\r\n" + QByteArray(45, 'x') + "\r\n" + flood},
        {"text not in ASCII", QByteArray("caf\xc3\xa9\r\n").repeated(30) + flood},
        {"line drawing set", "\x1b(0" + plainLines("lqk", 40) + "\x1b(B" + flood},
        {"shifted set", "\x0e" + plainLines("lqk", 40) + "\x0f" + flood},
        {"scroll region", "\x1b[2;5r" + plainLines("in ", 40) + "\x1b[r" + flood},
        {"pen left coloured", "\x1b[31;44m" + plainLines("red ", 40) + "\x1b[0m" + flood},
        {"cursor moved up", flood + "\x1b[3A" + flood},
        {"text over the last row", flood + "\x1b[20;1Hold text\x1b[20;1H" + flood},
        {"title with line ends", "\x1b]2;a\r\nb\x07" + flood},
        {"double-width line", "\x1b#6wide\r\n" + flood},
        {"alternate screen", "\x1b[?1049h" + flood + "\x1b[?1049l" + flood},
    };
    for (const auto& [name, stream] : cases) {
        SCOPED_TRACE(name);
        TerminalScreen whole(20, 20), pieces(20, 20), bytes(20, 20);
        whole.feed(stream);
        // In the streams that begin with the flood, the first cut at 777 bytes falls between the
        // \r and the \n after "y147", so a line end split over two reads is covered.
        for (qsizetype at = 0; at < stream.size(); at += 777) pieces.feed(stream.mid(at, 777));
        for (const char byte : stream) bytes.feed(QByteArrayView(&byte, 1));
        const QStringList expected = everythingShown(bytes);
        EXPECT_EQ(everythingShown(whole), expected);
        EXPECT_EQ(everythingShown(pieces), expected);
    }
}

TEST(TerminalScreen, ResolvesColoursFromTheTerminalsPalette) {
    TerminalScreen screen(2, 10);
    screen.feed("\x1b[31mr\x1b[0mn\x1b[7mv");
    const qint64 top = screen.screenTopLine();
    EXPECT_EQ(screen.cell(top, 0).foreground, TerminalPalette::ansiColors()[1]);
    EXPECT_EQ(screen.cell(top, 1).foreground, TerminalPalette::foreground());
    EXPECT_EQ(screen.cell(top, 1).background, TerminalPalette::background());
    EXPECT_EQ(screen.cell(top, 2).foreground, TerminalPalette::background());  // reverse video
}

TEST(TerminalScreen, EncodesKeysWithAltAsMeta) {
    TerminalScreen screen(2, 10);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QByteArray expected;
    };
    // Ctrl+C comes with no text, so its byte has to be worked out from the key and modifier. Alt
    // puts an ESC in front of the character, and é goes out as its two UTF-8 bytes.
    for (const Case& c : {Case{Qt::Key_A, Qt::NoModifier, "a", "a"}, Case{Qt::Key_C, Qt::ControlModifier, "", "\x03"},
                          Case{Qt::Key_B, Qt::AltModifier, "b", "\x1b" "b"}, Case{Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
                          Case{Qt::Key_Up, Qt::NoModifier, "", "\x1b[A"}, Case{Qt::Key_Backspace, Qt::NoModifier, "", "\x7f"},
                          Case{Qt::Key_Eacute, Qt::NoModifier, "é", "\xc3\xa9"}}) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(outputOf(screen, [&] { screen.sendKey(event); }), c.expected) << c.key;
    }
}

TEST(TerminalScreen, BracketsPastesOnlyWhenTheProgramAsksAndKeepsTheBracketClosed) {
    TerminalScreen screen(2, 10);
    EXPECT_EQ(outputOf(screen, [&] { screen.paste("ls\nrm x"); }), "ls\rrm x");
    screen.feed("\x1b[?2004h");
    // A \r\n pair becomes a single \r. The end marker inside the pasted text is removed; left in,
    // it would end the paste early and "c" would count as typed.
    EXPECT_EQ(outputOf(screen, [&] { screen.paste("a\r\nb\x1b[201~c"); }), "\x1b[200~a\rbc\x1b[201~");
}

}  // namespace
