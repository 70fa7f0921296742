/*
 * Turns a left-button drag into vertical travel measured from the press point, not from the
 * previous move, and announces the end only of drags that passed the threshold.
 */
#include "UI/Terminal/DockResizeHandle.h"

#include "UI/TabStrip/StripColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

DockResizeHandle::DockResizeHandle(QWidget* parent) : QWidget(parent) {
    setObjectName("dockResizeHandle");
    setFixedHeight(height);
    setCursor(Qt::SizeVerCursor);
}

void DockResizeHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(0, (height - 1) / 2.0, width(), 1), StripColors::separator(palette()));
}

void DockResizeHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressPosition = event->globalPosition();
}

void DockResizeHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressPosition) return;
    const QPointF travel = event->globalPosition() - *m_pressPosition;
    // Distance counts in every direction, and only until the drag starts: 6 across and 8 down make
    // 10, so 8 is reported; moving back to 2 down still reports 2.
    if (!m_isDragging && std::hypot(travel.x(), travel.y()) < minimumDragDistance) return;
    m_isDragging = true;
    emit dragged(travel.y());
}

void DockResizeHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool wasDragging = m_isDragging;
    m_pressPosition.reset();
    m_isDragging = false;
    if (wasDragging) emit dragEnded();
}
