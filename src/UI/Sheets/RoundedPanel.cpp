/*
 * Paints one antialiased rounded rectangle, calling both colour functions again on every paint.
 */
#include "UI/Sheets/RoundedPanel.h"

#include <QPainter>

RoundedPanel::RoundedPanel(qreal radius, ColorRole fill, ColorRole border, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(std::move(fill)), m_border(std::move(border)) {}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border(palette()), 0.75));
    painter.setBrush(m_fill(palette()));
    // The inset is half the pen's 0.75: a stroke is centred on its edge, so without it the outer
    // half would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375), m_radius, m_radius);
}
