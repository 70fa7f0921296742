/*
 * Reads contrast off painted pixels: each colour inside the rectangle is counted, the commonest
 * becomes the fill, and the one with the highest ratio against it becomes the text.
 */
#include "support/PaintedContrast.h"

#include "UI/DesignSystem/TextContrast.h"

#include <QHash>
#include <QImage>

double PaintedContrast::contrast() const { return TextContrast::ratio(text, fill); }

std::string PaintedContrast::described() const {
    return (text.name() + QStringLiteral(" on ") + fill.name() + QStringLiteral(": ") + QString::number(contrast(), 'f', 2))
        .toStdString();
}

PaintedContrast measurePaintedContrast(const QImage& painted, const QRect& rect) {
    const QImage image = painted.convertToFormat(QImage::Format_RGB32);
    // Cut to the image so that no pixel outside it is read; without an overlap both colours stay
    // invalid.
    const QRect inside = rect & image.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
    PaintedContrast result;
    int commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > commonest) {
            commonest = it.value();
            result.fill = QColor(it.key());
        }
    }
    // A rectangle of a single colour keeps this start, with text equal to fill.
    result.text = result.fill;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (TextContrast::ratio(QColor(it.key()), result.fill) > result.contrast()) result.text = QColor(it.key());
    }
    return result;
}
