/*
 * Runs one spring per moving section, keyed by section, and drops it once it rests, so the map
 * holds only sections in motion. Each spring tick is passed on as moved, upon which a list can
 * read fraction and work out each line's cut with visibleHeight.
 */
#include "UI/DesignSystem/SectionBodyMotion.h"

#include "UI/DesignSystem/SpringAnimation.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

namespace {

constexpr double fractionTolerance = 0.001;

}  // namespace

SectionBodyMotion::SectionBodyMotion(const Spring& spring, QObject* parent) : QObject(parent), m_spring(spring) {}

void SectionBodyMotion::setOpen(const QString& key, bool open) {
    SpringAnimation*& spring = m_moving[key];
    if (!spring) {
        spring = new SpringAnimation(m_spring, fractionTolerance, this);
        // Done before the signals are connected, so this jump is not reported as movement.
        spring->setTarget(open ? 0 : 1, /*animated*/ false);  // it starts from where the section rested
        connect(spring, &SpringAnimation::valueChanged, this, &SectionBodyMotion::moved);
        connect(spring, &SpringAnimation::settled, this, [this, key] {
            // Taken out before settled goes out, so listeners already find the section resting;
            // deleted later because the spring is still emitting.
            if (SpringAnimation* rested = m_moving.take(key)) rested->deleteLater();
            emit settled(key);
        });
    }
    spring->setTarget(open ? 1 : 0);
}

std::optional<double> SectionBodyMotion::fraction(const QString& key) const {
    const SpringAnimation* spring = m_moving.value(key);
    if (!spring) return std::nullopt;
    return std::clamp(spring->value(), 0.0, 1.0);
}

double SectionBodyMotion::visibleHeight(double fraction, double lineTop, double lineHeight, double bodyHeight) {
    // With half of a 100 tall body showing, a 20 tall line at 40 shows 50 - 40 = 10, and one at 60
    // shows 0.
    return std::clamp(fraction * bodyHeight - lineTop, 0.0, lineHeight);
}

QRect SectionBodyMotion::beginPaintingLine(QPainter& painter, const QRect& item, int lineHeight, double fraction) {
    painter.setClipRect(item, Qt::IntersectClip);
    // Multiplied into the opacity already set; clip and opacity stay on the painter, so the caller
    // has to save and restore around this.
    painter.setOpacity(painter.opacity() * fraction);
    return QRect(item.topLeft(), QSize(item.width(), lineHeight));
}
