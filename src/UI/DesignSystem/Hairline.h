#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPalette;

// A one-pixel line across its parent's width, painted in a colour taken from the palette when it paints,
// so it follows the appearance.
class Hairline final : public QWidget {
public:
    using ColorRole = std::function<QColor(const QPalette&)>;
    Hairline(ColorRole color, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRole m_color;
};
