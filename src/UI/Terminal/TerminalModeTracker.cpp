/*
 * Runs a small state machine over the output bytes and keeps flags for what finished sequences
 * switched on. The state outlives each scan() call, so a sequence split over two reads is still
 * followed; the finish functions turn a completed sequence into flags. isPlain() answers from the
 * state and the flags together, and reset() returns all of them to their defaults.
 */
#include "UI/Terminal/TerminalModeTracker.h"

#include <QList>

namespace {

constexpr char escape = 0x1b;
constexpr char bell = 0x07;
constexpr char shiftOut = 0x0e;
constexpr char shiftIn = 0x0f;
constexpr char cancel = 0x18;
constexpr char substitute = 0x1a;

}  // namespace

void TerminalModeTracker::reset() { *this = TerminalModeTracker(); }

bool TerminalModeTracker::isPlain() const {
    return m_state == State::ground && !m_scrollRegion && !m_margins && !m_graphicsSet && !m_shifted && !m_lineSizes;
}

void TerminalModeTracker::screenResized() {
    // On 24 rows, ESC [ 1 ; 24 r covers the whole screen, but after growing to 40 rows it may not,
    // so an explicit bottom counts as a region until the next ESC [ … r or a reset.
    if (m_scrollRegionHasBottom) m_scrollRegion = true;
}

void TerminalModeTracker::scan(QByteArrayView bytes, int rows) {
    for (const char byte : bytes) {
        switch (m_state) {
        case State::ground:
            if (byte == escape) m_state = State::escape;
            else if (byte == shiftOut) m_shifted = true;
            else if (byte == shiftIn) m_shifted = false;
            break;
        case State::escape:
            if (byte == '[') {
                m_parameters.clear();
                m_state = State::controlSequence;
            } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
                m_state = State::controlString;
            } else if (byte >= 0x20 && byte <= 0x2f) {
                m_intermediate = byte;
                m_state = State::escapeIntermediate;
            } else if (byte == 'c') {
                reset();
            } else if (byte != escape) {
                m_state = State::ground;
            }
            break;
        case State::escapeIntermediate:
            if (byte >= 0x30 && byte <= 0x7e) finishEscapeIntermediate(byte);
            else if (byte == escape) m_state = State::escape;
            else if (byte == cancel || byte == substitute) m_state = State::ground;
            break;
        case State::controlSequence:
            // A control character such as a line feed matches no branch here and leaves the
            // sequence open.
            if (byte >= 0x40 && byte <= 0x7e) finishControlSequence(byte, rows);
            else if (byte >= 0x20 && byte <= 0x3f) m_parameters.append(byte);
            else if (byte == escape) m_state = State::escape;
            else if (byte == cancel || byte == substitute) m_state = State::ground;
            break;
        case State::controlString:
            if (byte == bell) m_state = State::ground;
            else if (byte == escape) m_state = State::controlStringEscape;
            break;
        case State::controlStringEscape:
            // After ESC only a backslash ends the string; another ESC keeps waiting for it, and
            // any other byte goes back into the string.
            m_state = byte == '\\' ? State::ground : byte == escape ? State::controlStringEscape : State::controlString;
            break;
        }
    }
}

void TerminalModeTracker::finishEscapeIntermediate(char final) {
    m_state = State::ground;
    if (m_intermediate == '(') m_graphicsSet = final != 'B';  // only US ASCII draws text as it reads
    // Double-height or double-width lines scroll with their sizes; nothing says when the last one is gone.
    if (m_intermediate == '#' && (final == '3' || final == '4' || final == '6')) m_lineSizes = true;
}

void TerminalModeTracker::finishControlSequence(char final, int rows) {
    m_state = State::ground;
    if (final == 'r' && !m_parameters.startsWith('?')) {
        // DECSTBM: no parameters, or from the first row to the last, is the whole screen again.
        const QList<QByteArray> values = m_parameters.split(';');
        const int top = values.value(0).toInt();
        const QByteArray bottomText = values.value(1);
        const int bottom = bottomText.toInt();
        m_scrollRegionHasBottom = !bottomText.isEmpty();
        // With 24 rows, 1;24 gives no region, 1;23 does because 23 < 24, and 5 alone does because
        // the top is below the first row; a missing number reads as 0.
        m_scrollRegion = top > 1 || (m_scrollRegionHasBottom && bottom < rows);
        return;
    }
    // One sequence may set several modes: ?7;69h splits into 7 and 69, and the second turns the
    // margins on.
    if ((final == 'h' || final == 'l') && m_parameters.startsWith('?')) {
        // DECLRMM: left and right margins can be set while it is on.
        for (const QByteArray& mode : m_parameters.sliced(1).split(';'))
            if (mode == "69") m_margins = final == 'h';
    }
}
