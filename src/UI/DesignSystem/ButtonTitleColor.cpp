#include "UI/DesignSystem/ButtonTitleColor.h"

#include "UI/DesignSystem/KeptApplied.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The colours the style paints an enabled, raised push button's face with, read from a button it paints
// without a title: the face only, clear of its rounded border.
QList<QColor> faceColors(const QPalette& palette, const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    static QHash<QPair<qint64, const QStyle*>, QList<QColor>> cache;
    const auto key = qMakePair(palette.cacheKey(), style);
    if (const auto found = cache.constFind(key); found != cache.cend()) return *found;

    QImage face(QSize(60, 28), QImage::Format_RGB32);
    face.fill(palette.color(QPalette::Active, QPalette::Window));
    QStyleOptionButton option;
    option.rect = face.rect();
    option.palette = palette;
    option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Active;
    {
        QPainter painter(&face);
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, widget);
    }
    QSet<QRgb> seen;
    QList<QColor> colors;
    for (int y = 4; y < face.height() - 4; ++y) {
        for (int x = 6; x < face.width() - 6; ++x) {
            const QRgb pixel = face.pixel(x, y);
            if (!seen.contains(pixel)) {
                seen.insert(pixel);
                colors.append(QColor(pixel));
            }
        }
    }
    colors.append(palette.color(QPalette::Active, QPalette::Window));
    if (cache.size() > 64) cache.clear();
    cache.insert(key, colors);
    return colors;
}

void applyButtonTitle(QAbstractButton& button, const std::function<QColor(const QPalette&)>& color) {
    const QPalette palette = button.palette();
    // A flat button's face is what lies under it (a tinted header, a panel), so the title reads there too.
    const QColor title = TextContrast::readable(buttonTitleColor(color(palette), palette, &button), paintedGround(button));
    if (palette.color(QPalette::Active, QPalette::ButtonText) == title &&
        palette.color(QPalette::Inactive, QPalette::ButtonText) == title)
        return;
    // Only the title is the button's own: every other role keeps following the appearance.
    QPalette own;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) own.setColor(group, QPalette::ButtonText, title);
    button.setPalette(own);
}

}  // namespace

QColor buttonTitleColor(const QColor& color, const QPalette& palette, const QWidget* widget) {
    return TextContrast::readableOnEach(color, faceColors(palette, widget));
}

// Setting the title colour changes the palette once more; that second pass finds the colour right and stops.
void keepButtonTitleColor(QAbstractButton& button, std::function<QColor(const QPalette&)> color) {
    keepApplied(button, {QEvent::PaletteChange}, [&button, color = std::move(color)] { applyButtonTitle(button, color); });
}
