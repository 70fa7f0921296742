#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

// The strip along the dock's top edge that resizes it: a hairline in a 7-point band with the up-down
// resize cursor. A drag reports its vertical travel in screen coordinates (the strip itself moves with
// the dock), once it has gone at least 10 points.
class DockResizeHandle final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 7;
    static constexpr qreal minimumDragDistance = 10;

    explicit DockResizeHandle(QWidget* parent = nullptr);

signals:
    // The vertical travel since the press; positive is downwards.
    void dragged(qreal translation);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QPointF> m_pressPosition;
    bool m_isDragging = false;
};
