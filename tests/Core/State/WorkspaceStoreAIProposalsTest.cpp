/*
 * Runs the store's AI actions that propose text, a pull request description and a merged conflict
 * block, against a temporary repository and checks the value returned as well as the toast. The
 * fixture puts one commit on a feature branch and refreshes the store, so a description has
 * exactly that commit to tell about. The actions return futures, which the tests wait for inside
 * the callback that watches for toasts.
 */
#include "AISettingsTestSupport.h"

namespace {

class AIProposalsTest : public AIStoreActionTest {
protected:
    void SetUp() override {
        AIStoreActionTest::SetUp();
        repo.commitFile("base.txt", "base\n", "Base");
        repo.createBranch("feature/add-login");
        repo.checkout("feature/add-login");
        repo.commitFile("login.txt", "login\n", "Add login");
        refreshAndWait(*store);
    }

    std::optional<GeneratedPRDescription> describe(const QString& base, const QString& head) {
        return awaitFuture(store->generatePRDescriptionWithAI(base, head));
    }
};

} // namespace

TEST_F(AIProposalsTest, APullRequestDescriptionComesFromTheHeadsCommits) {
    std::optional<GeneratedPRDescription> description;
    const ToastMessage toast = toastAfter([&] { description = describe("main", "feature/add-login"); });
    expectSuccess(toast, QStringLiteral("Generated PR summary from commits"), QStringLiteral("sparkles"));
    ASSERT_TRUE(description);
    EXPECT_EQ(description->title, "Add login");
    EXPECT_FALSE(description->usedLLM);
    // Adding login.txt with its single line "login" gives the stat line "login.txt | 1 +".
    EXPECT_TRUE(description->body.contains(QStringLiteral("## Changed Files\n```\nlogin.txt | 1 +")))
        << description->body.toStdString();
}

TEST_F(AIProposalsTest, ABranchGitRejectsIsAnErrorToastAndNoDescription) {
    // The first pair misspells the head, so git finds no such ref; the second has a base that
    // starts with a dash, like an option.
    for (const auto& [base, head] : {std::pair{"main", "feature/add-lgoin"}, std::pair{"-main", "feature/add-login"}}) {
        SCOPED_TRACE(head);
        // Starts out holding a value, so the check below passes only if the call really returned
        // none.
        std::optional<GeneratedPRDescription> description = GeneratedPRDescription{};
        const ToastMessage toast = toastAfter([&] { description = describe(base, head); });
        expectFailure(toast);
        EXPECT_FALSE(description);
    }
}

TEST_F(AIProposalsTest, WithoutARepositoryThereIsNoDescriptionAndNoToast) {
    store->setActiveRepositoryID(std::nullopt);
    EXPECT_TRUE(showsNoToast([&] { EXPECT_FALSE(describe("main", "feature/add-login")); }));
}

TEST_F(AIProposalsTest, AConflictBlockIsMergedOfflineWithoutAModel) {
    ConflictBlock block;
    block.oursLabel = "HEAD";
    block.theirsLabel = "topic";
    block.oursContent = "a\nb";
    block.baseContent = "x";
    block.theirsContent = "b\nc";
    const AIConflictResolutionResult result =
        awaitFuture(store->resolveConflictBlockWithAI(QStringLiteral("f.c"), block));
    // The line "b" ends ours and begins theirs, so the merge keeps it once: a, b, c.
    EXPECT_EQ(result, AICommitMessageService::resolveConflictLocally(block.baseContent, "a\nb", "b\nc"));
    EXPECT_EQ(result.mergedCode, "a\nb\nc");
}
