#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Follows, in a program's output, the few terminal states under which a run of plain text lines cannot be
// taken as plain scrolling: an escape sequence or control string not yet ended, a scroll region or
// left/right margins, a graphics character set or a shift to the second set, and double-size lines. It
// reads the same bytes the terminal does and errs on the side of "not plain" for anything it does not know.
class TerminalModeTracker {
public:
    void scan(QByteArrayView bytes, int rows);
    // The terminal was resized: a scroll region with an explicit bottom may no longer match the screen.
    void screenResized();
    // A terminal reset (ESC c, or a new terminal) ends every mode.
    void reset();
    bool isPlain() const;

private:
    enum class State { ground, escape, escapeIntermediate, controlSequence, controlString, controlStringEscape };

    void finishControlSequence(char final, int rows);
    void finishEscapeIntermediate(char final);

    State m_state = State::ground;
    char m_intermediate = 0;
    QByteArray m_parameters;
    bool m_scrollRegion = false;
    bool m_scrollRegionHasBottom = false;
    bool m_margins = false;
    bool m_graphicsSet = false;
    bool m_shifted = false;
    bool m_lineSizes = false;
};
