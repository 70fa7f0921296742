/*
 * Builds one consistent set of CI data in memory: the jobs belong to run 901, and the log reads
 * like that of its failed test job. Tests rely on positions and counts here, not only on ids, so
 * adding, moving or rewording an entry can change the rows they expect.
 */
#pragma once

#include "Core/Models/AnalyticsCIModels.h"

#include <QString>

// Runs, jobs and a log as a failed GitHub Actions run gives them.
inline QList<CIPipelineRunInfo> sampleRuns() {
    // Run 899 is at index 2 and has an address that is no web page, so it can be selected without
    // offering a browser button. It is still in progress and so has no conclusion; run 898 has no
    // address.
    return {
        {.id = 901, .provider = CIPipelineRunInfo::Provider::github, .name = "Build and Test", .status = "completed",
         .conclusion = "failure", .headSHA = "3f9c2ab71d0e", .htmlURL = "https://github.com/o/r/actions/runs/901"},
        {.id = 900, .provider = CIPipelineRunInfo::Provider::github, .name = "Lint", .status = "completed",
         .conclusion = "success", .headSHA = "3f9c2ab71d0e", .htmlURL = "https://github.com/o/r/actions/runs/900"},
        {.id = 899, .provider = CIPipelineRunInfo::Provider::github, .name = "Release Candidate", .status = "in_progress",
         .headSHA = "a01b2c", .htmlURL = "javascript:alert(1)"},
        {.id = 898, .provider = CIPipelineRunInfo::Provider::github, .name = "Nightly", .status = "completed",
         .conclusion = "cancelled", .headSHA = "77e0d1c9"},
    };
}

inline QList<CIJobInfo> sampleJobs() {
    // Job 2 mixes three step conclusions: "success", "failure" and "failed". Only the "failure"
    // step is expected in its row. Job 3 is queued, so it has no conclusion.
    return {
        {.id = 1, .runID = 901, .name = "build (ubuntu-latest)", .status = "completed", .conclusion = "success",
         .durationSeconds = 95},
        {.id = 2, .runID = 901, .name = "test (ubuntu-latest)", .status = "completed", .conclusion = "failure",
         .durationSeconds = 212,
         .steps = {{.id = 1, .name = "Set up job", .status = "completed", .conclusion = "success"},
                   {.id = 4, .name = "Run unit tests", .status = "completed", .conclusion = "failure"},
                   {.id = 5, .name = "Upload results", .status = "completed", .conclusion = "failed"}}},
        {.id = 3, .runID = 901, .name = "package", .status = "queued", .durationSeconds = 0},
    };
}

inline QString sampleLog() {
    // Twelve lines, each ended by a line break, so splitting gives 13 with the empty one at the
    // end. Ignoring case, "failed" is in two lines and "error" in two others.
    return QStringLiteral(
        "2024-05-01T10:00:01Z ##[group]Run ctest --output-on-failure\n"
        "Test project /home/runner/work/kelvo/build\n"
        "    Start 1: Core_GitEngine\n"
        "1/3 Test #1: Core_GitEngine ...................   Passed   12.31 sec\n"
        "    Start 2: Core_State\n"
        "warning: deprecated call to QString::count() in WorkspaceStore.cpp:42\n"
        "2/3 Test #2: Core_State .......................***Failed    8.02 sec\n"
        "tests/Core/State/StoreTest.cpp:88: error: Expected equality of these values\n"
        "    Start 3: UI_History\n"
        "3/3 Test #3: UI_History .......................   Passed    5.77 sec\n"
        "67% tests passed, 1 tests failed out of 3\n"
        "##[error]Process completed with exit code 8.\n");
}
