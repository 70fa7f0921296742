#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "Core/GitEngine/RepositoryActor.h"

GitLFSStatus RepositoryActor::loadLFSStatus() const {
    const GitRunOptions read{.allowNonZeroExit = true, .isBackgroundRead = true};
    GitCLIResult version;
    try {
        version = git({"lfs", "version"}, read);
    } catch (const GitCLIError&) {
        return GitLFSStatus::unavailable();
    }
    if (version.exitCode != 0) return GitLFSStatus::unavailable();

    // The two listings run side by side; one that cannot start reads as empty.
    auto trackRun = gitInPool({"lfs", "track"}, read);
    auto filesRun = gitInPool({"lfs", "ls-files", "--size"}, read);
    const PooledRun track = trackRun.result();
    const PooledRun files = filesRun.result();
    const auto output = [](const PooledRun& run) { return run.failure ? QString() : run.result.stdout; };

    GitLFSStatus status;
    status.isInstalled = true;
    status.version = version.stdout.section(u' ', 0, 0);
    status.trackedPatterns = GitParsers::parseLFSTrackOutput(output(track));
    status.files = GitParsers::parseLFSFilesOutput(output(files));
    return status;
}

void RepositoryActor::lfsTrack(const QString& pattern) const {
    git({"lfs", "track", "--", pattern});
}

void RepositoryActor::lfsUntrack(const QString& pattern) const {
    git({"lfs", "untrack", "--", pattern});
}

void RepositoryActor::lfsPull() const {
    git({"lfs", "pull"});
}

void RepositoryActor::lfsPrune() const {
    git({"lfs", "prune"});
}
