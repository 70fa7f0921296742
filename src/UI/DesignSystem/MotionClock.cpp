#include "UI/DesignSystem/MotionClock.h"

namespace {

constexpr int frameMilliseconds = 16;

}  // namespace

MotionClock& MotionClock::shared() {
    static auto* clock = new MotionClock;  // lives as long as the process: springs may outlive any owner
    return *clock;
}

MotionClock::MotionClock() {
    m_elapsed.start();
    m_frames.setInterval(frameMilliseconds);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &MotionClock::ticked);
}

void MotionClock::setMode(Mode mode) {
    if (mode == m_mode) return;
    // Time goes on from where it stands, whichever clock takes over.
    const double current = now();
    m_heldTime = current;
    m_offset = current - double(m_elapsed.nsecsElapsed()) / 1e9;
    m_mode = mode;
    if (m_mode == Mode::monotonic && m_moving > 0)
        m_frames.start();
    else
        m_frames.stop();
    emit ticked();  // what moves catches up with the new time, or comes to rest when settled
}

double MotionClock::now() const {
    return m_mode == Mode::monotonic ? m_offset + double(m_elapsed.nsecsElapsed()) / 1e9 : m_heldTime;
}

void MotionClock::advance(double seconds) {
    if (m_mode != Mode::held || seconds <= 0) return;
    m_heldTime += seconds;
    emit ticked();
}

void MotionClock::beginMoving() {
    if (++m_moving == 1 && m_mode == Mode::monotonic) m_frames.start();
}

void MotionClock::endMoving() {
    if (m_moving > 0 && --m_moving == 0) m_frames.stop();
}
