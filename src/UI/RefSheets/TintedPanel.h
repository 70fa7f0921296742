#pragma once

#include <QWidget>

#include <functional>

// A panel filled with one rounded shape whose colour is asked for when it paints, so it follows the
// appearance and the state it shows: a sheet's tinted header, a status tile.
class TintedPanel final : public QWidget {
public:
    using Fill = std::function<QColor(const QPalette&)>;

    TintedPanel(qreal cornerRadius, Fill fill, QWidget* parent = nullptr);

    QColor fillColor() const { return m_fill(palette()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    Fill m_fill;
};
