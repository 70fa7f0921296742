#pragma once

#include "UI/TabStrip/StripButton.h"

#include <QColor>
#include <QPalette>

// The desktop colours the tab strip draws with, all taken from the palette.
namespace StripColors {

// Primary and secondary are the design system's foreground styles; tertiary is fainter still, for
// supporting text such as a tab's branch name. Each is opaque and reaches the contrast text needs on the
// strip and on a highlighted tab.
QColor tone(StripButton::Tone tone, const QPalette& palette);
// The same tone for a symbol (a close mark, a chevron): its thin strokes are seen on the strip and on a
// highlighted tab only in a stronger tint.
QColor symbolTone(StripButton::Tone tone, const QPalette& palette);
// Behind the highlighted library button or tab.
QColor controlBackground(const QPalette& palette);
// The hairline around a highlighted element and under the strip.
QColor separator(const QPalette& palette);

}
