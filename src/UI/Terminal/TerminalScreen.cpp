/*
 * Wraps a libvterm terminal and keeps the lines that scroll off it. feed() passes output through
 * the OSC holdback, then write() gives it to the mode tracker and to libvterm, whose callbacks
 * update the cursor, flags and scrollback; `changed` follows once, after the damage is flushed.
 * Long runs of plain lines may instead go to scrollPlainLines(), which fills the scrollback
 * itself. Both ways must move m_screenTopLine by one per line scrolled off, since cell() and
 * text() find text by that number. Program output must reach libvterm through write(), or the
 * tracker and m_lastBytes lose step with the screen.
 */
#include "UI/Terminal/TerminalScreen.h"

#include "UI/Terminal/TerminalPalette.h"

#include <vterm.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace {

VTermColor vtermColor(const QColor& color) {
    VTermColor result;
    vterm_color_rgb(&result, uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
    return result;
}

// Reversed cells do not count, since a reversed space shows as a coloured block; underline and
// strike-through are not looked at here.
bool isBlank(const VTermScreenCell& cell) {
    return (cell.chars[0] == 0 || cell.chars[0] == u' ') && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && !cell.attrs.reverse;
}

// A run of plain lines: printable ASCII shorter than the screen is wide, each ended by CR LF, as a shell's
// terminal prints lines. `end` is just past the last line end.
struct PlainLineRun {
    qsizetype end = 0;
    int lines = 0;
};

// Takes lines from `from` until the first that does not qualify. "ls\r\nok\r\nabc" from 0 gives
// two lines and end 8, as abc has no line end. With 80 columns a line of 79 characters passes and
// one of 80 stops the run. An empty line, just CR LF, counts.
PlainLineRun plainLineRunAt(QByteArrayView bytes, qsizetype from, int columns) {
    PlainLineRun run{from, 0};
    const char* data = bytes.data();
    while (run.end < bytes.size()) {
        const void* found = std::memchr(data + run.end, '\n', size_t(bytes.size() - run.end));
        if (!found) break;
        const qsizetype lineFeed = static_cast<const char*>(found) - data;
        if (lineFeed == run.end || data[lineFeed - 1] != '\r' || lineFeed - 1 - run.end >= columns) break;
        if (!std::all_of(data + run.end, data + lineFeed - 1, [](char c) { return c >= 0x20 && c <= 0x7e; })) break;
        run.end = lineFeed + 1;
        ++run.lines;
    }
    return run;
}

VTermScreenCell blankCell() {
    VTermScreenCell cell{};
    cell.width = 1;
    vterm_color_rgb(&cell.fg, 0, 0, 0);
    cell.fg.type |= VTERM_COLOR_DEFAULT_FG;
    vterm_color_rgb(&cell.bg, 0, 0, 0);
    cell.bg.type |= VTERM_COLOR_DEFAULT_BG;
    return cell;
}

}  // namespace

struct TerminalScreen::Scrollback {
    // Each line's cells with their colours already resolved to RGB and trailing blanks cut.
    std::deque<std::vector<VTermScreenCell>> lines;

    void push(VTermScreen* screen, const VTermScreenCell* cells, int columns) {
        // Blanks are cut while the cells still carry libvterm's default-colour marks, which
        // isBlank() tests; the conversion to RGB has to come after.
        int length = columns;
        while (length > 0 && isBlank(cells[length - 1])) --length;
        std::vector<VTermScreenCell> line(cells, cells + length);
        for (auto& cell : line) {
            vterm_screen_convert_color_to_rgb(screen, &cell.fg);
            vterm_screen_convert_color_to_rgb(screen, &cell.bg);
        }
        lines.push_back(std::move(line));
        if (lines.size() > size_t(maxScrollbackLines)) lines.pop_front();
    }
};

struct TerminalScreen::Callbacks {
    static TerminalScreen& self(void* user) { return *static_cast<TerminalScreen*>(user); }

