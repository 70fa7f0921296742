#pragma once

#include <benchmark/benchmark.h>

#include <exception>

// Registers `function` under its own name, as BENCHMARK does, so that an exception it throws (a git run that
// failed, a file that cannot be written, a repository that came out other than expected) is reported as
// that benchmark's error and the program goes on with the next benchmark instead of ending.
#define BENCHMARK_REPORTING_ERRORS(function)                                                     \
    [[maybe_unused]] static benchmark::internal::Benchmark* const function##Registration =     \
        benchmark::RegisterBenchmark(#function, [](benchmark::State& state) {                   \
            try {                                                                                \
                function(state);                                                                 \
            } catch (const std::exception& error) {                                              \
                state.SkipWithError(error.what());                                               \
            }                                                                                    \
        })
