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
    EXPECT_EQ(actor.checkoutPullRequestHead(3, "feature", featureTip).value, QStringLiteral("feature"));
    EXPECT_EQ(clone.currentBranch(), QStringLiteral("feature"));
    EXPECT_EQ(clone.head(), featureTip);
}

TEST_F(PullRequestCheckout, NeverMovesALocalBranchThatFollowsAnotherRemotesBranchOfThatName) {
    // A contributor's remote holds the head on its "main"; the person's own main follows origin's.
    TempRepo contributor{TempRepo::Kind::bare};
    author.git({"push", contributor.path(), "main:main"});
    clone.addRemote("contributor", contributor.path());
    clone.git({"fetch", "contributor"});
    const QString ownMain = clone.head();

    EXPECT_EQ(actor.checkoutPullRequestHead(9, "main", forkTip).value, QStringLiteral("pr/9"));
    EXPECT_EQ(clone.git({"rev-parse", "refs/heads/main"}), ownMain);
    EXPECT_EQ(clone.currentBranch(), QStringLiteral("pr/9"));
    EXPECT_EQ(clone.head(), forkTip);
}

TEST_F(PullRequestCheckout, FetchesAForksHeadIntoABranchOfItsOwn) {
    // "main" exists on origin, but not at the pull request's head: the fork's main is another branch.
    EXPECT_EQ(actor.checkoutPullRequestHead(7, "main", forkTip).value, QStringLiteral("pr/7"));
    EXPECT_EQ(clone.currentBranch(), QStringLiteral("pr/7"));
    EXPECT_EQ(clone.head(), forkTip);
}

// The two ways a pull request's head reaches a local branch: by its own name, and as a fork's "pr/<number>".
struct HeadBranchCase {
    const char* label;
    qint64 number;
    const char* headRef;
    const char* localBranch;
    bool isFork;
};
const HeadBranchCase headBranchCases[] = {
    {"by name", 3, "feature", "feature", false},
    {"a fork's", 7, "main", "pr/7", true},
};

// A local branch of the head's own name follows the remote branch, as one checked out from it does.
void followHeadBranch(const TempRepo& clone, const HeadBranchCase& c) {
    if (!c.isFork) clone.git({"branch", "--set-upstream-to=origin/" + QString(c.headRef), c.localBranch});
}

TEST_F(PullRequestCheckout, FastForwardsALocalBranchThatIsBehindTheHead) {
    for (const HeadBranchCase& c : headBranchCases) {
        for (const bool checkedOut : {false, true}) {
            const QString label = QStringLiteral("%1, checked out: %2").arg(c.label).arg(checkedOut);
            const QString head = c.isFork ? forkTip : featureTip;
            clone.createBranch(c.localBranch, "origin/main");  // the commit the head was built on
            followHeadBranch(clone, c);
            if (checkedOut) clone.checkout(c.localBranch);

            EXPECT_EQ(actor.checkoutPullRequestHead(c.number, c.headRef, head).value, QString(c.localBranch)) << qPrintable(label);
            EXPECT_EQ(clone.currentBranch(), QString(c.localBranch)) << qPrintable(label);
            EXPECT_EQ(clone.head(), head) << qPrintable(label);

            clone.checkout("main");
            clone.git({"branch", "-D", c.localBranch});
        }
    }
}

TEST_F(PullRequestCheckout, LeavesALocalBranchWithCommitsOfItsOwnAndTheCheckoutAsTheyWere) {
    for (const HeadBranchCase& c : headBranchCases) {
        // Diverged from the head, and ahead of it; checked out or not.
        for (const bool onTheHead : {false, true}) {
            for (const bool checkedOut : {false, true}) {
                const QString label =
                    QStringLiteral("%1, ahead: %2, checked out: %3").arg(c.label).arg(onTheHead).arg(checkedOut);
                const QString head = c.isFork ? forkTip : featureTip;
                clone.createBranch(c.localBranch, onTheHead ? head : QStringLiteral("origin/main"));
                followHeadBranch(clone, c);
                clone.checkout(c.localBranch);
                const QString own = clone.commitFile("mine.txt", "mine\n", "Local work");
                if (!checkedOut) clone.checkout("main");
                const QString branchBefore = clone.currentBranch();
                const QString headBefore = clone.head();

                EXPECT_THROW(actor.checkoutPullRequestHead(c.number, c.headRef, head), GitCLIError) << qPrintable(label);
                EXPECT_EQ(clone.git({"rev-parse", QStringLiteral("refs/heads/") + c.localBranch}), own) << qPrintable(label);
                EXPECT_EQ(clone.currentBranch(), branchBefore) << qPrintable(label);
                EXPECT_EQ(clone.head(), headBefore) << qPrintable(label);
                EXPECT_EQ(clone.statusPorcelain(), QString()) << qPrintable(label);

                clone.checkout("main");
                clone.git({"branch", "-D", c.localBranch});
            }
        }
    }
}

TEST_F(PullRequestCheckout, RefusesHeadNamesThatAreNoBranchNames) {
    for (const char* name : {"--orphan=x", "a..b", "with space", "HEAD"}) {
        EXPECT_THROW(actor.checkoutPullRequestHead(3, name, featureTip), GitCLIError) << name;
        EXPECT_EQ(clone.currentBranch(), QStringLiteral("main")) << name;
    }
}

}  // namespace
