#include <gtest/gtest.h>

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

namespace {

// A clone of a bare origin that holds "feature" and, as GitHub keeps them, the head of a fork's pull
// request under refs/pull/7/head.
class PullRequestCheckout : public testing::Test {
protected:
    void SetUp() override {
        author.commitFile("a.txt", "a\n", "First");
        author.addRemote("origin", origin.path());
        author.git({"push", "origin", "main"});
        author.createBranch("feature");
        author.checkout("feature");
        featureTip = author.commitFile("b.txt", "b\n", "Feature");
        author.git({"push", "origin", "feature"});
        author.checkout("main");
        forkTip = author.commitFile("c.txt", "c\n", "From a fork");
        author.git({"push", "origin", "HEAD:refs/pull/7/head"});

        clone.addRemote("origin", origin.path());
        clone.git({"fetch", "origin"});
        clone.git({"checkout", "-B", "main", "origin/main"});
    }

    TempRepo origin{TempRepo::Kind::bare};
    TempRepo author;
    TempRepo clone;
    RepositoryActor actor{clone.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
    QString featureTip;
    QString forkTip;
};

TEST_F(PullRequestCheckout, ChecksOutTheHeadBranchByNameWhenTheRemoteHoldsTheHeadCommit) {
    EXPECT_EQ(actor.checkoutPullRequestHead(3, "feature", featureTip), QStringLiteral("feature"));
    EXPECT_EQ(clone.currentBranch(), QStringLiteral("feature"));
    EXPECT_EQ(clone.head(), featureTip);
}

TEST_F(PullRequestCheckout, FetchesAForksHeadIntoABranchOfItsOwn) {
    // "main" exists on origin, but not at the pull request's head: the fork's main is another branch.
    EXPECT_EQ(actor.checkoutPullRequestHead(7, "main", forkTip), QStringLiteral("pr/7"));
    EXPECT_EQ(clone.currentBranch(), QStringLiteral("pr/7"));
    EXPECT_EQ(clone.head(), forkTip);
}

TEST_F(PullRequestCheckout, RefusesHeadNamesThatAreNoBranchNames) {
    for (const char* name : {"--orphan=x", "a..b", "with space", "HEAD"}) {
        EXPECT_THROW(actor.checkoutPullRequestHead(3, name, featureTip), GitCLIError) << name;
        EXPECT_EQ(clone.currentBranch(), QStringLiteral("main")) << name;
    }
}

}  // namespace
