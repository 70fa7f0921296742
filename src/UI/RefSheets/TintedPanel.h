#pragma once

#include <QWidget>

#include "UI/DesignSystem/PaintedGround.h"

#include <functional>

// A panel filled with one rounded shape whose colour is asked for when it paints, so it follows the
// appearance and the state it shows: a sheet's tinted header, a status tile.
class TintedPanel final : public QWidget, public PaintsFill {
public:
    using Fill = std::function<QColor(const QPalette&)>;

    TintedPanel(qreal cornerRadius, Fill fill, QWidget* parent = nullptr);

    QColor fillColor() const { return m_fill(palette()); }
    QColor paintedFill() const override { return fillColor(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    Fill m_fill;
};
