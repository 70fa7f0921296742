#include "UI/DesignSystem/TextContrast.h"

#include <QHash>

#include <cmath>
#include <tuple>

namespace TextContrast {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

QColor opaque(const QColor& color) {
    return QColor::fromRgbF(color.redF() * color.alphaF(), color.greenF() * color.alphaF(), color.blueF() * color.alphaF());
}

QColor over(const QColor& foreground, const QColor& background) {
    const float alpha = foreground.alphaF();
    const auto mix = [alpha](float top, float bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(mix(foreground.redF(), background.redF()), mix(foreground.greenF(), background.greenF()),
                            mix(foreground.blueF(), background.blueF()));
}

QColor mixed(const QColor& from, const QColor& to, double amount) {
    const auto mix = [amount](float a, float b) { return float(a + (b - a) * amount); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()));
}

// `color` with each channel rounded to the 8 bits it is painted with, so the contrast measured is the
// contrast shown: a text colour just at the minimum, or one on a translucent fill, could otherwise fall a
// hair below it once both are painted.
QColor painted(const QColor& color) {
    return QColor(qRound(color.redF() * 255), qRound(color.greenF() * 255), qRound(color.blueF() * 255));
}

double ratioOfOpaque(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The colour `readable` chose for each (text, ground, minimum) asked. Painters ask for the same few pairs on
// every row of every paint, and working one out takes a bisection over the luminance curve; so each is
// chosen once. The answer depends only on the key, so an entry is never wrong, only unused once the
// appearance has changed: the cache is emptied then (and when it grows past what a few appearances ask).
// Each thread keeps its own, so no lock is taken on the way to a paint.
struct Asked {
    QRgba64 foreground;
    QRgba64 background;
    double minimum;
    bool operator==(const Asked&) const = default;
};

size_t qHash(const Asked& asked, size_t seed = 0) {
    return qHashMulti(seed, quint64(asked.foreground), quint64(asked.background), asked.minimum);
}

QHash<Asked, QColor>& chosen() {
    thread_local QHash<Asked, QColor> colors;
    return colors;
}

QColor chooseReadable(const QColor& foreground, const QColor& background, double minimum) {
    const QColor ground = painted(opaque(background));
    const QColor drawn = painted(over(foreground, ground));
    if (ratioOfOpaque(drawn, ground) >= minimum) return drawn;
    // Towards whichever end of the scale the background is farther from.
    const QColor end = ratioOfOpaque(Qt::black, ground) >= ratioOfOpaque(Qt::white, ground) ? QColor(Qt::black)
                                                                                           : QColor(Qt::white);
    if (ratioOfOpaque(end, ground) < minimum) return end;
    double low = 0, high = 1;  // too little, enough
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        (ratioOfOpaque(painted(mixed(drawn, end, middle)), ground) >= minimum ? high : low) = middle;
    }
    return painted(mixed(drawn, end, high));
}

}  // namespace

QColor laidOver(const QColor& top, const QColor& bottom) { return over(top, opaque(bottom)); }

double ratio(const QColor& foreground, const QColor& background) {
    const QColor ground = opaque(background);
    return ratioOfOpaque(over(foreground, ground), ground);
}

QColor readable(const QColor& foreground, const QColor& background, double minimum) {
    constexpr qsizetype enoughForAFewAppearances = 4096;
    QHash<Asked, QColor>& colors = chosen();
    const Asked asked{foreground.rgba64(), background.rgba64(), minimum};
    if (const auto found = colors.constFind(asked); found != colors.cend()) return *found;
    if (colors.size() >= enoughForAFewAppearances) colors.clear();
    return *colors.insert(asked, chooseReadable(foreground, background, minimum));
}

void forgetChosenColors() { chosen().clear(); }

QColor readableOnEach(const QColor& foreground, const QList<QColor>& backgrounds, double minimum) {
    QColor color = foreground;
    for (const QColor& background : backgrounds) color = readable(color, background, minimum);
    return color;
}

QColor onFill(const QColor& foreground, const QColor& fill, const QColor& ground, double minimum) {
    return readable(foreground, laidOver(fill, ground), minimum);
}

}  // namespace TextContrast
