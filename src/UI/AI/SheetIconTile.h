#pragma once

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

// The square tile at the start of a sheet's header: a rounded rectangle with a symbol centred on it. Both
// colours are taken from the palette when it paints, so they follow the appearance.
class SheetIconTile final : public QWidget {
public:
    using Fill = std::function<QBrush(const QPalette&, const QRectF&)>;
    using ColorRole = std::function<QColor(const QPalette&)>;

    struct Look {
        int tileSize = 36;
        int symbolSize = 16;
        qreal cornerRadius = 10;
    };

    SheetIconTile(QString symbolName, Look look, Fill fill, ColorRole symbolColor, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
    Look m_look;
    Fill m_fill;
    ColorRole m_symbolColor;
};
