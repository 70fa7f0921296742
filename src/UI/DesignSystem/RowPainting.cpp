/*
 * Helpers for delegates that paint list rows by hand. A row first finds the colour it stands on
 * with rowGround(), may put that into a palette with paletteOnGround(), and hands the palette to
 * the drawing functions, which choose readable colours from it. Nothing is kept between calls.
 */
#include "UI/DesignSystem/RowPainting.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

namespace RowPainting {

QColor rowGround(const QStyleOptionViewItem& option, bool selected, qreal selectedTintOpacity) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // An item view paints its rows on its viewport, so the ground is looked up there and not on
    // the view itself.
    const QWidget* under = view ? view->viewport() : option.widget;
    const QColor list = under ? paintedGround(*under) : option.palette.color(QPalette::Active, QPalette::Base);
    if (!selected) return list;
    return TextContrast::laidOver(KelvoTheme::withOpacity(StandardColors::accent(option.palette), selectedTintOpacity), list);
}

QPalette paletteOnGround(const QPalette& palette, const QColor& ground) {
    QPalette onGround = palette;
    // Only the active group is changed; colours looked up in the inactive or disabled group still
    // come from the original palette.
    onGround.setColor(QPalette::Active, QPalette::Window, ground);
    onGround.setColor(QPalette::Active, QPalette::Base, ground);
    return onGround;
}

void drawElidedText(QPainter& painter, const QRect& rect, const QFont& font, const QColor& color, const QString& text,
                    Qt::TextElideMode elide, Qt::Alignment alignment) {
    // The font and pen stay set on the painter afterwards, as they do in drawCapsuleLabel(); a
    // caller that needs its own has to save them.
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, alignment, RowText::elided(text, QFontMetrics(font), elide, rect.width()));
}

void drawCapsuleLabel(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& textColor,
                      const QColor& fill, const QString& text, const QPalette& palette) {
    ShapePainting::fillCapsule(painter, rect, fill);
    painter.setFont(font);
    painter.setPen(ForegroundStyle::signal(textColor, palette, fill));
    // The text is not elided here, so the caller has to size `rect` to hold it.
    painter.drawText(rect, Qt::AlignCenter, text);
}

void drawSymbol(QPainter& painter, const QPointF& topLeft, QStringView name, qreal side, const QColor& tint) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(topLeft, symbolPixmap(name, QSizeF(side, side), tint, ratio));
}

void paintCard(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    ShapePainting::fillAndStrokeInside(painter, rect, 8, KelvoTheme::withOpacity(palette.color(QPalette::Base), 0.6),
                                       KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.06));
}

}  // namespace RowPainting
