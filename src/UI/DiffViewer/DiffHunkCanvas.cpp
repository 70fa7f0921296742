/*
 * Draws a file's diff hunks as a stack of blocks in a scroll area and turns pointer input into
 * line selection and staging calls. relayout() gives each hunk whole-pixel positions in content
 * coordinates, and painting, hit testing and hover all work from those positions less the scroll
 * value. What costs more, such as line pairing and code width, waits in prepare() until a block is
 * first painted or measured, so it has to run before a block's pairs or width are read. The
 * selection object is shared with the owner: buttons and gutter clicks first take their lines out
 * of it, then emit selectionChanged(), then call the store.
 */
#include "UI/DiffViewer/DiffHunkCanvas.h"

#include "Core/GitEngine/TextViewRows.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/DiffSyntaxHighlighter.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/DiffLineSelection.h"
#include "UI/DiffViewer/HighlightedTextPainter.h"
#include "UI/DiffViewer/PreviewWork.h"
#include "UI/Support/PlainToolTip.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Kind = DiffLine::Kind;
using DiffHunkPairing::SideBySidePair;

// The unified gutter is built from these widths, left to right: bar 3, old number 38, gap 6, new
// number 38, gap 6, marker 20, which ends at x = 111. Code is placed from gutterWidth, so a change
// here has to be matched there.
constexpr int numberColumnWidth = 38;
constexpr int numberTrailingPadding = 6;
constexpr int markerColumnWidth = 20;
constexpr int stagedBarWidth = 3;
// Room for the plus or minus that a staged row shows in front of its code, since its gutter marker
// column holds a checkmark instead.
constexpr int codeMarkerWidth = 14;
constexpr int codeLeadingPadding = 6;
// Added to the widest line's width, so a block scrolled fully sideways shows a gap after its
// longest line.
constexpr int codeTrailingPadding = 18;
constexpr int buttonHeight = 20;
constexpr int buttonSpacing = 6;
constexpr int headerPadding = 12;
// In a narrower viewport side-by-side rows are still laid out this wide. visibleCodeWidth() and
// paintSideBySideRow() have to use the same floor, or the scroll range would not fit the painted
// cells.
constexpr int minimumSideBySideWidth = 640;

QColor accent(const QPalette& palette) { return StandardColors::accent(palette); }
QColor primary(const QPalette& palette) { return ForegroundStyle::primary(palette); }
QColor secondary(const QPalette& palette) { return ForegroundStyle::secondary(palette); }
QColor tertiary(const QPalette& palette) { return ForegroundStyle::tertiary(palette); }
QColor green(const QPalette& palette) { return StandardColors::color(StandardColors::Name::green, palette); }
QColor red(const QPalette& palette) { return StandardColors::color(StandardColors::Name::red, palette); }

