#pragma once

#include "UI/Terminal/OscTailHoldback.h"
#include "UI/Terminal/TerminalModeTracker.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

struct VTerm;
struct VTermScreen;
class QKeyEvent;

// One character cell as the terminal view paints it: colours resolved (reverse video applied) and the
// text of the cell; an empty text is a blank. `width` is 2 for the first half of a wide character.
struct TerminalCell {
    QString text;
    QColor foreground;
    QColor background;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int width = 1;
};

// A place in the terminal's text: a line number counted from the first line the terminal ever showed
// (so it stays put while output scrolls), and a column.
struct TerminalPosition {
    qint64 line = 0;
    int column = 0;
    auto operator<=>(const TerminalPosition&) const = default;
};

// The terminal's state machine and its text: program output goes in through feed(), what the keyboard
// and paste produce comes out through `output`, and the view reads cells from the visible screen and the
// scrollback above it. Nothing a program prints is ever sent back as input except the terminal's own
// status replies (cursor position, device attributes) that programs ask for.
class TerminalScreen final : public QObject {
    Q_OBJECT

public:
    static constexpr int maxScrollbackLines = 5000;

    TerminalScreen(int rows, int columns, QObject* parent = nullptr);
    ~TerminalScreen() override;

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    void resize(int rows, int columns);

    void feed(QByteArrayView programOutput);
    // A blank screen and no scrollback, as a new terminal.
    void reset();

    // Line numbers: scrollback lines from firstLineNumber() up to screenTopLine(), then the screen's rows.
    qint64 firstLineNumber() const;
    qint64 screenTopLine() const { return m_screenTopLine; }
    TerminalCell cell(qint64 line, int column) const;
    // The text from `from` to `to` (both included, in either order), lines joined by "\n" without their
    // trailing blanks.
    QString text(TerminalPosition from, TerminalPosition to) const;

    QPoint cursor() const { return m_cursor; }  // column, row on the screen
    bool isCursorVisible() const { return m_cursorVisible; }
    bool isAlternateScreen() const { return m_alternateScreen; }

    // Encodes a key press the way the running program expects it; false for keys the terminal leaves alone.
    bool sendKey(const QKeyEvent& event);
    // Pasted text, with line ends as typed Returns; bracketed when the program asked for that.
    void paste(const QString& text);

signals:
    void changed();
    void titleChanged(const QString& title);
    // The folder a shell reports (OSC 7), as the URL it sent.
    void directoryReported(const QString& url);
    void output(const QByteArray& bytes);

private:
    struct Callbacks;
    struct Scrollback;
    void handleOperatingSystemCommand(QByteArrayView command);
    // Hands bytes to the terminal as they are.
    void write(QByteArrayView bytes);
    // A flood of plain lines scrolls the whole screen once per line, which costs the terminal far more
    // than reading them. Where the screen is in a state in which those lines would only scroll (see
    // canScrollPlainLines), all but the last screenful go straight into the scrollback and the terminal
    // draws only what stays in view: the same text, attributes and line numbers as scrolling one by one.
    bool canScrollPlainLines() const;
    void scrollPlainLines(QByteArrayView lines, int count);

    std::unique_ptr<VTerm, void (*)(VTerm*)> m_terminal;
    VTermScreen* m_screen = nullptr;
    std::unique_ptr<Scrollback> m_scrollback;
    OscTailHoldback m_oscHoldback;
    TerminalModeTracker m_modes;
    // The text of the rows above the blank last row while they are exactly what the last plain scroll drew
    // (nothing written since); none otherwise.
    std::optional<QList<QByteArray>> m_plainScreen;
    QByteArray m_lastBytes = "\r\n";  // the last two written; a run of plain lines must follow a line end
    qint64 m_screenTopLine = 0;
    int m_rows;
    int m_columns;
    QPoint m_cursor;
    bool m_cursorVisible = true;
    bool m_alternateScreen = false;
    bool m_changed = false;
};
