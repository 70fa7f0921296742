#include "UI/DesignSystem/WrappedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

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

}  // namespace

QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int lineLimit, LineBreaks breaks) {
    QString flat = text;
    // A line separator is the break a text layout honours; a line feed it would only draw.
    flat.replace(u'\n', breaks == LineBreaks::kept ? QChar(QChar::LineSeparator) : QChar(u' '));
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < lineLimit) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // Without the spaces or the separator it broke at.
        QString shown = flat.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
        lines << shown;
        if (lines.size() == lineLimit && line.textStart() + line.textLength() < flat.size())
            lines.last() = lastLine(QStringView(flat).mid(line.textStart()), font, width);
    }
    layout.endLayout();
    if (lines.isEmpty()) lines << QString();
    return lines;
}
