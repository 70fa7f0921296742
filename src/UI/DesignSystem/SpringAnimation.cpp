#include "UI/DesignSystem/SpringAnimation.h"

#include "UI/DesignSystem/MotionClock.h"

SpringAnimation::SpringAnimation(Spring spring, double tolerance, QObject* parent)
    : QObject(parent), m_spring(spring), m_tolerance(tolerance) {
    connect(&MotionClock::shared(), &MotionClock::ticked, this, [this] {
        if (m_moving) step();
    });
}

SpringAnimation::~SpringAnimation() {
    if (m_moving) MotionClock::shared().endMoving();
}

void SpringAnimation::setTarget(double target, bool animated) {
    MotionClock& clock = MotionClock::shared();
    if (m_moving) step();  // the value and speed as of now
    if (!m_moving && target == m_value) {
        m_target = target;
        return;
    }
    m_target = target;
    if (!animated || clock.mode() == MotionClock::Mode::settled) {
        m_value = target;
        stop();
        emit valueChanged(m_value);
        emit settled();
        return;
    }
    m_start = {m_value - target, m_velocity};
    m_startTime = clock.now();
    if (!m_moving) {
        m_moving = true;
        clock.beginMoving();
    }
}

void SpringAnimation::step() {
    const MotionClock& clock = MotionClock::shared();
    const Spring::State state = m_spring.stateAfter(m_start, clock.now() - m_startTime);
    if (clock.mode() == MotionClock::Mode::settled || m_spring.isAtRest(state, m_tolerance)) {
        m_value = m_target;
        stop();
        emit valueChanged(m_value);
        emit settled();
        return;
    }
    m_value = m_target + state.displacement;
    m_velocity = state.velocity;
    emit valueChanged(m_value);
}

void SpringAnimation::stop() {
    m_velocity = 0;
    if (!m_moving) return;
    m_moving = false;
    MotionClock::shared().endMoving();
}
