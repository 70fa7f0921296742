/*
 * Builds the fonts the widgets draw with, from the application font or from the desktop's
 * fixed-pitch one. Both paths end in sized(), which sets pixel size and weight on a copy, so the
 * face remembered by monospaced() serves every size.
 */
#include "UI/DesignSystem/DesignFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <cmath>
#include <optional>

namespace {

QFont sized(QFont font, qreal points, QFont::Weight weight) {
    // Halves go down and anything above them goes up: 11.5 gives 11, 11.6 gives 12. The floor of 1
    // is there because Qt refuses a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(std::ceil(points - 0.5))));
    font.setWeight(weight);
    return font;
}

// QFontInfo describes the font actually matched, whereas QFont would only repeat what was asked
// for.
bool isFixedPitch(const QFont& font) { return QFontInfo(font).fixedPitch(); }

} // namespace

namespace DesignFonts {

QFont system(qreal points, QFont::Weight weight) {
    return sized(QGuiApplication::font(), points, weight);
}

QFont fixedPitchFace(const QFont& desktopFixed) {
    if (isFixedPitch(desktopFixed)) return desktopFixed;
    QFont generic = desktopFixed;
    generic.setFamilies({QStringLiteral("monospace")});
    generic.setStyleHint(QFont::Monospace);
    generic.setFixedPitch(true);
    if (isFixedPitch(generic)) return generic;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        QFont face = desktopFixed;
        face.setFamilies({family});
        return face;
    }
    return desktopFixed;
}

QFont monospaced(qreal points, QFont::Weight weight) {
    // Asked for on every paint of a row: the face is looked for once for each font the desktop names.
    thread_local std::optional<QFont> desktop;
    thread_local QFont face;
    const QFont named = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A changed desktop font is noticed here on the next call, with no need for a notification.
    if (!desktop || named != *desktop) {
        desktop = named;
        face = fixedPitchFace(named);
    }
    return sized(face, points, weight);
}

} // namespace DesignFonts
