/*
 * Checks that the commit hash found for a stash index is the one git names at that moment, and
 * that the snapshot's stash list carries the same hashes.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

namespace {

TEST(RepositoryActorStashIdentity, NamesTheStashCommitEachIndexNamesNowAndMatchesTheListing) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "base");
    const RepositoryActor actor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    EXPECT_EQ(actor.stashCommitSHA(0), std::nullopt) << "no stash yet";

    repo.writeFile("a.txt", "older\n");
    repo.stash("older");
    repo.writeFile("a.txt", "newer\n");
    repo.stash("newer");
    const QString newer = repo.git({"rev-parse", "stash@{0}"});
    const QString older = repo.git({"rev-parse", "stash@{1}"});

    EXPECT_EQ(actor.stashCommitSHA(0), newer);
    EXPECT_EQ(actor.stashCommitSHA(1), older);
    // Two stashes have the indexes 0 and 1. An index past the end or below zero gives no value and
    // does not throw.
    EXPECT_EQ(actor.stashCommitSHA(2), std::nullopt);
    EXPECT_EQ(actor.stashCommitSHA(-1), std::nullopt);

    // The listing a person chooses from carries the same hashes, so a choice can be checked against git.
    const QList<StashEntry> listed = actor.loadFullSnapshot(10).stashes;
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].sha, newer);
    EXPECT_EQ(listed[1].sha, older);

    // Dropping entry 0 moves the older stash from index 1 to 0, so an index alone does not
    // identify a stash over time.
    repo.git({"stash", "drop", "--quiet", "stash@{0}"});
    EXPECT_EQ(actor.stashCommitSHA(0), older) << "the index now names the other stash";
}

}  // namespace