    static int damage(VTermRect, void* user) { return self(user).m_changed = true; }
    static int moveRect(VTermRect, VTermRect, void* user) { return self(user).m_changed = true; }
    static int moveCursor(VTermPos position, VTermPos, int visible, void* user) {
        auto& screen = self(user);
        screen.m_cursor = QPoint(position.col, position.row);
        screen.m_cursorVisible = visible;
        return screen.m_changed = true;
    }
    static int setProperty(VTermProp property, VTermValue* value, void* user) {
        auto& screen = self(user);
        switch (property) {
        case VTERM_PROP_TITLE:
            emit screen.titleChanged(QString::fromUtf8(value->string ? value->string : ""));
            return 1;
        case VTERM_PROP_CURSORVISIBLE: screen.m_cursorVisible = value->boolean; break;
        case VTERM_PROP_ALTSCREEN: screen.m_alternateScreen = value->boolean; break;
        default: return 0;
        }
        return screen.m_changed = true;
    }
    static int pushLine(int columns, const VTermScreenCell* cells, void* user) {
        auto& screen = self(user);
        screen.m_scrollback->push(screen.m_screen, cells, columns);
        ++screen.m_screenTopLine;
        return 1;
    }
    // Gives the newest scrollback line back when libvterm has room for it, as when the screen
    // grows. Cells cut by push(), or beyond an earlier narrower width, are filled with blanks; 0
    // says there is no line left.
    static int popLine(int columns, VTermScreenCell* cells, void* user) {
        auto& screen = self(user);
        auto& lines = screen.m_scrollback->lines;
        if (lines.empty()) return 0;
        const auto& line = lines.back();
        for (int column = 0; column < columns; ++column)
            cells[column] = column < int(line.size()) ? line[size_t(column)] : blankCell();
        lines.pop_back();
        --screen.m_screenTopLine;
        return 1;
    }
    static int operatingSystemCommand(const char* command, size_t length, void* user) {
        self(user).handleOperatingSystemCommand(QByteArrayView(command, qsizetype(length)));
        return 1;
    }
    static void output(const char* bytes, size_t length, void* user) {
        emit self(user).output(QByteArray(bytes, qsizetype(length)));
    }

    static inline const VTermScreenCallbacks screenTable{
        .damage = &damage,
        .moverect = &moveRect,
        .movecursor = &moveCursor,
        .settermprop = &setProperty,
        .bell = nullptr,
        .resize = nullptr,
        .sb_pushline = &pushLine,
        .sb_popline = &popLine,
    };
    static inline const VTermParserCallbacks fallbackTable{
        .text = nullptr,
        .control = nullptr,
        .escape = nullptr,
        .csi = nullptr,
        .osc = &operatingSystemCommand,
        .dcs = nullptr,
        .resize = nullptr,
    };
};


