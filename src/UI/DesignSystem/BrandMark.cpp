/*
 * Builds two closed curve outlines, paints them as one mark, and sets that mark on a rounded
 * gradient tile to make the icon. The outlines start at the origin, so paint moves the painter to
 * the corner of its square before drawing them. The tile is drawn first and paint then works on
 * the same painter. applicationIcon renders an image for each size it offers instead of scaling
 * one.
 */
#include "UI/DesignSystem/BrandMark.h"

#include <QLinearGradient>
#include <QPainter>

#include "Core/Models/KelvoTheme.h"

namespace {

struct CurveStep {
    QPointF end;
    QPointF control;
};

// A closed outline of quadratic curves through fractions of the square's side.
QPainterPath wing(QSizeF size, QPointF start, std::initializer_list<CurveStep> steps) {
    const auto scaled = [size](QPointF fraction) { return QPointF(fraction.x() * size.width(), fraction.y() * size.height()); };
    QPainterPath path;
    // By the winding rule, an area the outline circles twice in the same direction stays filled;
    // the default odd-even rule would leave a hole there.
    path.setFillRule(Qt::WindingFill);
    path.moveTo(scaled(start));
    // quadTo wants the control point first, while a CurveStep lists the end first. At side 100 the
    // upper wing's first curve runs from (48, 54) to (92, 14), pulled towards (74, 40).
    for (const CurveStep& step : steps) path.quadTo(scaled(step.control), scaled(step.end));
    path.closeSubpath();
    return path;
}

// Runs from the bottom-leading corner of the square (first colour) to its top-trailing corner.
QLinearGradient diagonalGradient(QSizeF size, const QColor& from, const QColor& to) {
    QLinearGradient gradient(QPointF(0, size.height()), QPointF(size.width(), 0));
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

constexpr qreal markShareOfTile = 0.72;
constexpr qreal iconCornerShare = 20.0 / 88.0;

} // namespace

namespace BrandMark {

QPainterPath upperWingPath(QSizeF size) {
    return wing(size, {0.48, 0.54},
                {{{0.92, 0.14}, {0.74, 0.40}}, {{0.80, 0.62}, {0.98, 0.38}}, {{0.48, 0.54}, {0.64, 0.68}}});
}

QPainterPath lowerWingPath(QSizeF size) {
    return wing(size, {0.08, 0.34},
                {{{0.54, 0.56}, {0.36, 0.32}},
                 {{0.88, 0.50}, {0.72, 0.68}},
                 {{0.30, 0.86}, {0.66, 0.88}},
                 {{0.14, 0.80}, {0.20, 0.84}},
                 {{0.08, 0.34}, {0.30, 0.62}}});
}

void paint(QPainter& painter, const QRectF& rect, bool monochrome, const QColor& foreground) {
    const qreal side = std::min(rect.width(), rect.height());
    // Written as a negation so that a side that is NaN stops here too, along with an empty or
    // negative one.
    if (!(side > 0)) return;
    const QSizeF size(side, side);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A rect of 100 by 60 at the origin gives side 60 and moves the origin to (20, 0).
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.setPen(Qt::NoPen);
    if (monochrome) {
        painter.setBrush(foreground);
        painter.drawPath(lowerWingPath(size));
        painter.setBrush(KelvoTheme::withOpacity(foreground, 0.72));
        painter.drawPath(upperWingPath(size));
    } else {
        painter.setBrush(diagonalGradient(size, KelvoTheme::cobalt(), QColor::fromRgbF(0.24f, 0.55f, 0.98f)));
        painter.drawPath(lowerWingPath(size));
        painter.setBrush(diagonalGradient(size, KelvoTheme::aquamarine(), QColor::fromRgbF(0.45f, 0.94f, 0.86f)));
        painter.drawPath(upperWingPath(size));
    }
    painter.restore();
}

qreal applicationIconCornerRadius(qreal side) {
    return side * iconCornerShare;
}

QImage applicationIconImage(int pixelSize) {
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the rounded tile leaves the corners unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(0, 0, pixelSize, pixelSize);
    QLinearGradient depth(tile.bottomLeft(), tile.topRight());
    depth.setColorAt(0, KelvoTheme::abyss());
    depth.setColorAt(1, QColor::fromRgbF(0.07f, 0.16f, 0.33f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(depth);
    const qreal radius = applicationIconCornerRadius(pixelSize);
    painter.drawRoundedRect(tile, radius, radius);

    // At 512 pixels the mark is 368.64 wide, which leaves 71.68 on each side.
    const qreal markSide = pixelSize * markShareOfTile;
    QRectF mark(0, 0, markSide, markSide);
    mark.moveCenter(tile.center());
    paint(painter, mark, /*monochrome*/ false);
    return image;
}

QIcon applicationIcon() {
    QIcon icon;
    // QPixmap needs a running QGuiApplication, so the icon can't be built before there is one.
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512}) icon.addPixmap(QPixmap::fromImage(applicationIconImage(side)));
    return icon;
}

} // namespace BrandMark
