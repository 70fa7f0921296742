#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The time springs move by, shared by every moving view so they step together. In the application it is
// the monotonic clock, ticking about once a frame while anything moves. Tests take it in hand: held, time
// stands still and moves only when the test advances it; settled, every spring is at its target at once,
// for tests that look only at where a change ends.
class MotionClock final : public QObject {
    Q_OBJECT
public:
    enum class Mode { monotonic, held, settled };

    static MotionClock& shared();

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // Seconds since an arbitrary start; never goes back.
    double now() const;
    // A held clock moves on by `seconds` and ticks once; any other clock ignores it.
    void advance(double seconds);

    // While at least one client moves, a monotonic clock ticks.
    void beginMoving();
    void endMoving();

signals:
    // Time moved on: what moves looks at the clock again.
    void ticked();

private:
    MotionClock();

    Mode m_mode = Mode::monotonic;
    QElapsedTimer m_elapsed;
    double m_offset = 0;     // keeps time going on from where a held clock stood
    double m_heldTime = 0;
    int m_moving = 0;
    QTimer m_frames;
};
