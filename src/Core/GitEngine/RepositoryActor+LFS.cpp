/*
 * Reports the state of Git LFS for a repository and changes what it tracks, by running `git lfs`
 * commands and parsing their text. Loading the status tolerates failure: without a working LFS it
 * gives an unavailable status rather than an error. Untracking reads the tracked patterns first,
 * edits each attributes file that sets the pattern, then reads them again to confirm the result.
 * No state is kept between calls.
 */
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/GitEngine/WorkingTreePath.h"

#include <QFileInfo>

GitLFSStatus RepositoryActor::loadLFSStatus() const {
    const GitRunOptions read{.allowNonZeroExit = true, .isBackgroundRead = true};
    GitCLIResult version;
    // A run that throws and one that exits non-zero, as git does when it has no `lfs` command,
    // both end as unavailable.
    try {
        version = git({"lfs", "version"}, read);
    } catch (const GitCLIError&) {
        return GitLFSStatus::unavailable();
    }
    if (version.exitCode != 0) return GitLFSStatus::unavailable();

    // The two listings run side by side; one that cannot start reads as empty.
    auto trackRun = gitInPool({"lfs", "track"}, read);
    auto filesRun = gitInPool({"lfs", "ls-files", "--size"}, read);
    // Both runs are started before either is waited for; taking the first result earlier would put
    // them one after the other.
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
    // Runs the listing anew at each call, so the second call sees the edits. Only an exact match
    // of the pattern counts.
    const auto attributesFilesSetting = [this, &pattern] {
        QStringList files;
        const GitCLIResult listing = git({"lfs", "track"}, {.allowNonZeroExit = true});
        for (const GitParsers::LFSTrackedPattern& tracked : GitParsers::parseLFSTrackedPatterns(listing.stdout))
            if (tracked.pattern == pattern) files.append(tracked.attributesFile);
        return files;
    };
    const QStringList before = attributesFilesSetting();
    if (before.isEmpty()) {
        git({"lfs", "untrack", "--", pattern});
        return;
    }
    // `git lfs untrack` edits only the attributes file of the folder it runs in, where the pattern is
    // written relative to that folder: "sub/*.psd" is "*.psd" in sub/.gitattributes.
    for (const QString& attributesFile : before) {
        const QString folder = QFileInfo(attributesFile).path();
        // For a root attributes file path() gives ".", so the prefix is empty and the pattern goes
        // whole, run from the repository's root.
        const QString prefix = folder == u"." ? QString() : folder + u'/';
        const QString written = pattern.startsWith(prefix) ? pattern.sliced(prefix.size()) : pattern;
        const QString runIn = prefix.isEmpty() ? m_repositoryURL
                                               : QFileInfo(pathInsideWorkingTree(m_repositoryURL, attributesFile)).path();
        m_cli.run({"lfs", "untrack", "--", written}, runIn);
    }
    // The command succeeds having changed nothing when no line it can edit matches: the listing tells.
    if (const QStringList after = attributesFilesSetting(); !after.isEmpty())
        throw GitCLIError::invalidArgument(QStringLiteral("Git LFS still tracks \u201C") + pattern +
                                           QStringLiteral("\u201D: it is set in ") + after.join(QStringLiteral(", ")) +
                                           u'.');
}

void RepositoryActor::lfsPull() const {
    git({"lfs", "pull"});
}

void RepositoryActor::lfsPrune() const {
    // Deletes local copies of old LFS objects; files in the working tree stay.
    git({"lfs", "prune"});
}
