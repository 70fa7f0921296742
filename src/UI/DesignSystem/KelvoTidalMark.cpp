/*
 * Reserves a whole-pixel square for a mark whose size may be fractional, and has BrandMark paint
 * the mark centred in it.
 */
#include "UI/DesignSystem/KelvoTidalMark.h"

#include <QPainter>

#include "Core/Models/KelvoBrandInfo.h"
#include "UI/DesignSystem/BrandMark.h"

KelvoTidalMark::KelvoTidalMark(qreal markSize, bool monochrome, QWidget* parent)
    : QWidget(parent), m_markSize(markSize), m_monochrome(monochrome) {
    setObjectName("brandMark");
    setAccessibleName(KelvoBrandInfo::appName.toString());
    setFixedSize(sizeHint());
}

QSize KelvoTidalMark::sizeHint() const {
    // Rounded up so a fractional mark isn't clipped: 22.5 gives a side of 23, a quarter pixel to
    // spare all round.
    const int side = int(std::ceil(m_markSize));
    return {side, side};
}

void KelvoTidalMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRectF square(0, 0, m_markSize, m_markSize);
    square.moveCenter(QRectF(rect()).center());
    BrandMark::paint(painter, square, m_monochrome, palette().color(foregroundRole()));
}
