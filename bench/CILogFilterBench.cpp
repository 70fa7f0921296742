// The CI inspector's log filter: a job log of 250,000 characters (the most a log keeps) filtered on every
// keystroke, as typing "error" into the filter field does it: the model keeps the split lines and keeps the
// lines that hold the query. There is no git work behind it, so the goal is one frame (16 ms) per keystroke.
#include "UI/CIInspector/CILogModel.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

namespace {

QString generatedLog() {
    QString log;
    for (int line = 0; log.size() < 250000; ++line) {
        if (line % 97 == 0)
            log += QStringLiteral("tests/Core/State/StoreTest.cpp:%1: error: Expected equality of these values\n").arg(line);
        else if (line % 41 == 0)
            log += QStringLiteral("warning: deprecated call in WorkspaceStore.cpp:%1\n").arg(line);
        else
            log += QStringLiteral("2024-05-01T10:00:%1Z [%2/3000] Building CXX object src/Core/File%2.cpp.o\n")
                       .arg(line % 60, 2, 10, QLatin1Char('0'))
                       .arg(line);
    }
    return log.left(250000);
}

void BM_CILogFilterKeystroke(benchmark::State& state) {
    CILogModel model;
    model.setLog(generatedLog());
    const QStringList keystrokes{"e", "er", "err", "erro", "error", "erro", "err", "er", "e", ""};
    qsizetype next = 0;
    for (auto _ : state) {
        model.setFilter(keystrokes[next]);
        next = (next + 1) % keystrokes.size();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK_REPORTING_ERRORS(BM_CILogFilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
