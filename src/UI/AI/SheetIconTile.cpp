/*
 * Paints a rounded tile with a centred symbol, asking the stored colour functions for their values
 * at each paint.
 */
#include "UI/AI/SheetIconTile.h"

#include "Core/Platform/SymbolIconProvider.h"

#include <QPainter>

SheetIconTile::SheetIconTile(QString symbolName, Look look, Fill fill, ColorRole symbolColor, QWidget* parent)
    : QWidget(parent), m_symbolName(std::move(symbolName)), m_look(look), m_fill(std::move(fill)),
      m_symbolColor(std::move(symbolColor)) {
    setFixedSize(m_look.tileSize, m_look.tileSize);
}

void SheetIconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = rect();
    painter.setPen(Qt::NoPen);
    // The fill also receives the tile's rectangle, so a gradient can be laid out across it.
    painter.setBrush(m_fill(palette(), tile));
    painter.drawRoundedRect(tile, m_look.cornerRadius, m_look.cornerRadius);
    const QSizeF symbolSize(m_look.symbolSize, m_look.symbolSize);
    const QImage symbol =
        SymbolIconProvider::image(m_symbolName, symbolSize, m_symbolColor(palette()), devicePixelRatioF());
    // Without an image the tile remains as a plain coloured square.
    if (symbol.isNull()) return;
    // With a 36 tile and a 16 symbol, the centre is 18 and the symbol starts at 18 - 8 = 10.
    const QRectF target(tile.center() - QPointF(symbolSize.width() / 2, symbolSize.height() / 2), symbolSize);
    painter.drawImage(target, symbol);
}
