#pragma once

#include "UI/DesignSystem/MotionClock.h"

// Holds the shared motion clock while it lives: time moves only when the test advances it. Afterwards
// springs come to rest at once again, as every other test expects.
class HeldMotionClock {
public:
    HeldMotionClock() { MotionClock::shared().setMode(MotionClock::Mode::held); }
    ~HeldMotionClock() { MotionClock::shared().setMode(MotionClock::Mode::settled); }
    HeldMotionClock(const HeldMotionClock&) = delete;
    HeldMotionClock& operator=(const HeldMotionClock&) = delete;

    void advance(double seconds) { MotionClock::shared().advance(seconds); }
};
