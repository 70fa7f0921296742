// The floor under every git run: starting `git --version` with the bare posix_spawn call and waiting
// for it. The runner's own overhead is measured against this.
#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

extern char** environ;

static void BM_SpawnGitVersionRaw(benchmark::State& state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "git";
    char version[] = "--version";
    char* argv[] = {program, version, nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawnp(&child, "git", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start git");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK_REPORTING_ERRORS(BM_SpawnGitVersionRaw)->Unit(benchmark::kMillisecond);
