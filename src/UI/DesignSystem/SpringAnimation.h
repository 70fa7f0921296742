#pragma once

#include "UI/DesignSystem/Spring.h"

#include <QObject>

// One value moving towards its target along a spring, on the shared motion clock. A new target takes over
// from where the value stands and at the speed it has, so a change of mind mid-way turns round smoothly.
// Some departures are timed rather than sprung (a panel that leaves by itself eases out over a set time):
// `easeOutTo` moves the value there along an ease-out curve instead, on the same clock.
class SpringAnimation final : public QObject {
    Q_OBJECT
public:
    // `tolerance`: how near its target, in the value's own unit, the value comes to rest there.
    SpringAnimation(Spring spring, double tolerance, QObject* parent = nullptr);
    ~SpringAnimation() override;

    double value() const { return m_value; }
    double target() const { return m_target; }
    bool isMoving() const { return m_moving; }

    // Moves towards `target`; `animated` false (or a settled clock) puts the value there at once.
    void setTarget(double target, bool animated = true);
    // Moves towards `target` along a cubic ease-out lasting `seconds`, from where the value stands; a later
    // `setTarget` takes over from there along the spring. A settled clock puts the value there at once.
    void easeOutTo(double target, double seconds);

signals:
    void valueChanged(double value);
    // The value came to rest at its target.
    void settled();

private:
    void step();
    void stop();
    void settle();
    void startMoving();

    Spring m_spring;
    double m_tolerance;
    double m_value = 0;
    double m_velocity = 0;
    double m_target = 0;
    bool m_moving = false;
    Spring::State m_start;
    double m_startTime = 0;
    double m_easeOutSeconds = 0;  // above 0 while the value eases out rather than springs
    double m_easeOutFrom = 0;
};
