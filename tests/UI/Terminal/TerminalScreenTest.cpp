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
             Case{{"plain text"}, {"plain text"}},
             Case{{"ab\x1b]2;ti", "tle\x07" "cd"}, {"ab", "\x1b]2;title\x07" "cd"}},
             Case{{"x\x1b]7;file:///tmp\x1b", "\\y"}, {"x", "\x1b]7;file:///tmp\x1b\\y"}},
             Case{{"done\x1b]2;t\x07 then\x1b"}, {"done\x1b]2;t\x07 then"}},
             Case{{"\x1b[1m bold"}, {"\x1b[1m bold"}},
         }) {
        OscTailHoldback holdback;
        QList<QByteArray> passed;
        for (const QByteArray& read : c.reads) passed.append(holdback.pass(read));
        EXPECT_EQ(passed, c.passed) << c.reads.join('|').toStdString();
    }
}

TEST(OscTailHoldback, LetsAnEndlessCommandThroughPastItsLimit) {
    OscTailHoldback holdback;
    EXPECT_TRUE(holdback.pass("\x1b]2;").isEmpty());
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
    screen.feed(QByteArray("y\r\n").repeated(TerminalScreen::maxScrollbackLines + 50));
    EXPECT_EQ(screen.screenTopLine() - screen.firstLineNumber(), TerminalScreen::maxScrollbackLines);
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
    EXPECT_EQ(outputOf(screen, [&] { screen.paste("a\r\nb\x1b[201~c"); }), "\x1b[200~a\rbc\x1b[201~");
}

}  // namespace
