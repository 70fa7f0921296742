/*
 * Paints a field's box from the palette, its border being the primary text colour at 0.15 opacity.
 */
#include "UI/DesignSystem/TextFieldFrame.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"

#include <QPainter>

namespace TextFieldFrame {

void paint(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QPalette& palette) {
    // This hint stays on the caller's painter afterwards; fillAndStrokeInside restores only what
    // it changes itself.
    painter.setRenderHint(QPainter::Antialiasing);
    ShapePainting::fillAndStrokeInside(painter, rect, cornerRadius, palette.color(QPalette::Base),
                                       KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.15));
}

}
