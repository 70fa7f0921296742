/*
 * Tests the Git LFS side of RepositoryActor with the real extension: reading the status, tracking
 * and untracking patterns, pulling and pruning. LFSRepo supplies a repository with one stored
 * file, and the tests look at the status or the file content after each command. When the
 * extension can't be used, loading the status reports it as not installed, while the commands
 * throw.
 */
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A repository with Git LFS set up locally and one stored file, "art.bin".
struct LFSRepo {
    // The order matters: filter and pattern must be in place before staging, or art.bin would be
    // committed as plain content instead of an LFS pointer.
    LFSRepo() {
        repo.git({"lfs", "install", "--local"});
        repo.git({"lfs", "track", "*.bin"});
        repo.writeFile("art.bin", "binary content");
        repo.stageAll();
        repo.commit("art");
    }
    TempRepo repo;
};

}  // namespace

TEST(RepositoryActorLFS, ReadsVersionPatternsAndFilesLeavingOutExcludedPatterns) {
    LFSRepo lfs;
    // "!filter" takes the filter away from matching files, so this line names a pattern without
    // tracking it.
    lfs.repo.writeFile(".gitattributes", lfs.repo.readFile(".gitattributes") + "*.tmp !filter\n");
    const GitLFSStatus status = RepositoryActor(lfs.repo.path(), systemGit()).loadLFSStatus();
    EXPECT_TRUE(status.isInstalled);
    EXPECT_TRUE(status.version.startsWith("git-lfs/")) << status.version.toStdString();
    EXPECT_EQ(status.trackedPatterns, QStringList{"*.bin"}) << "an excluded pattern is not tracked";
    ASSERT_EQ(status.files.size(), 1);
    EXPECT_EQ(status.files[0].path, "art.bin");
    EXPECT_TRUE(status.files[0].isDownloaded);
    // "binary content" is 14 bytes long; the size is that of the content, not of the pointer file.
    EXPECT_EQ(status.files[0].sizeText, "14 B");
}

TEST(RepositoryActorLFS, TracksAndUntracksPatternsLiterally) {
    LFSRepo lfs;
    const RepositoryActor actor(lfs.repo.path(), systemGit());
    // Two of the patterns look like command line options and must still reach git-lfs as patterns.
    for (const QString& pattern : {QStringLiteral("-d"), QStringLiteral("*.psd"), QStringLiteral("--help")})
        actor.lfsTrack(pattern);
    EXPECT_EQ(actor.loadLFSStatus().trackedPatterns, (QStringList{"*.bin", "-d", "*.psd", "--help"}));
    actor.lfsUntrack("-d");
    actor.lfsUntrack("*.psd");
    EXPECT_EQ(actor.loadLFSStatus().trackedPatterns, (QStringList{"*.bin", "--help"}));
}

TEST(RepositoryActorLFS, PullsMissingContentAndPrunesTheCache) {
    LFSRepo origin;
    // The isolated git configuration has no LFS filter, so the clone checks out the pointer only.
    TempRepo clone(TempRepo::Kind::empty);
    clone.git({"clone", "--quiet", "--", origin.repo.path(), "."});
    // Comes after the clone on purpose: with the filter set up earlier, the checkout could have
    // fetched the content and left nothing for lfsPull to do.
    clone.git({"lfs", "install", "--local"});
    const RepositoryActor actor(clone.path(), systemGit());
    ASSERT_EQ(actor.loadLFSStatus().files.size(), 1);
    EXPECT_FALSE(actor.loadLFSStatus().files[0].isDownloaded);

    actor.lfsPull();
    EXPECT_TRUE(actor.loadLFSStatus().files[0].isDownloaded);
    EXPECT_EQ(clone.readFile("art.bin"), "binary content");
    actor.lfsPrune();
    EXPECT_EQ(clone.readFile("art.bin"), "binary content") << "the checked-out object is kept";
}

TEST(RepositoryActorLFS, AGitWithoutTheExtensionIsUnavailableAndItsCommandsFail) {
    LFSRepo lfs;
    // git finds its "lfs" command on PATH: a git started with a PATH that has no git-lfs has none.
    QTemporaryDir bin;
    const QString wrapper = bin.filePath("git");
    QFile script(wrapper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nPATH=/nonexistent exec " + GitCLIExecutor::resolveGitPath().toUtf8() + " \"$@\"\n");
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const RepositoryActor actor(lfs.repo.path(), GitCLIExecutor(wrapper));
    const GitLFSStatus status = actor.loadLFSStatus();
    EXPECT_FALSE(status.isInstalled);
    EXPECT_TRUE(status.trackedPatterns.isEmpty());
    EXPECT_TRUE(status.files.isEmpty());
    EXPECT_THROW(actor.lfsTrack("*.psd"), GitCLIError);
    EXPECT_THROW(actor.lfsPull(), GitCLIError);

    // Here git itself can't be started, and that too must end in a status, not an exception.
    EXPECT_FALSE(RepositoryActor(lfs.repo.path(), GitCLIExecutor("/nonexistent/git")).loadLFSStatus().isInstalled)
        << "a git that cannot start";
}
