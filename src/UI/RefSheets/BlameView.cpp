/*
 * Draws blame rows straight onto a scroll area's viewport, without a widget or item per line.
 * setLines() stores the lines, empties the highlight cache and measures the width, from which the
 * scroll bars get their ranges. Painting turns the scroll position into a span of rows, and
 * rowAt() does the same sum for the pointer when a tool tip is due. Both rely on one fixed row
 * height and the same list padding, so a change to either must reach all of them.
 */
#include "UI/RefSheets/BlameView.h"

#include "Core/GitEngine/TextViewRows.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/Syntax/SyntaxPalette.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/MarkStacks.h"
#include "UI/Support/PlainToolTip.h"

#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int horizontalPadding = 12;
constexpr qreal verticalPadding = 2.5;
constexpr int listPadding = 6;
// paintRow() steps through these columns in the order in which contentLeft adds them: 12 + 62 +
// 116 + 78 + 8 + 1 + 8 + 36 + 10 = 331. A column added or resized in one place only would make the
// measured width disagree with the painted text.
constexpr int shaWidth = 62;
constexpr int authorWidth = 116;
constexpr int dateWidth = 78;
constexpr int dividerPadding = 8;
constexpr int lineNumberWidth = 36;
constexpr int lineNumberGap = 10;
constexpr int trailingSpace = 16;
// Used both for measuring lines and for the tab stops in paintRow(), which keeps the scroll range
// wide enough for tabbed lines.
constexpr int tabWidthInSpaces = 4;
// Where the line's text starts, from the row's leading edge.
constexpr int contentLeft = horizontalPadding + shaWidth + authorWidth + dateWidth + dividerPadding * 2 + 1 +
                            lineNumberWidth + lineNumberGap;

// The widest line, in characters, tabs counted at their width: the font is fixed-pitch.
qsizetype widestLineColumns(const QList<BlameLine>& lines) {
    qsizetype widest = 0;
    for (const BlameLine& line : lines) {
        const qsizetype tabs = line.content.count(QLatin1Char('\t'));
        // size() already counts a tab as one character, so three more are added: a tab and "foo"
        // give 4 + 3 = 7. A tab after other text may advance less, so this can overstate the width
        // of a tabbed line. No lines give 0.
        widest = std::max(widest, line.content.size() + tabs * (tabWidthInSpaces - 1));
    }
    return widest;
}

} // namespace

BlameView::BlameView(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_shaFont(DesignFonts::monospaced(10.5, QFont::Medium)),
      m_authorFont(DesignFonts::system(11)),
      m_dateFont(DesignFonts::monospaced(10.5)),
      m_contentFont(DesignFonts::monospaced(12)) {
    setObjectName("blameView");
    setFrameShape(QFrame::NoFrame);
    // paintRow() picks readable text colours against Base, so the viewport has to be filled with
    // that colour.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rounded up to whole pixels, so that row positions are plain integer multiples and rowAt()
    // can divide by it.
    m_rowHeight = int(std::ceil(QFontMetricsF(m_contentFont).height() + verticalPadding * 2));
    verticalScrollBar()->setSingleStep(m_rowHeight);
    horizontalScrollBar()->setSingleStep(20);
}

void BlameView::setLines(QList<BlameLine> lines, const QString& filePath) {
    m_lines = std::move(lines);
    m_filePath = filePath;
    // A slot belongs to a row index, so results for the old lines must go. The vector has to match
    // m_lines in length, because highlighted() indexes it without a check.
    m_highlights.assign(size_t(m_lines.size()), std::nullopt);
    const qreal advance = QFontMetricsF(m_contentFont).horizontalAdvance(QLatin1Char('M'));
    // With an advance of 7.5 and a widest line of 80 columns this is 331 + 600 + 16 + 12 = 959.
    m_contentWidth = contentLeft + int(std::ceil(widestLineColumns(m_lines) * advance)) + trailingSpace +
                     horizontalPadding;
    // Must follow the new width and line count, which set the ranges. The scroll position is kept
    // unless it falls outside the new range.
    updateScrollBars();
    viewport()->update();
}

qsizetype BlameView::highlightedLineCount() const {
    return std::count_if(m_highlights.cbegin(), m_highlights.cend(), [](const auto& line) { return line.has_value(); });
}

QColor BlameView::stripeColor(int lineNumber) const {
    if (lineNumber % 2 != 0) return Qt::transparent;
    return KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.03);
}

// `row` must be a valid index, since at() does not accept -1; viewportEvent() checks that first.
QString BlameView::toolTipForRow(int row) const {
    const BlameLine& line = m_lines.at(row);
    return QStringLiteral("%1 \u00B7 %2: %3").arg(line.sha.left(7), line.authorName, line.summary);
}

int BlameView::rowAt(const QPoint& viewportPoint) const {
    const int y = viewportPoint.y() + verticalScrollBar()->value() - listPadding;
    // Tested before dividing, because integer division rounds towards zero: a y of -3 in the top
    // padding would otherwise count as row 0. With rows 20 high, scrolled by 100, a point at 30
    // gives 124 and so row 6.
    if (y < 0) return -1;
    const int row = y / m_rowHeight;
    return row < m_lines.size() ? row : -1;
}

