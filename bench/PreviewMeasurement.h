#pragma once

#include <benchmark/benchmark.h>

#include <functional>

class QWidget;

// How the preview benchmarks time one preview of a file: the view is shown, as in the window, and handed
// the file as selecting it does; the time runs until the view has the preview or says the file is too large,
// and then paints it once.
//
// Counters: `peak_mb` is the most the process's resident memory grew while one preview ran (its high-water
// mark reset before each), `longest_frame_wait_ms` the longest the main thread went without serving its
// event loop (a 1 ms timer's largest gap, the call that hands the file over and the paint included), and
// `repaint_ms` the longest that one paint of the shown view took.
//
// A preview still not done after `timeLimitSeconds` ends the benchmark with an error saying so, so the
// program goes on with the next; work the preview left running on the preview pool is waited for first, so
// it does not run beside the next benchmark.
namespace PreviewMeasurement {

constexpr int timeLimitSeconds = 60;

// `clear`, untimed, first takes the last preview away, so each iteration previews afresh; `handOver` hands
// the file to `view`; `isDone` tells when the view has shown it or refused it.
void measure(benchmark::State& state, QWidget& view, const std::function<void()>& clear,
             const std::function<void()>& handOver, const std::function<bool()>& isDone);

}  // namespace PreviewMeasurement
