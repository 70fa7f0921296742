#pragma once

#include <QString>

// A tooltip that shows `text` exactly as written. Qt guesses whether a tooltip is rich text, so a branch
// named "a<b>" would lose characters and an escaped "&amp;" would show as such; this marks the text as rich
// and escapes it, keeping its line breaks. A text longer than a screen holds is cut, ending with "…".
QString plainToolTip(const QString& text);
