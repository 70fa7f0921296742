#include "UI/DesignSystem/WrappedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int lineLimit) {
    QString flat = text;
    flat.replace(u'\n', u' ');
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
        lines << flat.mid(line.textStart(), line.textLength());
        if (lines.size() == lineLimit && line.textStart() + line.textLength() < flat.size())
            lines.last() = QFontMetricsF(font).elidedText(flat.mid(line.textStart()), Qt::ElideRight, width);
    }
    layout.endLayout();
    if (lines.isEmpty()) lines << QString();
    return lines;
}
