#include "UI/DesignSystem/DesignFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>

namespace {

QFont sized(QFont font, qreal points, QFont::Weight weight) {
    font.setPixelSize(std::max(1, int(std::ceil(points - 0.5))));
    font.setWeight(weight);
    return font;
}

} // namespace

namespace DesignFonts {

QFont system(qreal points, QFont::Weight weight) {
    return sized(QGuiApplication::font(), points, weight);
}

QFont monospaced(qreal points, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), points, weight);
}

} // namespace DesignFonts
