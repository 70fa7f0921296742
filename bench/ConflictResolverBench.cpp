// The conflict resolver's hot paths, on a conflicted file of 100,000 lines with 1,000 conflict blocks:
// splitting the working text at its markers and assembling the resolved file, compared in the same run
// with git's three `git show :N:` reads of the same file (counter "percent_of_git"; the goal is under 100),
// and one choice on one block followed by what the sheet reads of the resolved file after it (whether
// markers remain, the resolved count) and the repaint of the "Visual 3-Way" screen (goal: within one frame,
// 16 ms). The resolved file itself is assembled only to be saved or edited whole, which the first row times.
#include "BenchWorkspace.h"
#include "BenchGit.h"

#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/ConflictResolution/ConflictResolverRules.h"
#include "UI/ConflictResolution/ConflictResolverSession.h"
#include "UI/ConflictResolution/ThreeWayColumnsView.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr int fileLineCount = 100000;
constexpr int blockCount = 1000;
const QString fileName = QStringLiteral("Generated.swift");

// A repository stopped on a merge whose one file conflicts in 1,000 places, made once.
struct ConflictedRepository {
    QTemporaryDir folder;
    QString workingText;

    ConflictedRepository() {
        const QString path = folder.path();
        runGit(path, {"init", "-q", "-b", "main"});
        const auto write = [&](const QByteArray& marker) {
            QByteArray text;
            const int step = fileLineCount / blockCount;
            for (int line = 0; line < fileLineCount; ++line) {
                text += "    let value" + QByteArray::number(line) + " = compute(\"item\", " + QByteArray::number(line) + ")";
                if (line % step == step / 2) text += marker;
                text += '\n';
            }
            QFile file(folder.filePath(fileName));
            file.open(QIODevice::WriteOnly);
            file.write(text);
        };
        write("");
        runGit(path, {"add", "."});
        runGit(path, {"commit", "-qm", "base"});
        runGit(path, {"branch", "other"});
        write(" // ours");
        runGit(path, {"commit", "-qam", "ours"});
        runGit(path, {"checkout", "-q", "other"});
        write(" // theirs");
        runGit(path, {"commit", "-qam", "theirs"});
        runGit(path, {"checkout", "-q", "main"});
        runGit(path, {"merge", "-q", "other"});
        QFile file(folder.filePath(fileName));
        file.open(QIODevice::ReadOnly);
        workingText = QString::fromUtf8(file.readAll());
    }

    qint64 gitStageReadsNanoseconds() const {
        QElapsedTimer timer;
        timer.start();
        for (const char* stage : {":1:", ":2:", ":3:"})
            runGit(folder.path(), {"show", QString::fromLatin1(stage) + fileName});
        return timer.nsecsElapsed();
    }
};

const ConflictedRepository& conflicted() {
    static const ConflictedRepository repository;
    return repository;
}

void BM_ConflictParseAndAssemble(benchmark::State& state) {
    const ConflictedRepository& repository = conflicted();
    qint64 ours = 0;
    qint64 git = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto segments = GitParsers::parseConflictMarkers(repository.workingText);
        ConflictResolverRules::applyChoiceToAll(segments, ConflictResolutionChoice::both);
        benchmark::DoNotOptimize(ConflictResolverRules::assembledOutput(segments));
        ours += timer.nsecsElapsed();
        state.PauseTiming();
        git += repository.gitStageReadsNanoseconds();
        state.ResumeTiming();
    }
    state.counters["percent_of_git"] = git > 0 ? 100.0 * double(ours) / double(git) : 0;
}
BENCHMARK_REPORTING_ERRORS(BM_ConflictParseAndAssemble)->Unit(benchmark::kMillisecond);

void BM_ConflictChoiceRepaint(benchmark::State& state) {
    const ConflictedRepository& repository = conflicted();
    forgetSavedWorkspace();
    WorkspaceStore store;
    ConflictFileDocument document{.path = fileName, .rawWorkingText = repository.workingText};
    document.segments = GitParsers::parseConflictMarkers(repository.workingText);
    store.setActiveConflictDocument(document);
    ConflictResolverSession session(store, fileName);
    ThreeWayColumnsView view(session);
    view.resize(1280, 700);
    view.show();
    QApplication::processEvents();
    QImage screen(view.size(), QImage::Format_ARGB32_Premultiplied);
    int segment = 1;  // the first block follows the first unchanged run
    for (auto _ : state) {
        session.clickOursRibbon(segment);
        benchmark::DoNotOptimize(session.canSave());
        benchmark::DoNotOptimize(session.resolvedCount());
        view.render(&screen);
    }
}
BENCHMARK_REPORTING_ERRORS(BM_ConflictChoiceRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
