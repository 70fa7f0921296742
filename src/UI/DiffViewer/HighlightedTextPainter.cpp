#include "UI/DiffViewer/HighlightedTextPainter.h"

#include "Core/GitEngine/TextViewRows.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/MarkStacks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace HighlightedTextPainter {

namespace {

// What a row shows of `text`, read no further than `room` characters: a character that would break the row
// or show as nothing (a form feed, a lone carriage return, U+2028) is drawn as its mark, one character for
// one, so the runs' columns still fall on their characters; a character keeps the first few marks stacked
// on it, which take no width.
QString shown(QStringView text, qsizetype room) {
    QString visible = TextViewRows::oneRow(MarkStacks::boundedStart(text, room).text);
    visible.replace(QLatin1Char('\t'), QLatin1String("    "));
    return visible;
}

// `segment` shaped once in the painter's font, as QPainter::drawText would shape it, to be both measured and
// drawn.
class ShapedSegment {
public:
    ShapedSegment(const QString& segment, const QPainter& painter) : m_layout(segment, painter.font()) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(painter.layoutDirection());
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        // A space at a segment's end is part of its width, as it is for the segment drawn on its own.
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();
    }

    qreal width() const { return m_line.isValid() ? m_line.horizontalAdvance() : 0; }

    void draw(QPainter& painter, qreal x, qreal baseline) const {
        if (m_line.isValid()) m_line.draw(&painter, QPointF(x, baseline - m_line.ascent()));
    }

private:
    QTextLayout m_layout;
    QTextLine m_line;
};

}  // namespace

void paint(QPainter& painter, const QFont& font, QPointF topLeft, qreal rowHeight, QStringView text,
           const HighlightedLine& highlighted, const QPalette& palette, const QColor& textColor, const QColor& ground,
           const std::optional<QColor>& markTint, qreal clipRight, qsizetype from) {
    if (from < 0 || from >= text.size()) return;
    QFont lineFont = font;
    if (highlighted.isBold) lineFont.setBold(true);
    painter.setFont(lineFont);
    const QFontMetricsF metrics(lineFont);

    // Cut the line wherever its colour or its mark changes.
    QList<qsizetype> cuts{from, text.size()};
    for (const SyntaxRun& run : highlighted.runs) cuts << run.start << run.start + run.length;
    if (markTint)
        for (const TextSpan& span : highlighted.changedSpans) cuts << span.start << span.start + span.length;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.erase(cuts.begin(), std::lower_bound(cuts.begin(), cuts.end(), from));

    const QColor markGround = markTint ? TextContrast::laidOver(*markTint, ground) : ground;
    const qreal baseline = topLeft.y() + (rowHeight - metrics.height()) / 2 + metrics.ascent();
    qreal x = topLeft.x();
    qsizetype runIndex = 0;
    for (qsizetype i = 0; i + 1 < cuts.size() && x < clipRight; ++i) {
        const qsizetype start = cuts[i], end = cuts[i + 1];
        if (start < 0 || end > text.size() || end <= start) continue;
        // A segment running past the row's edge is read only as far as the edge can hold.
        const qsizetype room = RowText::capacity(metrics, clipRight - x);
        const QString segment = shown(text.sliced(start, end - start), room);
        const ShapedSegment shaped(segment, painter);
        const qreal segmentWidth = shaped.width();
        while (runIndex < highlighted.runs.size() &&
               highlighted.runs[runIndex].start + highlighted.runs[runIndex].length <= start)
            ++runIndex;
        const bool inRun = runIndex < highlighted.runs.size() && highlighted.runs[runIndex].start <= start;
        const bool marked = markTint && std::any_of(highlighted.changedSpans.begin(), highlighted.changedSpans.end(),
                                                    [&](const TextSpan& span) {
                                                        return start >= span.start && start < span.start + span.length;
                                                    });
        if (x + segmentWidth > 0) {
            if (marked) painter.fillRect(QRectF(x, topLeft.y() + 1, segmentWidth, rowHeight - 2), *markTint);
            const QColor color =
                inRun ? SyntaxPalette::color(highlighted.runs[runIndex].tokenClass, palette) : textColor;
            // The syntax colours are chosen for the list; a line's tint or a changed word's mark takes some of
            // their contrast.
            painter.setPen(TextContrast::readable(color, marked ? markGround : ground, TextContrast::targetForSmallText));
            shaped.draw(painter, x, baseline);
        }
        x += segmentWidth;
        if (segment.size() >= room) break;  // the rest of the line lies past the edge
    }
}

}  // namespace HighlightedTextPainter
