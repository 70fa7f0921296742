#pragma once

#include <QFont>

// The fonts of the design system. Sizes are design points, which are logical pixels; Qt sets whole pixel
// sizes only, so a half point rounds down (10.5 gives 10), which suits the wide default sans-serif face.
namespace DesignFonts {

QFont system(qreal points, QFont::Weight weight = QFont::Normal);
// The fixed-pitch face of the desktop, for letters and version numbers that must not shift.
QFont monospaced(qreal points, QFont::Weight weight = QFont::Normal);
// `desktopFixed` when it really is of fixed pitch; else the system's generic monospace face, else the first
// installed face of fixed pitch. A desktop with no fixed-width font set may name a proportional one.
QFont fixedPitchFace(const QFont& desktopFixed);

}
