/*
 * Draws a folder's symbol from a copy of its name and tint, kept from the last setFolder call. No
 * link to the folder remains, so setFolder has to be called again when the folder changes.
 */
#include "UI/Repositories/FolderSymbolTile.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/Sidebar/SidebarPainting.h"

#include <QPainter>

#include <cmath>

FolderSymbolTile::FolderSymbolTile(qreal side, qreal cornerRadius, qreal symbolPoints, QWidget* parent)
    : QWidget(parent), m_side(side), m_cornerRadius(cornerRadius), m_symbolPoints(symbolPoints) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FolderSymbolTile::setFolder(const LogicalFolder& folder) {
    m_symbolName = folder.symbolName;
    m_tint = folder.tint;
    update();
}

QSize FolderSymbolTile::sizeHint() const {
    // Rounded up so that a fractional side is not cut off: 21.5 asks for 22 pixels, while painting
    // still uses 21.5.
    const int side = int(std::ceil(m_side));
    return {side, side};
}

void FolderSymbolTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, m_side, m_side);
    const QColor tint = color(m_tint);
    ShapePainting::fillAndStrokeInside(painter, tile, m_cornerRadius, KelvoTheme::withOpacity(tint, 0.16), Qt::transparent, 0);
    SidebarPainting::symbol(painter, m_symbolName, tile, m_symbolPoints, tint);
}
