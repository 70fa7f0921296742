/*
 * Solves the damped spring's motion in closed form, with one formula each for critical, under- and
 * overdamping. A state is computed straight from the start and the elapsed time, so uneven or
 * skipped frames add up no error. Displacement is measured from the target, which is therefore 0.
 */
#include "UI/DesignSystem/Spring.h"

#include <cmath>
#include <numbers>

Spring::State Spring::stateAfter(State start, double seconds) const {
    // A spring without a positive response is at its target at once, whatever the time; this also
    // keeps the division below from dividing by zero.
    if (response <= 0 || seconds <= 0) return response <= 0 ? State{} : start;
    const double omega = 2 * std::numbers::pi / response;  // the undamped angular frequency
    const double zeta = std::max(0.0, dampingFraction);
    const double d0 = start.displacement;
    const double v0 = start.velocity;
    const double t = seconds;
    // Close to 1 the other two formulas divide by a frequency or spread that nears zero, so this
    // limit takes over.
    if (std::abs(zeta - 1) < 1e-9) {
        const double decay = std::exp(-omega * t);
        const double slope = v0 + omega * d0;
        return {decay * (d0 + slope * t), decay * (v0 - omega * t * slope)};
    }
    if (zeta < 1) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        const double a = d0;
        const double b = (v0 + zeta * omega * d0) / damped;
        const double cosine = std::cos(damped * t);
        const double sine = std::sin(damped * t);
        const double displacement = decay * (a * cosine + b * sine);
        const double velocity = -zeta * omega * displacement + decay * damped * (b * cosine - a * sine);
        return {displacement, velocity};
    }
    const double spread = omega * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * omega + spread;
    const double r2 = -zeta * omega - spread;
    // c1 and c2 are chosen so that at time 0 the sum is d0 and its slope is v0.
    const double c2 = (r1 * d0 - v0) / (r1 - r2);
    const double c1 = d0 - c2;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, r1 * c1 * e1 + r2 * c2 * e2};
}

// Let go at -1, one unit short of the target: a displacement of -0.25 means 0.75 covered.
double Spring::progress(double seconds) const { return 1 + stateAfter({-1, 0}, seconds).displacement; }

bool Spring::isAtRest(State state, double tolerance) const {
    if (response <= 0) return true;
    const double omega = 2 * std::numbers::pi / response;
    // Omega turns the tolerance into a speed: with response 0.5 and tolerance 0.001, about 0.0126
    // per second. Without this test a spring would stop while swinging through its target.
    return std::abs(state.displacement) < tolerance && std::abs(state.velocity) < tolerance * omega;
}
