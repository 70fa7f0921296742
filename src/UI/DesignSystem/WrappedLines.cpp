#include "UI/DesignSystem/WrappedLines.h"

#include "UI/DesignSystem/RowText.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr QChar ellipsis(0x2026);

// The last line allowed, `rest` being the text from its start: what fits of its paragraph, then an
// ellipsis. A paragraph that fits whole still gets one when other paragraphs follow it.
QString lastLine(QStringView rest, const QFont& font, qreal width) {
    const QFontMetricsF metrics(font);
    const qsizetype paragraphEnd = rest.indexOf(QChar::LineSeparator);
    if (paragraphEnd < 0) return metrics.elidedText(rest.toString(), Qt::ElideRight, width);
    const QString paragraph = rest.first(paragraphEnd).trimmed().toString();
    const QString cut = metrics.elidedText(paragraph, Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis));
    return cut.endsWith(ellipsis) ? cut : cut + ellipsis;
}

struct LaidOut {
    QStringList lines;
    bool cut = false;
};

// `text` on at most `lineLimit` lines, the last of them `lastWidth` wide and every other `width`.
LaidOut laidOut(const QString& text, const QFont& font, qreal width, qreal lastWidth, int lineLimit, LineBreaks breaks) {
    // Only what the lines can hold is laid out.
    QString flat = RowText::window(text, QFontMetricsF(font), std::max(width, lastWidth) * lineLimit);
    // A line separator is the break a text layout honours; a line feed it would only draw.
    flat.replace(u'\n', breaks == LineBreaks::kept ? QChar(QChar::LineSeparator) : QChar(u' '));
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    LaidOut result;
    QStringList& lines = result.lines;
    while (lines.size() < lineLimit) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        const bool last = lines.size() == lineLimit - 1;
        line.setLineWidth(last ? lastWidth : width);
        // Without the spaces or the separator it broke at.
        QString shown = flat.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
        lines << shown;
        if (last && line.textStart() + line.textLength() < flat.size()) {
            lines.last() = lastLine(QStringView(flat).mid(line.textStart()), font, lastWidth);
            result.cut = true;
        }
    }
    layout.endLayout();
    if (lines.isEmpty()) lines << QString();
    return result;
}

}  // namespace

QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int lineLimit, LineBreaks breaks) {
    return laidOut(text, font, width, width, lineLimit, breaks).lines;
}

QStringList wrappedLinesEndingWith(const QString& text, const QString& tail, const QFont& font, qreal width, int lineLimit) {
    const LaidOut whole = laidOut(text + tail, font, width, width, lineLimit, LineBreaks::readAsSpaces);
    if (!whole.cut || tail.isEmpty()) return whole.lines;
    // The last line leaves room for the tail.
    const qreal tailWidth = QFontMetricsF(font).horizontalAdvance(tail);
    QStringList lines = laidOut(text, font, width, std::max<qreal>(0, width - tailWidth), lineLimit, LineBreaks::readAsSpaces).lines;
    lines.last() += tail;
    return lines;
}
