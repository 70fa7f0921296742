/*
 * Runs one preview per benchmark iteration and records its time, memory growth and longest
 * event-loop gap. Each pass empties the view, settles, takes a memory baseline, hands the file
 * over, then serves events on the calling thread until the caller's predicate holds, and repaints.
 * The maxima live outside the loop, so the counters report the worst iteration, while the time is
 * set for each one.
 */
#include "PreviewMeasurement.h"

#include "UI/DiffViewer/PreviewWork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace PreviewMeasurement {

namespace {

// Resident memory in bytes, now or at its high-water mark, from /proc/self/status.
qint64 residentBytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    // The colon makes the field name match whole. The kernel reports kB, so "VmRSS:   2048 kB"
    // yields 2048 * 1024 = 2097152 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Starts the resident high-water mark again from what is resident now.
void resetPeakMemory() {
    // Writing 5 resets VmHWM to the current resident size; without it an earlier iteration's peak
    // would count again.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Serves the event loop until `isDone`; false when `clock` passed the time limit first.
bool serveUntil(const std::function<bool()>& isDone, const QElapsedTimer& clock) {
    while (!isDone()) {
        // Checked only between event batches, so one long handler can overrun the limit.
        if (clock.hasExpired(qint64(timeLimitSeconds) * 1000)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace

void measure(benchmark::State& state, QWidget& view, const std::function<void()>& clear,
             const std::function<void()>& handOver, const std::function<bool()>& isDone) {
    view.show();
    double peakMB = 0, longestWaitMs = 0, repaintMs = 0;
    for (auto _ : state) {
        QElapsedTimer settling;
        settling.start();
        clear();
        if (!serveUntil(isDone, settling)) {
            state.SkipWithError("the view did not come back to an empty preview within the time limit");
            break;
        }
        QCoreApplication::processEvents();
        resetPeakMemory();
        const qint64 baseline = residentBytes("VmRSS");
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticks.start();
        QElapsedTimer wall;
        wall.start();
        // Started just before the hand-over, so the first gap includes that call.
        sinceTick.start();
        handOver();
        if (!serveUntil(isDone, wall)) {
            ticks.stop();
            state.SkipWithError(("not previewed or refused within " + std::to_string(timeLimitSeconds) +
                                 " s; a preview still this slow would hold the benchmarks for minutes")
                                    .c_str());
            // Drops queued work first, so the wait covers only tasks already running.
            previewThreadPool().clear();
            previewThreadPool().waitForDone();
            break;
        }
        QElapsedTimer paint;
        paint.start();
        view.repaint();
        repaintMs = std::max(repaintMs, double(paint.nsecsElapsed()) / 1e6);
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        // No tick can fire during the repaint, so the gap still open is counted by hand.
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        ticks.stop();
        state.SetIterationTime(seconds);
        peakMB = std::max(peakMB, double(residentBytes("VmHWM") - baseline) / (1024 * 1024));
        longestWaitMs = std::max(longestWaitMs, longest);
    }
    state.counters["peak_mb"] = peakMB;
    state.counters["longest_frame_wait_ms"] = longestWaitMs;
    state.counters["repaint_ms"] = repaintMs;
}

}  // namespace PreviewMeasurement
