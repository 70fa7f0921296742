/*
 * Paints the whole widget as one borderless rounded rectangle, calling the stored function for its
 * colour, so the function must not be empty.
 */
#include "UI/RefSheets/TintedPanel.h"

#include <QPainter>

TintedPanel::TintedPanel(qreal cornerRadius, Fill fill, QWidget* parent)
    : QWidget(parent), m_radius(cornerRadius), m_fill(std::move(fill)) {}

void TintedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
