/*
 * Checks that a name counts as a local branch only when it is one under refs/heads.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

TEST(RepositoryActorBranchLookup, AnswersYesForLocalBranchesOnly) {
    TempRepo repo;
    const QString base = repo.commitFile("a.txt", "a\n", "Base");
    repo.createBranch("feature/one");
    repo.tag("v1");
    repo.git({"update-ref", "refs/remotes/origin/remote-only", base});
    const RepositoryActor actor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));

    for (const QString& branch : {QStringLiteral("main"), QStringLiteral("feature/one")})
        EXPECT_TRUE(actor.hasLocalBranch(branch)) << branch.toStdString();
    // Each of these could pass a looser lookup: a tag, remote-tracking names, a full SHA, HEAD, a
    // name that looks like an option, a path that climbs from refs/heads to the existing tag v1, a
    // name with a space, and the empty name.
    for (const QString& other : {QStringLiteral("v1"), QStringLiteral("remote-only"), QStringLiteral("origin/remote-only"),
                                 base, QStringLiteral("HEAD"), QStringLiteral("-main"), QStringLiteral("../tags/v1"),
                                 QStringLiteral("no such"), QString()})
        EXPECT_FALSE(actor.hasLocalBranch(other)) << other.toStdString();
}
