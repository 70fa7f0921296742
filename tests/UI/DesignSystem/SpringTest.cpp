#include "HeldMotionClock.h"

#include "UI/DesignSystem/Spring.h"
#include "UI/DesignSystem/SpringAnimation.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <numbers>

namespace {

// The curve starts at rest at 0, rests at 1 in the end, and overshoots 1 only when damped below critical, and
// then by no more than an undamped swing shrinks to in half a damped period: e^(-πζ/√(1-ζ²)).
TEST(SpringCurve, StartsAtZeroEndsAtOneAndOvershootsWithinItsBound) {
    struct Case {
        Spring spring;
        bool overshoots;
    };
    for (const Case& c : {Case{Springs::panel, true}, Case{Springs::section, true}, Case{Springs::fieldHeight, true},
                          Case{{0.3, 0.4}, true}, Case{{0.2, 1.0}, false}, Case{{0.2, 1.8}, false}}) {
        const Spring& spring = c.spring;
        const std::string label = std::to_string(spring.response) + "/" + std::to_string(spring.dampingFraction);
        EXPECT_DOUBLE_EQ(spring.progress(0), 0) << label;
        const double zeta = spring.dampingFraction;
        const double bound = zeta < 1 ? std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta)) : 0;
        double highest = 0;
        double previous = 0;
        bool monotonic = true;
        for (double t = 0.001; t < 20 * spring.response; t += 0.001) {
            const double progress = spring.progress(t);
            highest = std::max(highest, progress);
            monotonic = monotonic && progress >= previous - 1e-12;
            previous = progress;
        }
        EXPECT_NEAR(spring.progress(20 * spring.response), 1, 1e-6) << label;
        EXPECT_LE(highest - 1, bound + 1e-9) << label;
        EXPECT_EQ(highest > 1 + 1e-9, c.overshoots) << label;
        EXPECT_EQ(monotonic, !c.overshoots) << label << ": an undamped-enough spring only approaches";
        // Half a damped period in, the spring stands at its furthest beyond the target.
        if (c.overshoots) {
            const double peak = spring.response / (2 * std::sqrt(1 - zeta * zeta));
            EXPECT_NEAR(spring.progress(peak) - 1, bound, 1e-9) << label;
        }
    }
}

// A value on its way follows the curve, turns round smoothly when its target changes mid-way, and stops
// exactly at its target, saying so once.
TEST(SpringCurve, AnimationFollowsTheCurveTurnsRoundAndComesToRest) {
    HeldMotionClock clock;
    SpringAnimation value(Springs::panel, 0.001);
    QSignalSpy settled(&value, &SpringAnimation::settled);
    value.setTarget(0, /*animated*/ false);
    settled.clear();

    value.setTarget(1);
    EXPECT_TRUE(value.isMoving());
    EXPECT_DOUBLE_EQ(value.value(), 0) << "nothing moves until time does";
    clock.advance(0.04);
    EXPECT_NEAR(value.value(), Springs::panel.progress(0.04), 1e-9);

    const double before = value.value();
    value.setTarget(0);  // turned round while still rising
    clock.advance(0.002);
    EXPECT_GT(value.value(), before) << "it keeps the speed it had for a moment";
    clock.advance(5);
    EXPECT_FALSE(value.isMoving());
    EXPECT_DOUBLE_EQ(value.value(), 0);
    EXPECT_EQ(settled.size(), 1);
}

}  // namespace
