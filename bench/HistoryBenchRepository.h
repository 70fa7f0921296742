#pragma once

#include <QString>

// The generated 120,000-commit history of HistoryParseBench.cpp, shared with the history view's benchmarks.
namespace HistoryBenchRepository {

// The bare repository, made on first use (false when git fails).
bool ensure();
QString path();

}  // namespace HistoryBenchRepository
