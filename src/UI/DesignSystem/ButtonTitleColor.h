#pragma once

#include <QColor>
#include <QPalette>

class QAbstractButton;

// Draws `button`'s title in `color` while it is enabled (a disabled button keeps the desktop's grey), as
// dark or light as reading it takes on the button and, for a flat button, on the window around it, in the
// colours of `palette` (the surroundings' palette: a palette change reaches the button after its parent).
// Call it again when the palette changes.
void setButtonTitleColor(QAbstractButton& button, const QColor& color, const QPalette& palette);
