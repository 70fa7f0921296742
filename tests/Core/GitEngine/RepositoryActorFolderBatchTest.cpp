/*
 * Checks three quick questions that RepositoryActor answers about a repository: its branch and
 * number of changes, whether a remote has a branch of a given name, and whether a name is
 * acceptable for a new branch. Each test prepares its own temporary repository and asks through an
 * actor that runs the installed git.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

namespace {

RepositoryActor actorOf(const TempRepo& repo) {
    return RepositoryActor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
}

TEST(RepositoryActorFolderBatch, QuickSummaryCountsEachSideAndUntrackedFoldersOnce) {
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "first");
    repo.writeFile("a.txt", "two\n");
    repo.stage({"a.txt"});
    repo.writeFile("a.txt", "three\n");  // staged and changed again: two entries
    repo.writeFile("new/x.txt", "x\n");
    repo.writeFile("new/y.txt", "y\n");  // an untracked folder: one entry

    // a.txt counts twice, once staged and once unstaged, which gives 2 tracked changes; the folder
    // new/ adds one more, so the dirty count is 3.
    const auto summary = actorOf(repo).quickDirtyAndBranchSummary();
    EXPECT_EQ(summary.currentBranch, "main");
    EXPECT_EQ(summary.dirtyCount, 3);
    EXPECT_EQ(summary.trackedChangeCount, 2);

    // Outside a repository the summary falls back to "HEAD" and zero instead of throwing.
    TempRepo notARepository(TempRepo::Kind::empty);
    const auto unknown = actorOf(notARepository).quickDirtyAndBranchSummary();
    EXPECT_EQ(unknown.currentBranch, "HEAD");
    EXPECT_EQ(unknown.dirtyCount, 0);
}

TEST(RepositoryActorFolderBatch, FindsRemoteTrackingBranchesByTheirShortName) {
    TempRepo repo;
    repo.commitAllowEmpty("root");
    repo.git({"remote", "add", "upstream", "https://example.invalid/upstream.git"});
    repo.git({"update-ref", "refs/remotes/upstream/feature/x", "HEAD"});
    // A remote fetching into a folder of its own holds its "y" as team/y; a ref no remote fetches into is
    // no remote's branch.
    repo.git({"remote", "add", "team", "https://example.invalid/team.git"});
    // The fetch rule maps the remote's y to team/mine/y, so the name has to be derived backwards
    // through the rule: "y" is found and "mine/y" is not.
    repo.git({"config", "remote.team.fetch", "+refs/heads/*:refs/remotes/team/mine/*"});
    repo.git({"update-ref", "refs/remotes/team/mine/y", "HEAD"});
    repo.git({"update-ref", "refs/remotes/gone/z", "HEAD"});
    const auto actor = actorOf(repo);
    EXPECT_TRUE(actor.hasRemoteTrackingBranch("feature/x"));
    EXPECT_TRUE(actor.hasRemoteTrackingBranch("y"));
    EXPECT_FALSE(actor.hasRemoteTrackingBranch("mine/y"));
    EXPECT_FALSE(actor.hasRemoteTrackingBranch("z"));
    // The whole branch name has to match, not just the last part of feature/x.
    EXPECT_FALSE(actor.hasRemoteTrackingBranch("x"));
    EXPECT_FALSE(actor.hasRemoteTrackingBranch("main"));
}

TEST(RepositoryActorFolderBatch, BranchNameProblemFollowsGitsRules) {
    TempRepo repo;
    repo.commitAllowEmpty("root");
    repo.createBranch("previous");
    // Switching there and back makes "@{-1}" stand for an existing branch, "previous"; it still
    // has to be refused as a new name.
    repo.checkout("previous");
    repo.checkout("main");
    const auto actor = actorOf(repo);
    for (const char* valid : {"feature/v2-checkout", "docs"}) EXPECT_FALSE(actor.branchNameProblem(valid)) << valid;
    for (const char* refused : {"-f", "a..b", "ends.lock", "@{-1}", "has space"})
        EXPECT_TRUE(actor.branchNameProblem(refused)) << refused;
}

}  // namespace