// Sizes below 1 are raised to 1 for libvterm and the members alike. Colours and callbacks are set
// up before the closing hard reset, so the first blank screen is made with them.
TerminalScreen::TerminalScreen(int rows, int columns, QObject* parent)
    : QObject(parent),
      m_terminal(vterm_new(std::max(1, rows), std::max(1, columns)), &vterm_free),
      m_scrollback(std::make_unique<Scrollback>()),
      m_rows(std::max(1, rows)),
      m_columns(std::max(1, columns)) {
    VTerm* terminal = m_terminal.get();
    vterm_set_utf8(terminal, 1);
    vterm_output_set_callback(terminal, &Callbacks::output, this);

    VTermState* state = vterm_obtain_state(terminal);
    const VTermColor foreground = vtermColor(TerminalPalette::foreground());
    const VTermColor background = vtermColor(TerminalPalette::background());
    vterm_state_set_default_colors(state, &foreground, &background);
    const auto& ansi = TerminalPalette::ansiColors();
    for (int index = 0; index < ansi.size(); ++index) {
        const VTermColor color = vtermColor(ansi[index]);
        vterm_state_set_palette_color(state, index, &color);
    }

    m_screen = vterm_obtain_screen(terminal);
    vterm_screen_set_callbacks(m_screen, &Callbacks::screenTable, this);
    vterm_screen_set_unrecognised_fallbacks(m_screen, &Callbacks::fallbackTable, this);
    vterm_screen_enable_altscreen(m_screen, 1);
    // Damage is gathered rather than reported at once, so feed(), resize() and reset() have to
    // flush it before they test or clear m_changed.
    vterm_screen_set_damage_merge(m_screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_reset(m_screen, 1);
}

TerminalScreen::~TerminalScreen() = default;

// With 7000 as the top line and 5000 lines kept, the oldest is number 2000.
qint64 TerminalScreen::firstLineNumber() const { return m_screenTopLine - qint64(m_scrollback->lines.size()); }

void TerminalScreen::resize(int rows, int columns) {
    rows = std::max(1, rows);
    columns = std::max(1, columns);
    if (rows == m_rows && columns == m_columns) return;
    m_rows = rows;
    m_columns = columns;
    vterm_set_size(m_terminal.get(), rows, columns);
    m_modes.screenResized();
    // The rows may have moved or been cut, so the remembered text no longer stands for them.
    m_plainScreen.reset();
    vterm_screen_flush_damage(m_screen);
    m_changed = false;
    emit changed();
}

// `written` marks how far the bytes have gone to the terminal, `lineStart` where the next run is
// looked for; what lies between waits and is written in one go. With 24 rows, only runs of 25
// lines or more are tried.
void TerminalScreen::feed(QByteArrayView programOutput) {
    const QByteArray bytes = m_oscHoldback.pass(programOutput);
    if (bytes.isEmpty()) return;
    // Runs of more plain lines than the screen has rows may skip the scrolling; everything else, and a run
    // the screen's state does not allow it for, is written as it came.
    qsizetype written = 0;
    for (qsizetype lineStart = 0; lineStart < bytes.size();) {
        PlainLineRun run = plainLineRunAt(bytes, lineStart, m_columns);
        if (run.lines > m_rows) {
            // Everything before the run goes in first, so the check below sees the state the run
            // would meet.
            write(QByteArrayView(bytes).sliced(written, lineStart - written));
            written = lineStart;
            // A run that starts by ending a line begun in an earlier read may scroll plainly from its
            // second line on; one line is tried, not more, so a screen that never allows it costs nothing.
            if (!canScrollPlainLines()) {
                const char* lineFeed = static_cast<const char*>(
                    std::memchr(bytes.constData() + lineStart, '\n', size_t(run.end - lineStart)));
                const qsizetype firstLineEnd = lineFeed - bytes.constData() + 1;
                write(QByteArrayView(bytes).sliced(lineStart, firstLineEnd - lineStart));
                written = lineStart = firstLineEnd;
                --run.lines;
            }
            // Checked again, as the line just written may have left the screen ready, and the run
            // is then one shorter: 25 lines on 24 rows become 24 and are written normally.
            if (run.lines > m_rows && canScrollPlainLines()) {
                scrollPlainLines(QByteArrayView(bytes).sliced(lineStart, run.end - lineStart), run.lines);
                written = run.end;
            }
            lineStart = run.end;
            continue;
        }
        // The run ended at a line that does not qualify; the search goes on after its line feed,
        // because a run can start only at the start of a line.
        const void* lineFeed = std::memchr(bytes.constData() + run.end, '\n', size_t(bytes.size() - run.end));
        lineStart = lineFeed ? static_cast<const char*>(lineFeed) - bytes.constData() + 1 : bytes.size();
    }
    write(QByteArrayView(bytes).sliced(written));
    vterm_screen_flush_damage(m_screen);
    if (!m_changed) return;
    m_changed = false;
    emit changed();
}

void TerminalScreen::write(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    m_modes.scan(bytes, m_rows);
    vterm_input_write(m_terminal.get(), bytes.data(), size_t(bytes.size()));
    // Joins the ends of two writes: "x\r" followed by "\n" leaves "\r\n", so a line end split over
    // reads is still seen.
    m_lastBytes = (m_lastBytes + bytes.last(std::min<qsizetype>(2, bytes.size())).toByteArray()).right(2);
    m_plainScreen.reset();
}

bool TerminalScreen::canScrollPlainLines() const {
    // The lines come right after a line end, in ground state with plain modes, on the main screen, with
    // the cursor at the start of a blank last row, and would be drawn with the default pen.
    if (m_plainScreen) return true;  // nothing was written since the last plain scroll left the screen ready
    if (m_lastBytes != "\r\n" || m_alternateScreen || !m_modes.isPlain()) return false;
    VTermState* state = vterm_obtain_state(m_terminal.get());
    VTermPos cursor;
    vterm_state_get_cursorpos(state, &cursor);
    // On the last row each CR LF scrolls by exactly one line, so the number of lines is also the
    // number pushed off.
    if (cursor.row != m_rows - 1 || cursor.col != 0) return false;
    VTermValue value;
    for (const VTermAttr attribute : {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK,
                                      VTERM_ATTR_REVERSE, VTERM_ATTR_STRIKE, VTERM_ATTR_FONT}) {
        if (!vterm_state_get_penattr(state, attribute, &value) || value.number != 0) return false;
    }
    if (!vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value) || !VTERM_COLOR_IS_DEFAULT_FG(&value.color))
        return false;
    if (!vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value) || !VTERM_COLOR_IS_DEFAULT_BG(&value.color))
        return false;
    // New text covers the last row only as far as it reaches, so anything left there would show
    // behind it. isBlank() ignores underline and strike-through, hence the extra tests.
    for (int column = 0; column < m_columns; ++column) {
        VTermScreenCell cell;
        if (!vterm_screen_get_cell(m_screen, VTermPos{m_rows - 1, column}, &cell) || !isBlank(cell) ||
            cell.attrs.underline || cell.attrs.strike)
            return false;
    }
    return true;
}

