#include "UI/DesignSystem/ReadableTextColor.h"

#include "UI/DesignSystem/KeptApplied.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QEvent>
#include <QWidget>

namespace {

void applyReadable(QWidget& widget, const std::function<QColor(const QPalette&)>& color) {
    // The colour is asked of the surroundings' palette, whose text colours this leaves alone.
    const QWidget* surroundings = widget.parentWidget() ? widget.parentWidget() : &widget;
    const QColor readable = TextContrast::readable(color(surroundings->palette()), paintedGround(widget));
    bool changed = false;
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text})
            changed = changed || widget.palette().color(group, role) != readable;
    if (!changed) return;
    // Only the text roles are the widget's own: every other role keeps following the appearance, and with it
    // the palette changes that bring the colour back here.
    QPalette own;
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text}) own.setColor(group, role, readable);
    widget.setPalette(own);
}

}  // namespace

// Setting the colour changes the palette once more; that second pass finds the colour right and stops.
void keepTextReadable(QWidget& widget, std::function<QColor(const QPalette&)> color) {
    widget.setForegroundRole(QPalette::WindowText);
    keepApplied(widget, {QEvent::PaletteChange, QEvent::ParentChange},
                [&widget, color = std::move(color)] { applyReadable(widget, color); });
}
