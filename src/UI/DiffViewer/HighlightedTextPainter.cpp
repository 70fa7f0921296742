#include "UI/DiffViewer/HighlightedTextPainter.h"

#include "Core/GitEngine/TextViewRows.h"
#include "UI/DiffViewer/MarkStacks.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace HighlightedTextPainter {

namespace {

// A character that would break the row or show as nothing (a form feed, a lone carriage return, U+2028)
// is drawn as its mark, one character for one, so the runs' columns still fall on their characters; a
// character keeps the first few marks stacked on it, which take no width.
QString shown(QStringView text) {
    QString visible = TextViewRows::oneRow(text);
    visible.replace(QLatin1Char('\t'), QLatin1String("    "));
    return MarkStacks::bounded(visible);
}

}  // namespace

qreal width(const QFontMetricsF& metrics, QStringView text) { return metrics.horizontalAdvance(shown(text)); }

void paint(QPainter& painter, const QFont& font, QPointF topLeft, qreal rowHeight, QStringView text,
           const HighlightedLine& highlighted, const QPalette& palette, const QColor& textColor,
           const std::optional<QColor>& markTint, qreal clipRight) {
    if (text.isEmpty()) return;
    QFont lineFont = font;
    if (highlighted.isBold) lineFont.setBold(true);
    painter.setFont(lineFont);
    const QFontMetricsF metrics(lineFont);

    // Cut the line wherever its colour or its mark changes.
    QList<int> cuts{0, int(text.size())};
    for (const SyntaxRun& run : highlighted.runs) cuts << run.start << run.start + run.length;
    if (markTint)
        for (const TextSpan& span : highlighted.changedSpans) cuts << span.start << span.start + span.length;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    const qreal baseline = topLeft.y() + (rowHeight - metrics.height()) / 2 + metrics.ascent();
    qreal x = topLeft.x();
    qsizetype runIndex = 0;
    for (qsizetype i = 0; i + 1 < cuts.size() && x < clipRight; ++i) {
        const int start = cuts[i], end = cuts[i + 1];
        if (start < 0 || end > text.size() || end <= start) continue;
        const QString segment = shown(text.mid(start, end - start));
        const qreal segmentWidth = metrics.horizontalAdvance(segment);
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
            painter.setPen(inRun ? SyntaxPalette::color(highlighted.runs[runIndex].tokenClass, palette) : textColor);
            painter.drawText(QPointF(x, baseline), segment);
        }
        x += segmentWidth;
    }
}

}  // namespace HighlightedTextPainter