void TerminalScreen::scrollPlainLines(QByteArrayView lines, int count) {
    // Scrolling `count` lines through the last row pushes the rows above it first, then all but the last
    // `rows - 1` lines, which stay on the screen above a blank last row. Of everything pushed, only what
    // the bounded scrollback keeps is built.
    const int staying = m_rows - 1;
    // With 24 rows and 30 lines, 23 old rows go first, then 7 of the new lines, 30 in all, and the
    // last 23 lines stay.
    const int pushed = count;
    // For 6000 lines the first 1000 pushed would fall out of the 5000 kept, so they are not built;
    // `index` counts the old rows and the new lines as one sequence.
    const int skipped = std::max(0, pushed - maxScrollbackLines);
    VTermScreenCell textCell{};
    vterm_screen_get_cell(m_screen, VTermPos{m_rows - 1, 0}, &textCell);  // the default pen's blank
    std::fill(std::begin(textCell.chars), std::end(textCell.chars), 0);
    std::vector<VTermScreenCell> cells(static_cast<size_t>(m_columns));
    const auto pushText = [&](QByteArrayView text) {
        for (qsizetype column = 0; column < text.size(); ++column) {
            cells[size_t(column)] = textCell;
            cells[size_t(column)].chars[0] = uint32_t(uchar(text[column]));
        }
        m_scrollback->push(m_screen, cells.data(), int(text.size()));
    };
    int index = 0;
    // The old rows are read before the clearing below wipes them, and pushed top first so the
    // scrollback stays in order.
    for (int row = 0; row < staying; ++row, ++index) {
        if (index < skipped) continue;
        // Rows the last plain scroll drew are pushed from their text rather than read back cell by cell.
        if (m_plainScreen) {
            pushText(m_plainScreen->at(row));
            continue;
        }
        for (int column = 0; column < m_columns; ++column)
            vterm_screen_get_cell(m_screen, VTermPos{row, column}, &cells[size_t(column)]);
        m_scrollback->push(m_screen, cells.data(), m_columns);
    }
    qsizetype position = 0;
    qsizetype viewStart = 0;  // where the lines that stay in view begin
    QList<QByteArray> staysInView;
    for (int line = 0; line < count; ++line, ++index) {
        const qsizetype end =
            static_cast<const char*>(std::memchr(lines.data() + position, '\n', size_t(lines.size() - position))) -
            lines.data();
        const QByteArrayView text = lines.sliced(position, end - 1 - position);
        if (line == count - staying) viewStart = position;
        if (line >= count - staying)
            staysInView.append(text.toByteArray());
        else if (index >= skipped)
            pushText(text);
        position = end + 1;
    }
    // These lines did not pass through pushLine(), so the count is moved here, skipped lines
    // included, or the line numbers would drift.
    m_screenTopLine += pushed;
    // What stays in view is drawn on a cleared screen from its top, leaving the cursor where scrolling
    // would have: at the start of the blank last row.
    write("\x1b[H\x1b[2J");
    write(lines.sliced(viewStart));
    // Set last, because write() clears it.
    m_plainScreen = std::move(staysInView);
}

