#pragma once

#include <QColor>

// The user's accent colour. Qt 6.4 has no accent palette role, so the highlight colour of the
// application's palette stands in for it; it follows the platform theme.
QColor systemAccentColor();