// Deletions use U+2212, the real minus sign, rather than the hyphen on the keyboard.
QString marker(Kind kind) {
    switch (kind) {
    case Kind::addition: return QStringLiteral("+");
    case Kind::deletion: return QStringLiteral("\u2212");
    case Kind::context: return QStringLiteral(" ");
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets the
    // compiler warn when a new kind is not handled.
    return {};
}

// A context line's marker is a blank, so it needs no visible colour.
QColor markerColor(Kind kind, const QPalette& palette) {
    switch (kind) {
    case Kind::addition: return green(palette);
    case Kind::deletion: return red(palette);
    case Kind::context: return Qt::transparent;
    }
    return {};
}

// The list's colour with the translucent `fills` laid over it in turn: what a row's text is drawn on.
QColor groundUnder(const QPalette& palette, std::initializer_list<QColor> fills) {
    // Starts from the opaque base colour, so the result can serve as a ground for contrast checks.
    // The order of the fills matters: pass them in the order they are painted.
    QColor ground = palette.color(QPalette::Base);
    for (const QColor& fill : fills) ground = TextContrast::laidOver(fill, ground);
    return ground;
}

// A line that has no number on one side gives an empty string, which leaves that column blank.
QString number(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

QFont buttonFont() { return DesignFonts::system(11, QFont::Medium); }

// The title's width is rounded up and given 8 pixels on each side: a title 41.3 wide makes a
// button of 42 + 16 = 58.
int buttonWidth(const QString& title) { return int(std::ceil(QFontMetricsF(buttonFont()).horizontalAdvance(title))) + 16; }

}  // namespace

// Ends by calling setDisplaySettings() with the members' own starting values, which sets the fonts
// and the row height before any event can divide by that height.
DiffHunkCanvas::DiffHunkCanvas(WorkspaceStore& store, DiffLineSelection& selection, QWidget* parent)
    : QAbstractScrollArea(parent), m_store(store), m_selection(selection) {
    setObjectName("diffHunkCanvas");
    setFrameShape(QFrame::NoFrame);
    // Sideways scrolling belongs to each block, not to the whole area, so the shared bar is off
    // and paintOverflowBar() draws a thin one per block.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Without tracking, Qt sends move events only while a button is held, and the hover marks in
    // the gutter and on the buttons would not appear.
    viewport()->setMouseTracking(true);
    setDisplaySettings(m_fontSize, m_wordHighlight);
}

// Swaps in another file or a reloaded version of the same one. The old blocks' offsets are read
// before relayout(), which clears the blocks they live in.
void DiffHunkCanvas::setFile(const FileChange& file, bool allowsStagingActions) {
    const bool samePath = file.path == m_file.path;
    QList<qreal> offsets;
    if (samePath)
        for (const Block& block : std::as_const(m_blocks)) offsets.append(block.horizontalOffset);
    // The file shown before may hold tens of thousands of lines.
    freeOffMainThread(std::exchange(m_file, file));
    m_allowsStagingActions = allowsStagingActions;
    m_language = detectSyntaxLanguage(file.fileName());
    // Hover and press refer to lines and block indexes of the previous file. Dropping the press
    // keeps a release that follows a reload from acting on whatever now stands at that index.
    m_hoveredGutterLineID.reset();
    m_press = {};
    relayout();
    // A reload of the same file (after staging) keeps each block's sideways scroll where it was.
    for (qsizetype i = 0; i < std::min(offsets.size(), m_blocks.size()); ++i) m_blocks[i].horizontalOffset = offsets[i];
    // Another file starts at its top. For the same path the scroll value stays, cut down by the
    // new range if the content has become shorter.
    if (!samePath) verticalScrollBar()->setValue(0);
    viewport()->update();
}

// A real change of mode rebuilds the blocks, because row counts, row height and pairs all depend
// on it; the blocks' sideways offsets go with them.
void DiffHunkCanvas::setLayoutMode(DiffLayoutMode mode) {
    if (mode == m_layoutMode) return;
    m_layoutMode = mode;
    relayout();
    viewport()->update();
}

// There is no early return for equal values: the constructor passes the members' current values
// just to have the fonts and layout built.
void DiffHunkCanvas::setDisplaySettings(qreal fontSize, bool wordHighlight) {
    m_fontSize = fontSize;
    m_wordHighlight = wordHighlight;
    // Line numbers are 1.5 points smaller than the code but at least 10 points: code at 13 gives
    // 11.5, code at 11 gives 10.
    m_numberFont = DesignFonts::monospaced(std::max(fontSize - 1.5, 10.0));
    m_markerFont = DesignFonts::monospaced(fontSize, QFont::Bold);
    relayout();
    viewport()->update();
}

// --- Layout ---

void DiffHunkCanvas::relayout() {
    // The side-by-side code is half a point smaller, so the row height follows the layout.
    m_codeFont = DesignFonts::monospaced(m_layoutMode == DiffLayoutMode::sideBySide ? std::max(m_fontSize - 0.5, 10.5)
                                                                                     : m_fontSize);
    // Rounded up to whole pixels, so that a row is found by integer division and rows meet without
    // gaps. A font height of 16.2 gives 21.2, hence 22.
    m_rowHeight = int(std::ceil(QFontMetricsF(m_codeFont).height() + 5));
    // New blocks start unprepared, which makes prepare() work out pairs and code width again for
    // the current font and mode.
    m_blocks.clear();
    m_blocks.reserve(m_file.hunks.size());
    int y = 0;
    for (qsizetype i = 0; i < m_file.hunks.size(); ++i) {
        const DiffHunk& hunk = m_file.hunks[i];
        Block block;
        block.top = y;
        // Blocks after the first leave one pixel above their header for a divider, and rowsTop
        // leaves one below it. With header height H, 20-pixel rows and 3 rows in the first hunk,
        // its rows start at H + 1, the second block at H + 61, and the second header at H + 62.
        block.headerTop = y + (i > 0 ? 1 : 0);
        block.rowsTop = block.headerTop + headerHeight + 1;
        // Rows are only counted here, without building the pairs. The count has to equal the
        // number of pairs buildPairs() gives later, since painting indexes the pairs by row.
        block.rowCount = m_layoutMode == DiffLayoutMode::sideBySide ? DiffHunkPairing::sideBySideRowCount(hunk.lines)
                                                                     : int(hunk.lines.size());
        y = block.rowsTop + block.rowCount * m_rowHeight;
        m_blocks.append(std::move(block));
    }
    updateScrollRange();
}

// Blocks are stacked without overlap, so the bottom of the last one is the height of the content.
int DiffHunkCanvas::contentHeight() const {
    if (m_blocks.isEmpty()) return 0;
    const Block& last = m_blocks.last();
    return last.rowsTop + last.rowCount * m_rowHeight;
}

// The range ends where the last row meets the viewport's bottom: 900 of content in a viewport of
// 600 gives 0 to 300. Content that fits gives an empty range, and the bar hides.
void DiffHunkCanvas::updateScrollRange() {
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(m_rowHeight * 3);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

// Row positions do not depend on the width, so a resize needs new scroll limits but no relayout.
void DiffHunkCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

// Works out a block's pairing and code width once, on first need. It is const because painting
// calls it; the blocks are a cache that const methods may fill.
void DiffHunkCanvas::prepare(int blockIndex) const {
    Block& block = m_blocks[blockIndex];
    if (block.prepared) return;
    const QList<DiffLine>& lines = m_file.hunks[blockIndex].lines;
    // Maps a line's index to that of its partner on the other side, which paintCode() uses to mark
    // changed words in both layouts.
    block.opposite = DiffHunkPairing::pairedOppositeIndices(lines);
    // Unified rows index the hunk's lines directly, so they need no pairs.
    if (m_layoutMode == DiffLayoutMode::sideBySide) block.pairs = DiffHunkPairing::buildPairs(lines);
    // Code is monospaced: the widest line is found by counting, not by measuring every line. A tab shows
    // as four columns; only the tabs of a line's start are counted, where indentation stands, so that the
    // first paint of a block of generated lines of megabytes costs its lines, not all their characters.
    constexpr qsizetype tabsCountedWithin = 1024;
    // Counted in columns. A tab is already one character of the size, so each adds 3 more: 10
    // characters with 2 tabs make 16 columns.
    qsizetype widest = 0;
    for (const DiffLine& line : lines) {
        const QStringView start = QStringView(line.content).first(std::min(line.content.size(), tabsCountedWithin));
        widest = std::max(widest, line.content.size() + 3 * start.count(u'\t'));
    }
    // With 16 columns of 8 pixels this is 128 + 18 = 146. maximumOffset() compares it with the
    // visible width.
    block.codeWidth = widest * QFontMetricsF(m_codeFont).horizontalAdvance(QLatin1Char('0')) + codeTrailingPadding;
    block.prepared = true;
}

// Content y less this value is viewport y; rectangles are converted this way for painting, and
// pointer positions the other way for hit tests.
int DiffHunkCanvas::scrollY() const { return verticalScrollBar()->value(); }

// Finds the first block that starts below contentY and steps one back. With tops 0, 100 and 250, y
// = 120 gives block 1. A y past the end gives the last block; no blocks, or a y above the first,
// gives -1.
int DiffHunkCanvas::blockAt(int contentY) const {
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), contentY,
                                        [](int y, const Block& block) { return y < block.top; });
    return after == m_blocks.begin() ? -1 : int(after - m_blocks.begin()) - 1;
}

