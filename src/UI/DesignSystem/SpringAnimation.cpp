/*
 * Moves a value on the shared clock's ticks: each tick runs step, which computes the value from
 * the time since the start and emits it, or settles on the target. Spring and ease-out share the
 * start time and the moving flag, and m_easeOutSeconds decides which curve step follows. Each
 * beginMoving is matched by one endMoving, from stop or the destructor.
 */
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
    // Must come before m_easeOutSeconds is cleared, since an ease-out under way has to be sampled
    // on its own curve to hand its speed to the spring.
    if (m_moving) step();  // the value and speed as of now
    m_easeOutSeconds = 0;
    if (!m_moving && target == m_value) {
        m_target = target;
        return;
    }
    m_target = target;
    if (!animated || MotionClock::shared().mode() == MotionClock::Mode::settled) return settle();
    // The spring counts from its target: going from 0.3 to 1 starts at a displacement of -0.7.
    m_start = {m_value - target, m_velocity};
    startMoving();
}

void SpringAnimation::easeOutTo(double target, double seconds) {
    if (m_moving) step();
    m_target = target;
    if (target == m_value && !m_moving) return;
    // Beyond this point seconds is above 0, which step relies on both to pick this curve and to
    // divide by it.
    if (seconds <= 0 || MotionClock::shared().mode() == MotionClock::Mode::settled) {
        m_easeOutSeconds = 0;
        return settle();
    }
    m_easeOutSeconds = seconds;
    m_easeOutFrom = m_value;
    startMoving();
}

void SpringAnimation::startMoving() {
    MotionClock& clock = MotionClock::shared();
    m_startTime = clock.now();
    // A retarget mid-way restarts the time but must not register with the clock a second time.
    if (!m_moving) {
        m_moving = true;
        clock.beginMoving();
    }
}

void SpringAnimation::step() {
    const MotionClock& clock = MotionClock::shared();
    const double elapsed = clock.now() - m_startTime;
    if (clock.mode() == MotionClock::Mode::settled) return settle();
    if (m_easeOutSeconds > 0) {
        const double t = elapsed / m_easeOutSeconds;
        if (t >= 1) return settle();
        // A cubic ease-out: fastest as it leaves, slowing to rest at the target.
        const double remaining = 1 - t;
        const double span = m_target - m_easeOutFrom;
        // Halfway through the time, 1 - 0.5³ = 0.875 of the span is covered.
        m_value = m_easeOutFrom + span * (1 - remaining * remaining * remaining);
        // The derivative of the curve above, kept so that a later setTarget can carry on at this
        // speed.
        m_velocity = span * 3 * remaining * remaining / m_easeOutSeconds;
        emit valueChanged(m_value);
        return;
    }
    const Spring::State state = m_spring.stateAfter(m_start, elapsed);
    if (m_spring.isAtRest(state, m_tolerance)) return settle();
    m_value = m_target + state.displacement;
    m_velocity = state.velocity;
    emit valueChanged(m_value);
}

void SpringAnimation::settle() {
    m_value = m_target;
    m_easeOutSeconds = 0;
    // Stopped before the signals go out, so a handler finds the value at rest and may start a new
    // movement.
    stop();
    emit valueChanged(m_value);
    emit settled();
}

void SpringAnimation::stop() {
    m_velocity = 0;
    if (!m_moving) return;
    m_moving = false;
    MotionClock::shared().endMoving();
}
