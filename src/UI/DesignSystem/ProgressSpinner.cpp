/*
 * Turns an arc by stepping an angle on a timer that runs only between the show and hide events, so
 * a hidden spinner asks for no repaints.
 */
#include "UI/DesignSystem/ProgressSpinner.h"

#include "UI/DesignSystem/ForegroundStyle.h"

#include <QPainter>

ProgressSpinner::ProgressSpinner(int diameter, QWidget* parent) : QWidget(parent), m_diameter(diameter) {
    setObjectName("progressSpinner");
    setFixedSize(diameter, diameter);
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 50 ms make a turn in about 600 ms; 330 wraps to 0.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the 1.6 pen, 0.8, falls outside the circle, so this keeps the stroke within the widget.
    const qreal inset = 1.5;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(ForegroundStyle::secondary(palette()), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree and grow counter-clockwise, so the minus sign makes the
    // arc turn clockwise.
    painter.drawArc(circle, -m_angle * 16, 270 * 16);
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer.start();
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}