// The width code has after the number columns and padding; side by side this is the width of one
// cell's code. It has to follow the geometry in paintUnifiedRow() and paintSideCell(), since
// sideways scrolling is limited by it.
qreal DiffHunkCanvas::visibleCodeWidth() const {
    const int width = viewport()->width();
    if (m_layoutMode == DiffLayoutMode::sideBySide)
        return (std::max(width, minimumSideBySideWidth) - connectorWidth) / 2.0 - numberColumnWidth -
               numberTrailingPadding - codeLeadingPadding;
    return width - gutterWidth - codeLeadingPadding;
}

// Prepares the block first, because codeWidth is not known before that. Code 900 wide in 600
// visible can move by 300; code that fits gives 0.
qreal DiffHunkCanvas::maximumOffset(int blockIndex) const {
    prepare(blockIndex);
    return std::max(0.0, m_blocks[blockIndex].codeWidth - visibleCodeWidth());
}

// value() returns a default block for an index out of range, so the caller needs no check.
qreal DiffHunkCanvas::horizontalOffset(int hunkIndex) const { return m_blocks.value(hunkIndex).horizontalOffset; }

// Expects a valid block index, unlike rowRect(), and returns viewport coordinates.
QRect DiffHunkCanvas::headerRect(int blockIndex) const {
    return QRect(0, m_blocks[blockIndex].headerTop - scrollY(), viewport()->width(), headerHeight);
}

// Only the hunk index is checked. A row index past the end gives a rectangle below the block's
// rows.
QRect DiffHunkCanvas::rowRect(int hunkIndex, int rowIndex) const {
    if (hunkIndex < 0 || hunkIndex >= m_blocks.size()) return {};
    const Block& block = m_blocks[hunkIndex];
    return QRect(0, block.rowsTop + rowIndex * m_rowHeight - scrollY(), viewport()->width(), m_rowHeight);
}

// Built anew on each call from the hunk and the current selection. A button index therefore holds
// only while the selection stays the same.
QList<DiffStagingActions::Button> DiffHunkCanvas::hunkButtons(int hunkIndex) const {
    if (!m_allowsStagingActions || hunkIndex < 0 || hunkIndex >= m_file.hunks.size()) return {};
    return DiffStagingActions::hunkButtons(m_file.hunks[hunkIndex], m_selection.selectedLineIDs());
}

// Buttons are right-aligned, so the walk starts at the last one and moves left until it reaches
// the one asked for. In a 600-wide header the last button ends before x = 588; at 58 wide it
// starts at 530, and the next one ends before 524.
QRect DiffHunkCanvas::hunkButtonRect(int hunkIndex, int buttonIndex) const {
    const QList<DiffStagingActions::Button> buttons = hunkButtons(hunkIndex);
    if (buttonIndex < 0 || buttonIndex >= buttons.size()) return {};
    const QRect header = headerRect(hunkIndex);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge itself.
    int right = header.right() - headerPadding + 1;
    for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
        const int width = buttonWidth(buttons[i].title);
        const QRect rect(right - width, header.top() + (headerHeight - buttonHeight) / 2, width, buttonHeight);
        if (i == buttonIndex) return rect;
        right -= width + buttonSpacing;
    }
    return {};
}

// Decides which lines the gutter can toggle. Without staging actions no line qualifies, which also
// hides the staged marks in unified rows.
bool DiffHunkCanvas::isSelectable(const DiffLine& line) const {
    return m_allowsStagingActions && line.kind != Kind::context;
}

// Turns a viewport point into a block and what lies there. A point in the header beside the
// buttons yields the block alone.
DiffHunkCanvas::Hit DiffHunkCanvas::hitAt(QPoint point) const {
    Hit hit;
    const int contentY = point.y() + scrollY();
    hit.block = blockAt(contentY);
    if (hit.block < 0) return hit;
    const Block& block = m_blocks[hit.block];
    if (contentY < block.rowsTop) {
        for (qsizetype i = 0; i < hunkButtons(hit.block).size(); ++i) {
            if (hunkButtonRect(hit.block, int(i)).contains(point)) {
                hit.area = Hit::Area::button;
                hit.button = int(i);
            }
        }
        return hit;
    }
    // Kept unclamped as the drag's starting position, while the row below it is clamped.
    hit.rowsY = contentY - block.rowsTop;
    // A point below the last row counts as the last row. An empty hunk has a rowCount of 0, so its
    // row comes out as -1.
    hit.row = std::min(int(hit.rowsY) / m_rowHeight, block.rowCount - 1);
    // Only the unified layout gets an area here. There a row number is also a line index; side by
    // side it is an index into the pairs, so it must not be used to look up a line.
    if (m_layoutMode == DiffLayoutMode::unified)
        hit.area = point.x() < gutterWidth ? Hit::Area::gutter : Hit::Area::code;
    return hit;
}

// --- Painting ---

void DiffHunkCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& palette = this->palette();
    const QRect exposed = event->rect();
    // The exposed rectangle in content coordinates. Blocks and rows outside it are skipped, so
    // scrolling a long file costs only what comes into view.
    const int top = scrollY() + exposed.top();
    const int bottom = scrollY() + exposed.bottom();
    const QColor divider = KelvoTheme::withOpacity(primary(palette), 0.1);
    // Blocks are in order from top to bottom, so the loop begins at the one holding the upper edge
    // and stops at the first that starts below the lower edge. The max covers the -1 that
    // blockAt() can return.
    for (int index = std::max(0, blockAt(top)); index < m_blocks.size() && m_blocks[index].top <= bottom; ++index) {
        // Has to come before the rows, since side-by-side rows read the pairs it builds.
        prepare(index);
        const Block& block = m_blocks[index];
        if (block.headerTop > block.top) painter.fillRect(0, block.top - scrollY(), viewport()->width(), 1, divider);
        paintHeader(painter, index, headerRect(index));
        painter.fillRect(0, block.rowsTop - 1 - scrollY(), viewport()->width(), 1, divider);
        // With rows starting at 50, a height of 20 and an exposed range of 130 to 190, firstRow is
        // 80 / 20 = 4 and lastRow is 140 / 20 + 1 = 8, so rows 4 to 7 are painted. The clamps
        // cover edges that lie outside the block's rows.
        const int firstRow = std::clamp((top - block.rowsTop) / m_rowHeight, 0, block.rowCount);
        const int lastRow = std::clamp((bottom - block.rowsTop) / m_rowHeight + 1, 0, block.rowCount);
        for (int row = firstRow; row < lastRow; ++row) {
            if (m_layoutMode == DiffLayoutMode::sideBySide) {
                paintSideBySideRow(painter, index, row, rowRect(index, row));
            } else {
                paintUnifiedRow(painter, index, row, rowRect(index, row));
            }
        }
        // The bar lies over the bottom of the last row, so it is drawn after the rows, and only
        // when that row has been painted again.
        if (lastRow == block.rowCount && block.rowCount > 0) paintOverflowBar(painter, index);
    }
}

