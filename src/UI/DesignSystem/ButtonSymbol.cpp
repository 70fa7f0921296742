/*
 * Hands keepApplied a step that works out a readable tint, renders the symbol in it and sets the
 * result as the button's icon.
 */
#include "UI/DesignSystem/ButtonSymbol.h"

#include "UI/DesignSystem/KeptApplied.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>

void keepButtonSymbol(QAbstractButton& button, const QString& symbolName, QSizeF size,
                      std::function<QColor(const QPalette&)> tint) {
    // A new parent can change the ground under the button. The step holds the button by reference,
    // so it must not outlive it.
    keepApplied(button, {QEvent::PaletteChange, QEvent::ParentChange}, [&button, symbolName, size, tint] {
        const QColor readable =
            TextContrast::readable(tint(button.palette()), paintedGround(button), TextContrast::targetForControls);
        button.setIcon(QIcon(symbolPixmap(symbolName, size, readable, button.devicePixelRatioF())));
    });
}
