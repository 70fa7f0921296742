/*
 * Has QTextLayout break the text and copies each line's characters out of the original string
 * until the text or the line limit runs out.
 */
#include "UI/Support/WrappedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
        // Only the last allowed line can get here; it is elided from its own start through
        // everything left over.
        if (lines.size() == maxLines && line.textStart() + line.textLength() < text.size()) {
            lines.last() = QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        }
    }
    layout.endLayout();
    return lines;
}
