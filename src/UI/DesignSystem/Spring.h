#pragma once

// A damped spring of unit mass pulled towards its target: the one curve views move by. It is described the
// way motion is tuned by eye: `response` is the time in seconds of one swing of the spring without damping
// (its stiffness is (2π/response)²), and `dampingFraction` is its damping as a share of the least damping
// that never overshoots (the damping coefficient is 4π·dampingFraction/response). Below 1 it swings a little
// past its target and comes back; at 1 and above it only approaches.
struct Spring {
    double response = 0.5;
    double dampingFraction = 0.85;

    // How far from its target the spring is, and how fast it moves, in the unit of what it moves.
    struct State {
        double displacement = 0;
        double velocity = 0;
    };

    // The state `seconds` after the spring was let go in `start`.
    State stateAfter(State start, double seconds) const;
    // The share of the way from its start to its target a spring let go at rest has covered after
    // `seconds`: 0 at first, 1 once it rests; above 1 while it overshoots.
    double progress(double seconds) const;
    // Whether a spring in `state` is close enough to rest to stop it at its target: nearer than
    // `tolerance`, and slow enough not to get further than that within a swing.
    bool isAtRest(State state, double tolerance) const;
};

// The springs of the system's views.
namespace Springs {
// A panel coming in or going out at the bottom of a column: the bottom dock, the transfer card.
inline constexpr Spring panel{0.18, 0.85};
// A section of a list opening or closing.
inline constexpr Spring section{0.16, 0.85};
// A text field growing or shrinking with its text.
inline constexpr Spring fieldHeight{0.14, 0.85};
// A toast arriving at the top of the window.
inline constexpr Spring toast{0.2, 0.85};
// A scroll view carrying the row the user jumped to into the middle.
inline constexpr Spring scrollToTarget{0.22, 0.85};
}  // namespace Springs
