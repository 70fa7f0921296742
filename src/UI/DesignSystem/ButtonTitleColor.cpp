#include "UI/DesignSystem/ButtonTitleColor.h"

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

// Setting the title colour changes the palette once more; that second pass finds the colour right and stops.
class ButtonTitleKeeper final : public QObject {
public:
    ButtonTitleKeeper(QAbstractButton& button, std::function<QColor(const QPalette&)> color)
        : QObject(&button), m_button(button), m_color(std::move(color)) {
        button.installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_button && event->type() == QEvent::PaletteChange) apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        const QPalette palette = m_button.palette();
        // A flat button's face is what lies under it (a tinted header, a panel), so the title reads there too.
        const QColor title = TextContrast::readable(buttonTitleColor(m_color(palette), palette, &m_button),
                                                    paintedGround(m_button));
        if (palette.color(QPalette::Active, QPalette::ButtonText) == title &&
            palette.color(QPalette::Inactive, QPalette::ButtonText) == title)
            return;
        // Only the title is the button's own: every other role keeps following the appearance.
        QPalette own;
        for (const auto group : {QPalette::Active, QPalette::Inactive}) own.setColor(group, QPalette::ButtonText, title);
        m_button.setPalette(own);
    }

    QAbstractButton& m_button;
    std::function<QColor(const QPalette&)> m_color;
};

}  // namespace

QColor buttonTitleColor(const QColor& color, const QPalette& palette, const QWidget* widget) {
    return TextContrast::readableOnEach(color, faceColors(palette, widget));
}

void keepButtonTitleColor(QAbstractButton& button, std::function<QColor(const QPalette&)> color) {
    new ButtonTitleKeeper(button, std::move(color));
}
