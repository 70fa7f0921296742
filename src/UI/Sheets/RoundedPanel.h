#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "UI/DesignSystem/PaintedGround.h"

#include <functional>

// A rounded rectangle filled and bordered (0.75 points) with colours taken from the palette when it
// paints, holding other widgets.
class RoundedPanel final : public QWidget, public PaintsFill {
public:
    using ColorRole = std::function<QColor(const QPalette&)>;
    RoundedPanel(qreal radius, ColorRole fill, ColorRole border, QWidget* parent = nullptr);

    QColor paintedFill() const override { return m_fill(palette()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    ColorRole m_fill;
    ColorRole m_border;
};
