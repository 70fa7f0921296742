#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The compact label of a count: a small bold symbol, 1.5 apart from its title, both vertically centred
// and in one colour. The title uses the font of its surroundings.
namespace CompactMetricLabelStyle {

inline constexpr qreal iconPoints = 8.5;
inline constexpr qreal iconSpacing = 1.5;

QSizeF size(const QString& title, const QFont& titleFont);
// Draws the label from the left edge of `rect`, centred on its height.
void paint(QPainter& painter, const QRectF& rect, const QString& symbolName, const QString& title,
           const QFont& titleFont, const QColor& color);

}