// m_screenTopLine is left alone: the line numbers go on and, with the scrollback empty, the first
// line is the screen's top.
void TerminalScreen::reset() {
    m_oscHoldback.clear();
    m_modes.reset();
    m_plainScreen.reset();
    m_lastBytes = "\r\n";
    vterm_screen_reset(m_screen, 1);
    m_scrollback->lines.clear();
    vterm_screen_flush_damage(m_screen);
    m_changed = false;
    emit changed();
}

void TerminalScreen::handleOperatingSystemCommand(QByteArrayView command) {
    if (command.startsWith("7;")) emit directoryReported(QString::fromUtf8(command.sliced(2)));
}

// A place outside the kept text gives a blank rather than an error: rows below the screen, columns
// past a trimmed line, and lines already dropped.
TerminalCell TerminalScreen::cell(qint64 line, int column) const {
    VTermScreenCell raw = blankCell();
    if (line >= m_screenTopLine) {
        const VTermPos position{int(line - m_screenTopLine), column};
        if (position.row >= m_rows || column < 0 || column >= m_columns ||
            !vterm_screen_get_cell(m_screen, position, &raw)) {
            raw = blankCell();
        }
    } else if (line >= firstLineNumber()) {
        const auto& stored = m_scrollback->lines[size_t(line - firstLineNumber())];
        if (column >= 0 && column < int(stored.size())) raw = stored[size_t(column)];
    }

    TerminalCell result;
    for (int index = 0; index < VTERM_MAX_CHARS_PER_CELL && raw.chars[index] != 0; ++index) {
        // libvterm marks the second half of a wide character this way; its text stays empty.
        if (raw.chars[index] == uint32_t(-1)) break;
        const char32_t codePoint = raw.chars[index];
        result.text += QString::fromUcs4(&codePoint, 1);
    }
    auto resolve = [this](VTermColor color, const QColor& fallback) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color)) return fallback;
        vterm_screen_convert_color_to_rgb(m_screen, &color);
        return QColor(color.rgb.red, color.rgb.green, color.rgb.blue);
    };
    result.foreground = resolve(raw.fg, TerminalPalette::foreground());
    result.background = resolve(raw.bg, TerminalPalette::background());
    // Swapped after the defaults are resolved, so a reversed default cell shows the palette's two
    // colours exchanged.
    if (raw.attrs.reverse) std::swap(result.foreground, result.background);
    result.bold = raw.attrs.bold;
    result.italic = raw.attrs.italic;
    result.underline = raw.attrs.underline != VTERM_UNDERLINE_OFF;
    result.strikeOut = raw.attrs.strike;
    result.width = std::max(1, int(raw.width));
    return result;
}

QString TerminalScreen::text(TerminalPosition from, TerminalPosition to) const {
    if (to < from) std::swap(from, to);
    QStringList lines;
    // When `from` lies above the kept lines, the first line read is not from.line, so it is taken
    // from column 0.
    for (qint64 line = std::max(from.line, firstLineNumber()); line <= to.line && line < m_screenTopLine + m_rows;
         ++line) {
        const int first = line == from.line ? from.column : 0;
        const int last = line == to.line ? std::min(to.column, m_columns - 1) : m_columns - 1;
        QString text;
        // Stepping by the width passes over the second half of a wide character: one at column 4
        // is followed by column 6.
        for (int column = first; column <= last;) {
            const TerminalCell cell = this->cell(line, column);
            text += cell.text.isEmpty() ? QStringLiteral(" ") : cell.text;
            column += cell.width;
        }
        while (text.endsWith(u' ')) text.chop(1);
        lines.append(text);
    }
    return lines.join(u'\n');
}

void TerminalScreen::paste(const QString& text) {
    QString typed = text;
    // "a\r\nb\nc" becomes "a\rb\rc"; pairs go first, or CR LF would turn into two Returns.
    typed.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    // A pasted end marker would end the bracket early and run the rest as typed commands.
    typed.remove(QStringLiteral("\x1b[201~"));
    // libvterm sends the bracket markers through the output callback at once, and only in
    // bracketed mode, so they surround the text emitted between them.
    vterm_keyboard_start_paste(m_terminal.get());
    emit output(typed.toUtf8());
    vterm_keyboard_end_paste(m_terminal.get());
}
