/*
 * Finds the colour behind a widget by climbing its parents, blending a translucent fill over the
 * ground found further up.
 */
#include "UI/DesignSystem/PaintedGround.h"

#include "UI/DesignSystem/TextContrast.h"

#include <QWidget>

QColor paintedGround(const QWidget& widget) {
    if (const auto* panel = dynamic_cast<const PaintsFill*>(&widget)) {
        const QColor fill = panel->paintedFill();
        if (fill.alpha() == 255 || !widget.parentWidget()) return fill;
        return TextContrast::laidOver(fill, paintedGround(*widget.parentWidget()));
    }
    if (widget.isWindow() || widget.autoFillBackground() || !widget.parentWidget())
        return widget.palette().color(QPalette::Active, widget.backgroundRole());
    return paintedGround(*widget.parentWidget());
}