void DiffHunkCanvas::paintHeader(QPainter& painter, int blockIndex, const QRect& rect) const {
    const QPalette& palette = this->palette();
    const DiffHunk& hunk = m_file.hunks[blockIndex];
    painter.fillRect(rect, KelvoTheme::diffHunkHeaderBackground(palette));
    // The header colour as it looks over the list's base, against which the text colours below are
    // chosen.
    const QColor band = groundUnder(palette, {KelvoTheme::diffHunkHeaderBackground(palette)});

    const QList<DiffStagingActions::Button> buttons = hunkButtons(blockIndex);
    // Ends up as the left edge of the leftmost button, which limits how far the context text may
    // run.
    int buttonsLeft = rect.right() - headerPadding;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QRect buttonRect = hunkButtonRect(blockIndex, int(i));
        buttonsLeft = std::min(buttonsLeft, buttonRect.left());
        const bool hovered = m_hoveredButton.block == blockIndex && m_hoveredButton.button == i;
        QColor fill, border, text;
        switch (buttons[i].style) {
        case DiffStagingActions::Style::bordered:
            fill = palette.color(QPalette::Button);
            border = KelvoTheme::withOpacity(primary(palette), 0.18);
            text = primary(palette);
            break;
        case DiffStagingActions::Style::prominent:
            text = palette.color(QPalette::HighlightedText);
            // The roles are swapped here: the title's colour is the fixed ground and the accent
            // face is what gets adjusted to it.
            fill = border = TextContrast::readable(accent(palette), text);
            break;
        case DiffStagingActions::Style::prominentSecondary:
            // Filled in the text colour, all but opaque: a faint grey fill would read as a disabled button.
            fill = border = KelvoTheme::withOpacity(primary(palette), 0.8);
            text = palette.color(QPalette::Base);
            break;
        }
        // A factor above 100 brightens and one below 100 darkens, so hovering lifts the face in
        // dark mode and deepens it slightly in light mode.
        if (hovered) fill = fill.lighter(StandardColors::isDarkAppearance(palette) ? 125 : 95);
        // A prominent face keeps its white title and stays as deep as reading it takes; every title is then
        // chosen on the face as painted now, hovered or not.
        if (hovered && buttons[i].style == DiffStagingActions::Style::prominent)
            fill = border = TextContrast::readable(fill, text);
        text = TextContrast::onFill(text, fill, band);
        ShapePainting::fillAndStrokeInside(painter, buttonRect, 5, fill, border);
        painter.setFont(buttonFont());
        painter.setPen(text);
        painter.drawText(buttonRect, Qt::AlignCenter, buttons[i].title);
    }

    const QFont rangeFont = DesignFonts::monospaced(11, QFont::DemiBold);
    painter.setFont(rangeFont);
    painter.setPen(TextContrast::readable(accent(palette), band));
    const qreal rangeWidth = QFontMetricsF(rangeFont).horizontalAdvance(hunk.header);
    painter.drawText(QRectF(rect.left() + headerPadding, rect.top(), rangeWidth + 1, rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, hunk.header);
    if (!hunk.contextSymbol.isEmpty()) {
        const QFont symbolFont = DesignFonts::monospaced(11);
        const qreal left = rect.left() + headerPadding + rangeWidth + 8;
        // What is left between the range text and the buttons, less 8 on each side. With a
        // 120-wide range and buttons from 300, the text starts at 140 and has 152. With 12 or less
        // nothing is drawn, as hardly a character would fit.
        const qreal available = buttonsLeft - 8 - left;
        if (available > 12) {
            painter.setFont(symbolFont);
            painter.setPen(TextContrast::readable(secondary(palette), band));
            // A line of the file: drawn in a rectangle, a U+2028 in it would start a second row.
            const QString elided = RowText::elided(TextViewRows::oneRow(hunk.contextSymbol),
                                                   QFontMetricsF(symbolFont), Qt::ElideRight, available);
            painter.drawText(QRectF(left, rect.top(), available, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, elided);
        }
    }
}

// Draws one line's highlighted code for both layouts. x already has the sideways offset taken off
// and may lie left of clipLeft; the clip then keeps scrolled code off the number columns. ground
// is the colour behind the text, passed in so that text colours can be fitted to it.
void DiffHunkCanvas::paintCode(QPainter& painter, int blockIndex, int lineIndex, qreal x, const QRect& rowRect,
                               qreal clipLeft, const QColor& ground) const {
    const QList<DiffLine>& lines = m_file.hunks[blockIndex].lines;
    const DiffLine& line = lines[lineIndex];
    // A line without a partner gives -1 and then no opposite text, so there is nothing to compare
    // its words with.
    const int oppositeIndex = m_blocks[blockIndex].opposite.value(lineIndex, -1);
    const std::optional<QStringView> opposite =
        oppositeIndex >= 0 ? std::optional<QStringView>(lines[oppositeIndex].content) : std::nullopt;
    const HighlightedLine highlighted =
        DiffSyntaxHighlighter::highlightWithInlineDiff(line.content, opposite, line.kind, m_language, m_wordHighlight);
    // The clip has to be undone afterwards, or the next row's gutter and background would be cut
    // by it.
    painter.save();
    painter.setClipRect(QRectF(clipLeft, rowRect.top(), rowRect.right() - clipLeft + 1, rowRect.height()));
    HighlightedTextPainter::paint(painter, m_codeFont, QPointF(x, rowRect.top()), rowRect.height(), line.content, highlighted,
                                  palette(), primary(palette()), ground,
                                  DiffSyntaxHighlighter::markTint(line.kind, palette()), rowRect.right() + 1);
    painter.restore();
}

// Paints a row from back to front: row background, gutter, numbers, marker, code. In this layout
// the row number is the line's index in the hunk.
void DiffHunkCanvas::paintUnifiedRow(QPainter& painter, int blockIndex, int row, const QRect& rect) const {
    const QPalette& palette = this->palette();
    const DiffLine& line = m_file.hunks[blockIndex].lines[row];
    const bool selectable = isSelectable(line);
    const bool stagedMark = selectable && line.isStaged;
    const bool selected = m_selection.selectedLineIDs().contains(line.id);
    const bool hovered = selectable && m_hoveredGutterLineID == line.id;

    QColor rowBackground = Qt::transparent;
    // The first match wins: selection hides the staged tint, and the staged tint hides the added
    // or deleted colour. An unselected context line stays transparent and shows the list's base.
    if (selected) rowBackground = KelvoTheme::withOpacity(accent(palette), 0.28);
    else if (stagedMark) rowBackground = KelvoTheme::withOpacity(accent(palette), 0.14);
    else if (line.kind == Kind::addition) rowBackground = KelvoTheme::diffAddBackground(palette);
    else if (line.kind == Kind::deletion) rowBackground = KelvoTheme::diffDeleteBackground(palette);
    if (rowBackground.alpha() > 0) painter.fillRect(rect, rowBackground);

    QColor gutterBackground;
    // Hover comes first here, and selection has no gutter colour of its own. The gutter is painted
    // over the row background, so both go into gutterGround in that order.
    if (hovered) gutterBackground = KelvoTheme::withOpacity(accent(palette), 0.22);
    else if (stagedMark) gutterBackground = KelvoTheme::withOpacity(accent(palette), 0.16);
    else if (line.kind == Kind::addition) gutterBackground = KelvoTheme::diffAddGutter(palette);
    else if (line.kind == Kind::deletion) gutterBackground = KelvoTheme::diffDeleteGutter(palette);
    else gutterBackground = KelvoTheme::withOpacity(primary(palette), 0.025);
    painter.fillRect(QRect(stagedBarWidth, rect.top(), gutterWidth - stagedBarWidth, rect.height()), gutterBackground);
    if (stagedMark) painter.fillRect(QRect(0, rect.top(), stagedBarWidth, rect.height()), accent(palette));
    const QColor gutterGround = groundUnder(palette, {rowBackground, gutterBackground});

    painter.setFont(m_numberFont);
    painter.setPen(TextContrast::readable(stagedMark ? KelvoTheme::withOpacity(accent(palette), 0.85)
                                                     : KelvoTheme::withOpacity(secondary(palette), 0.65),
                                          gutterGround, TextContrast::targetForSmallText));
    // The old number's column spans 3 to 41, the new one's 47 to 85, and the marker takes 91 to
    // 111.
    const int oldLeft = stagedBarWidth;
    const int newLeft = oldLeft + numberColumnWidth + numberTrailingPadding;
    painter.drawText(QRect(oldLeft, rect.top(), numberColumnWidth, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                     number(line.oldLineNumber));
    painter.drawText(QRect(newLeft, rect.top(), numberColumnWidth, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                     number(line.newLineNumber));

    const QRect markerRect(newLeft + numberColumnWidth + numberTrailingPadding, rect.top(), markerColumnWidth,
                           rect.height());
    const auto drawSymbol = [&](QStringView symbol, qreal size, const QColor& tint) {
        const QPixmap pixmap = symbolPixmap(symbol, QSizeF(size, size), tint, devicePixelRatioF());
        // The pixmap holds device pixels, twice as many each way on a 2x screen. Centring needs
        // its logical size, or the symbol would be shifted there.
        const QSizeF logical = pixmap.deviceIndependentSize();
        painter.drawPixmap(QPointF(markerRect.center().x() - logical.width() / 2 + 0.5,
                                   markerRect.center().y() - logical.height() / 2 + 0.5),
                           pixmap);
    };
    // Under the pointer the marker shows what a click will do: minus to unstage, plus to stage.
    // Otherwise a staged line shows a checkmark and other lines their sign.
    if (hovered) {
        drawSymbol(stagedMark ? u"minus.circle.fill" : u"plus.circle.fill", 11,
                   stagedMark ? StandardColors::color(StandardColors::Name::orange, palette) : accent(palette));
    } else if (!stagedMark) {
        painter.setFont(m_markerFont);
        painter.setPen(TextContrast::readable(markerColor(line.kind, palette), gutterGround));
        painter.drawText(markerRect, Qt::AlignCenter, marker(line.kind));
    } else {
        drawSymbol(u"checkmark.circle.fill", 10.5, accent(palette));
    }

    const qreal offset = m_blocks[blockIndex].horizontalOffset;
    qreal codeLeft = gutterWidth + codeLeadingPadding;
    // The checkmark has taken the sign's place, so the sign moves in front of the code, and the
    // code starts 16 past the gutter instead of 6. These 10 pixels fit within the trailing padding
    // of 18: at full offset the widest line still ends 8 before the edge.
    if (stagedMark) {
        painter.setFont(m_markerFont);
        // This sign stands outside the gutter, so only the row background counts as its ground.
        painter.setPen(TextContrast::readable(KelvoTheme::withOpacity(markerColor(line.kind, palette), 0.85),
                                              groundUnder(palette, {rowBackground})));
        painter.drawText(QRect(gutterWidth, rect.top(), codeMarkerWidth, rect.height()), Qt::AlignCenter,
                         marker(line.kind));
        codeLeft = gutterWidth + codeMarkerWidth + 2;
    }
    // The clip of a staged row begins after the sign, which stays in place while the code scrolls
    // beneath it.
    paintCode(painter, blockIndex, row, codeLeft - offset, rect,
              stagedMark ? gutterWidth + codeMarkerWidth : gutterWidth, groundUnder(palette, {rowBackground}));
}

// Paints one half of a side-by-side row; a lineIndex of -1 means that this side has no line and
// gets only a faint filler. Selection, hover and staged marks belong to the unified rows and are
// not drawn here.
void DiffHunkCanvas::paintSideCell(QPainter& painter, int blockIndex, int lineIndex, bool isLeft,
                                   const QRect& rect) const {
    const QPalette& palette = this->palette();
    const DiffLine* line = lineIndex >= 0 ? &m_file.hunks[blockIndex].lines[lineIndex] : nullptr;
    const QColor filler = KelvoTheme::withOpacity(primary(palette), 0.02);
    QColor background = Qt::transparent, numberBackground;
    if (!line) {
        background = numberBackground = filler;
    } else if (line->kind == Kind::addition) {
        background = KelvoTheme::diffAddBackground(palette);
        numberBackground = KelvoTheme::diffAddGutter(palette);
    } else if (line->kind == Kind::deletion) {
        background = KelvoTheme::diffDeleteBackground(palette);
        numberBackground = KelvoTheme::diffDeleteGutter(palette);
    } else {
        numberBackground = KelvoTheme::withOpacity(primary(palette), 0.025);
    }
    if (background.alpha() > 0) painter.fillRect(rect, background);
    const QRect numberRect(rect.left(), rect.top(), numberColumnWidth + numberTrailingPadding, rect.height());
    painter.fillRect(numberRect, numberBackground);
    if (!line) return;
    painter.setFont(m_numberFont);
    painter.setPen(TextContrast::readable(tertiary(palette), groundUnder(palette, {background, numberBackground}),
                                          TextContrast::targetForSmallText));
    painter.drawText(QRect(rect.left(), rect.top(), numberColumnWidth, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                     number(isLeft ? line->oldLineNumber : line->newLineNumber));
    const qreal codeLeft = numberRect.right() + 1;
    // Both halves subtract the block's one offset, so old and new code scroll sideways together.
    paintCode(painter, blockIndex, lineIndex, codeLeft + codeLeadingPadding - m_blocks[blockIndex].horizontalOffset,
              rect, codeLeft, groundUnder(palette, {background}));
}

// Joins the two halves of a row. A null pointer stands for an empty side, and a row of context
// lines gets only the two edge lines.
void DiffHunkCanvas::paintConnector(QPainter& painter, const DiffLine* left, const DiffLine* right,
                                    const QRect& rect) const {
    const QPalette& palette = this->palette();
    const bool removal = left && left->kind == Kind::deletion;
    const bool addition = right && right->kind == Kind::addition;
    const qreal w = rect.width(), h = rect.height(), x = rect.left(), y = rect.top();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A replaced line blends from red on the old side through the accent colour to green on the
    // new side.
    if (removal && addition) {
        QLinearGradient gradient(QPointF(x, y + h / 2), QPointF(x + w, y + h / 2));
        gradient.setColorAt(0, KelvoTheme::withOpacity(red(palette), 0.24));
        gradient.setColorAt(0.5, KelvoTheme::withOpacity(accent(palette), 0.18));
        gradient.setColorAt(1, KelvoTheme::withOpacity(green(palette), 0.24));
        painter.fillRect(QRectF(x, y, w, h), gradient);
    } else if (removal || addition) {
        // A wedge from the side that has the line, its tip at the middle of the empty side.
        const qreal base = removal ? x : x + w, tip = removal ? x + w : x;
        // Measures from the base towards the tip, so one path serves both directions. With x = 100
        // and w = 40, a fraction of 0.55 gives 122 for a removal and 118 for an addition.
        const auto at = [&](qreal fraction) { return base + (tip - base) * fraction; };
        QPainterPath wedge(QPointF(base, y));
        wedge.cubicTo(QPointF(at(0.55), y), QPointF(at(0.65), y + h / 2), QPointF(tip, y + h / 2));
        wedge.cubicTo(QPointF(at(0.65), y + h / 2), QPointF(at(0.55), y + h), QPointF(base, y + h));
        wedge.closeSubpath();
        painter.fillPath(wedge, KelvoTheme::withOpacity(removal ? red(palette) : green(palette), 0.22));
    }
    painter.setPen(QPen(KelvoTheme::withOpacity(primary(palette), 0.08), 0.5));
    painter.drawLine(QPointF(x + 0.5, y), QPointF(x + 0.5, y + h));
    painter.drawLine(QPointF(x + w - 0.5, y), QPointF(x + w - 0.5, y + h));
    painter.restore();
}

// Needs the block prepared, since the pairs are indexed by row without a check.
void DiffHunkCanvas::paintSideBySideRow(QPainter& painter, int blockIndex, int row, const QRect& rect) const {
    const SideBySidePair& pair = m_blocks[blockIndex].pairs[row];
    const DiffHunk& hunk = m_file.hunks[blockIndex];
    const int width = std::max(rect.width(), minimumSideBySideWidth);
    // Integer division can leave a pixel over; the right cell's width is taken from the remainder,
    // so the three parts fill the row exactly.
    const int half = (width - connectorWidth) / 2;
    const QRect leftRect(rect.left(), rect.top(), half, rect.height());
    const QRect connectorRect(rect.left() + half, rect.top(), connectorWidth, rect.height());
    const QRect rightRect(connectorRect.right() + 1, rect.top(), width - half - connectorWidth, rect.height());
    paintSideCell(painter, blockIndex, pair.left, true, leftRect);
    paintSideCell(painter, blockIndex, pair.right, false, rightRect);
    paintConnector(painter, pair.left >= 0 ? &hunk.lines[pair.left] : nullptr,
                   pair.right >= 0 ? &hunk.lines[pair.right] : nullptr, connectorRect);
}

// Shows how far a block is scrolled sideways. It is only an indicator: no pointer code reacts to
// it, and the offset changes through the wheel.
void DiffHunkCanvas::paintOverflowBar(QPainter& painter, int blockIndex) const {
    const Block& block = m_blocks[blockIndex];
    const qreal maximum = maximumOffset(blockIndex);
    // Leaves when the code fits, which also keeps the division by maximum below from dividing by
    // zero.
    if (maximum <= 0) return;
    const qreal trackLeft = m_layoutMode == DiffLayoutMode::unified ? gutterWidth : 0;
    const qreal track = viewport()->width() - trackLeft - 8;
    const qreal visible = visibleCodeWidth();
    // The thumb takes the visible share of the track but at least 24. With 600 visible, a maximum
    // of 300 and a track of 598 it is about 399 long, and an offset of 150 puts it halfway along
    // the remaining 199.
    const qreal thumb = std::max(24.0, track * visible / (visible + maximum));
    const qreal x = trackLeft + 4 + (track - thumb) * block.horizontalOffset / maximum;
    const qreal y = block.rowsTop + block.rowCount * m_rowHeight - scrollY() - 5;
    ShapePainting::fillCapsule(painter, QRectF(x, y, thumb, 4), KelvoTheme::withOpacity(primary(palette()), 0.28));
}

// --- Pointer ---

void DiffHunkCanvas::mousePressEvent(QMouseEvent* event) {
    // Only remembers where the press landed; buttons and gutter lines act on release. A press on
    // code starts a drag at once.
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    m_press = hitAt(event->position().toPoint());
    // Read once at the press and used for the whole drag. On macOS Qt reports the Command key as
    // this modifier.
    m_pressCommand = event->modifiers().testFlag(Qt::ControlModifier);
    if (m_press.area == Hit::Area::code && m_allowsStagingActions && m_press.block >= 0) {
        const DiffHunk& hunk = m_file.hunks[m_press.block];
        if (!hunk.lines.isEmpty()) {
            const qreal height = qreal(m_blocks[m_press.block].rowCount) * m_rowHeight;
            // Start and current position are the same here, a drag of no length, so a plain click
            // goes through the same selection path.
            m_selection.dragChanged(hunk, m_press.rowsY, m_press.rowsY, height, m_pressCommand);
        }
    }
}

void DiffHunkCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->buttons().testFlag(Qt::LeftButton) && m_press.area == Hit::Area::code && m_allowsStagingActions &&
        m_press.block >= 0 && !m_file.hunks[m_press.block].lines.isEmpty()) {
        const Block& block = m_blocks[m_press.block];
        // Measured from the pressed block even when the pointer has left it, so it can be negative
        // or larger than the rows' height.
        const qreal rowsY = point.y() + scrollY() - block.rowsTop;
        // The set is compared before and after, so that moves within one line cause neither a
        // repaint nor a signal.
        const QSet<QUuid> before = m_selection.selectedLineIDs();
        m_selection.dragChanged(m_file.hunks[m_press.block], m_press.rowsY, rowsY, qreal(block.rowCount) * m_rowHeight,
                                m_pressCommand);
        if (m_selection.selectedLineIDs() != before) {
            viewport()->update();
            emit selectionChanged();
        }
        // Hover marks stay as they were while lines are being dragged over.
        return;
    }
    const Hit hit = hitAt(point);
    std::optional<QUuid> hoveredLine;
    if (hit.area == Hit::Area::gutter && hit.row >= 0) {
        // hit.row is a line index here because only the unified layout reports the gutter area.
        const DiffLine& line = m_file.hunks[hit.block].lines[hit.row];
        if (isSelectable(line)) hoveredLine = line.id;
    }
    const bool buttonChanged = hit.block != m_hoveredButton.block || hit.button != m_hoveredButton.button;
    if (hoveredLine != m_hoveredGutterLineID || buttonChanged) {
        m_hoveredGutterLineID = hoveredLine;
        m_hoveredButton = hit.area == Hit::Area::button ? hit : Hit{};
        viewport()->setCursor(hit.area == Hit::Area::button || hoveredLine ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void DiffHunkCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    // The press is cleared before anything runs, so no path out of this method leaves it behind
    // for a later move or release.
    const Hit press = std::exchange(m_press, Hit{});
    const Hit release = hitAt(event->position().toPoint());
    if (press.block < 0 || !m_allowsStagingActions) return;
    // As with ordinary buttons, moving off before letting go cancels: the release has to hit the
    // same button or the same gutter row as the press.
    if (press.area == Hit::Area::button && release.block == press.block && release.button == press.button) {
        runButton(press.block, press.button);
    } else if (press.area == Hit::Area::gutter && release.area == Hit::Area::gutter && release.block == press.block &&
               release.row == press.row) {
        toggleGutterLine(press.block, press.row);
    } else if (press.area == Hit::Area::code && !m_file.hunks[press.block].lines.isEmpty()) {
        const Block& block = m_blocks[press.block];
        // The drag ends in the block where it began, wherever the pointer is now. Shift is read at
        // the release, unlike Control, which was read at the press.
        const qreal rowsY = event->position().y() + scrollY() - block.rowsTop;
        m_selection.dragEnded(m_file.hunks[press.block], rowsY, qreal(block.rowCount) * m_rowHeight,
                              event->modifiers().testFlag(Qt::ShiftModifier));
        viewport()->update();
        emit selectionChanged();
    }
}

void DiffHunkCanvas::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    // Repaints only if a hover mark was actually showing.
    if (m_hoveredGutterLineID || m_hoveredButton.block >= 0) {
        m_hoveredGutterLineID.reset();
        m_hoveredButton = {};
        viewport()->update();
    }
}

// Scrolls the block under the pointer sideways and leaves purely vertical movement to the base
// class.
void DiffHunkCanvas::wheelEvent(QWheelEvent* event) {
    // Touchpads report pixels, which are used as they are. A mouse wheel reports angles, where a
    // usual notch of 120 becomes 40 pixels.
    QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 3 : event->pixelDelta();
    // Shift turns a vertical wheel into a sideways one, unless the device already reports sideways
    // movement.
    if (event->modifiers().testFlag(Qt::ShiftModifier) && delta.x() == 0) delta = QPoint(delta.y(), 0);
    if (delta.x() == 0) return QAbstractScrollArea::wheelEvent(event);
    const Hit hit = hitAt(event->position().toPoint());
    if (hit.block < 0) return;
    Block& block = m_blocks[hit.block];
    // With an offset of 30, a delta of 40 gives -10, held at 0. maximumOffset() may prepare the
    // block, but it does not resize the list, so the reference stays valid.
    block.horizontalOffset = std::clamp(block.horizontalOffset - delta.x(), 0.0, maximumOffset(hit.block));
    viewport()->update();
    event->accept();
}

// The buttons and gutter are painted, not widgets, so their tooltips are looked up by hit test
// here. Returning true ends the event's handling, also when there was no text and the tip was
// hidden.
bool DiffHunkCanvas::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitAt(help->pos());
        std::optional<QString> text;
        if (hit.area == Hit::Area::button) {
            const QString buttonHelp = hunkButtons(hit.block).value(hit.button).help;
            if (!buttonHelp.isEmpty()) text = buttonHelp;
        } else {
            text = gutterHelp(hit);
        }
        if (text) QToolTip::showText(help->globalPos(), plainToolTip(*text), viewport());
        else QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Gives no text outside the gutter, for an empty hunk's row of -1, and for lines that cannot be
// staged.
std::optional<QString> DiffHunkCanvas::gutterHelp(const Hit& hit) const {
    if (hit.area != Hit::Area::gutter || hit.row < 0) return std::nullopt;
    const DiffLine& line = m_file.hunks[hit.block].lines[hit.row];
    if (!isSelectable(line)) return std::nullopt;
    return line.isStaged ? QStringLiteral("Staged — click gutter to unstage line")
                         : QStringLiteral("Unstaged — click gutter to stage line");
}

// --- Actions ---

void DiffHunkCanvas::runButton(int blockIndex, int buttonIndex) {
    // This local list keeps the button alive for the whole method. Removing lines from the
    // selection below changes what hunkButtons() would return, so it must not be asked again for
    // the same index.
    const QList<DiffStagingActions::Button> buttons = hunkButtons(blockIndex);
    if (buttonIndex < 0 || buttonIndex >= buttons.size()) return;
    const DiffStagingActions::Button& button = buttons[buttonIndex];
    // Both IDs are copied before the signal and the store call, either of which may lead to
    // setFile() replacing m_file.
    const QUuid fileID = m_file.id;
    const QUuid hunkID = m_file.hunks[blockIndex].id;
    // Taken out before the store acts, so that lines about to be changed do not stay selected.
    m_selection.remove(button.lineIDs);
    emit selectionChanged();
    viewport()->update();
    switch (button.action) {
    case DiffStagingActions::Action::discardLines: m_store.discardSelectedLines(fileID, button.lineIDs); break;
    case DiffStagingActions::Action::stageLines: m_store.stageSelectedLines(fileID, button.lineIDs); break;
    case DiffStagingActions::Action::unstageLines: m_store.unstageSelectedLines(fileID, button.lineIDs); break;
    // The two hunk actions pass the hunk's ID to the store; the button's line IDs then serve only
    // to clear the selection above.
    case DiffStagingActions::Action::discardHunk: m_store.discardHunk(fileID, hunkID); break;
    case DiffStagingActions::Action::toggleHunk: m_store.toggleStageHunk(fileID, hunkID); break;
    }
}

void DiffHunkCanvas::toggleGutterLine(int blockIndex, int row) {
    // A copy, not a reference: the line is still needed for the store call after the signal, by
    // when m_file may have been replaced.
    const DiffLine line = m_file.hunks[blockIndex].lines[row];
    if (!isSelectable(line)) return;
    m_selection.remove({line.id});
    emit selectionChanged();
    viewport()->update();
    m_store.toggleSingleLine(m_file.id, line);
}