void BlameView::updateScrollBars() {
    const QSize area = viewport()->size();
    const int totalHeight = int(m_lines.size()) * m_rowHeight + listPadding * 2;
    // The range is what does not fit: 100 rows of 20 plus padding make 2012, so a viewport 500
    // high scrolls from 0 to 1512. Content that fits gives 0 instead of a negative maximum.
    verticalScrollBar()->setRange(0, std::max(0, totalHeight - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
}

void BlameView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

bool BlameView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (row >= 0) {
            QToolTip::showText(help->globalPos(), plainToolTip(toolTipForRow(row)), viewport());
        } else {
            // Over the padding or below the last line, the tip of the row just left would
            // otherwise linger.
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Fills the row's slot on first use and returns a reference into the cache, which holds until the
// next setLines().
const HighlightedLine& BlameView::highlighted(int row) {
    std::optional<HighlightedLine>& slot = m_highlights[size_t(row)];
    if (!slot) slot = SyntaxHighlighterEngine::highlight(m_lines.at(row).content, m_filePath);
    return *slot;
}

void BlameView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (m_lines.isEmpty()) return;
    const int scrolled = verticalScrollBar()->value();
    // Rows 20 high, scrolled by 106 in a viewport of 200, give rows 5 to 15. The bounds keep the
    // padding and the space after the last line from producing invalid indexes.
    const int first = std::max(0, (scrolled - listPadding) / m_rowHeight);
    const int last = std::min(int(m_lines.size()) - 1, (scrolled + viewport()->height() - listPadding) / m_rowHeight);
    // Sideways scrolling is done by shifting the painter, while vertical scrolling is already in
    // each row's `top`. In paintRow(), x therefore counts from the row's start, and the visible
    // right edge is the viewport width plus the scroll value.
    painter.translate(-horizontalScrollBar()->value(), 0);
    for (int row = first; row <= last; ++row) paintRow(painter, row, listPadding + row * m_rowHeight - scrolled);
}

void BlameView::paintRow(QPainter& painter, int row, int top) {
    const BlameLine& line = m_lines.at(row);
    const QPalette& colors = palette();
    // The stripe must reach the viewport's edge even when all lines are short.
    const int width = std::max(m_contentWidth, viewport()->width() + horizontalScrollBar()->value());
    const QRect rowRect(0, top, width, m_rowHeight);
    painter.fillRect(rowRect, stripeColor(line.lineNumber));

    int x = horizontalPadding;
    painter.setFont(m_shaFont);
    painter.setPen(TextContrast::readable(StandardColors::accent(colors),
                                          TextContrast::laidOver(stripeColor(line.lineNumber), colors.color(QPalette::Base))));
    painter.drawText(QRect(x, top, shaWidth, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter, line.sha.left(7));
    x += shaWidth;
    painter.setFont(m_authorFont);
    painter.setPen(ForegroundStyle::secondary(colors));
    painter.drawText(QRect(x, top, authorWidth, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     RowText::elided(line.authorName, QFontMetrics(m_authorFont), Qt::ElideRight, authorWidth - 6));
    x += authorWidth;
    painter.setFont(m_dateFont);
    painter.setPen(ForegroundStyle::tertiary(colors));
    // Converted to local time before the day is taken: a commit at 23:30 UTC shows the next day in
    // a zone two hours ahead.
    painter.drawText(QRect(x, top, dateWidth, m_rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                     QLocale().toString(line.date.toLocalTime().date(), QLocale::ShortFormat));
    x += dateWidth + dividerPadding;
    painter.fillRect(QRect(x, top, 1, m_rowHeight), KelvoTheme::withOpacity(ForegroundStyle::primary(colors), 0.12));
    x += 1 + dividerPadding;
    // Uses the font and pen set for the date, which fillRect() leaves unchanged.
    painter.drawText(QRect(x, top, lineNumberWidth, m_rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(line.lineNumber));
    x += lineNumberWidth + lineNumberGap;

    const HighlightedLine& colored = highlighted(row);
    // Only what reaches the viewport's right edge is laid out, each character under the first few marks
    // stacked on it. A U+2028 inside git's line would end the layout's one line there; it shows as a mark.
    const int visibleRight = viewport()->width() + horizontalScrollBar()->value();
    const MarkStacks::BoundedStart shown =
        MarkStacks::boundedStart(line.content, RowText::capacity(QFontMetricsF(m_contentFont), visibleRight - x));
    QTextLayout layout(TextViewRows::oneRow(shown.text), m_contentFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(QFontMetricsF(m_contentFont).horizontalAdvance(QLatin1Char(' ')) * tabWidthInSpaces);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(colored.runs.size() + 1);
    if (colored.isBold) {
        QTextLayout::FormatRange bold;
        bold.start = 0;
        bold.length = int(shown.text.size());
        bold.format.setFontWeight(QFont::Bold);
        ranges.append(bold);
    }
    for (const SyntaxRun& run : colored.runs) {
        // Runs are positioned in the full line, but the laid-out text may leave characters out, so
        // both ends are mapped to the kept text. The length is the difference between the mapped
        // ends, not `run.length`.
        const qsizetype start = shown.keptPosition(run.start);
        if (start >= shown.text.size()) continue;
        QTextLayout::FormatRange range;
        range.start = int(start);
        range.length = int(shown.keptPosition(run.start + run.length) - start);
        range.format.setForeground(TextContrast::readable(SyntaxPalette::color(run.tokenClass, colors),
                                                          colors.color(QPalette::Base), TextContrast::targetForSmallText));
        ranges.append(range);
    }
    layout.setFormats(ranges);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    // Far wider than the text laid out here, so the single line holds all of it.
    if (textLine.isValid()) textLine.setLineWidth(1e7);
    layout.endLayout();
    painter.setPen(ForegroundStyle::primary(colors));
    // This is the top of the text line, centred in the row: a 15 high line in a 20 high row starts
    // 2.5 down.
    const qreal baselineTop = top + (m_rowHeight - textLine.height()) / 2.0;
    layout.draw(&painter, QPointF(x, baselineTop));
}
