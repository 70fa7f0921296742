// What the runner adds to every git run over the bare spawn of BM_SpawnGitVersionRaw (SpawnBench.cpp):
// the pipes and their draining, the pinned environment, decoding and the activity-log entry.
#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include "Core/GitEngine/GitCLIExecutor.h"

#include <QCoreApplication>

static void BM_GitRunnerVersion(benchmark::State& state) {
    // The log receives entries through the main thread's event queue, as in the application.
    const GitCLIExecutor git(GitCLIExecutor::resolveGitPath());
    for (auto _ : state) {
        benchmark::DoNotOptimize(git.run({"--version"}));
        QCoreApplication::sendPostedEvents();  // records the entry, as the main loop would
    }
}
BENCHMARK_REPORTING_ERRORS(BM_GitRunnerVersion)->Unit(benchmark::kMillisecond);
