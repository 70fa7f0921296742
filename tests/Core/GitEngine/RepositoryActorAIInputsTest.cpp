/*
 * Runs RepositoryActor against real temporary repositories to check three texts it takes from git:
 * the working copy diff for a review, the comparison of two branches, and the working copy patch.
 * The tests build a small history, put the files into a known staged or unstaged state, and look
 * for marker lines in the result. Failures are provoked by overwriting the index or by passing bad
 * branch names, and gitFailureOf turns the thrown error into a description to check.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"

#include <optional>

namespace {

// The description of the GitCLIError `read` throws; none when it throws nothing.
template <typename Read>
std::optional<QString> gitFailureOf(Read read) {
    // The result of the call is dropped, since only the failure matters. An exception of an
    // unrelated type is not caught here and fails the test.
    try {
        read();
    } catch (const GitCLIError& error) {
        return error.errorDescription();
    }
    return std::nullopt;
}

} // namespace

TEST(RepositoryActorAIInputs, TheReviewSeesTheStagedDiffElseTheUnstagedOne) {
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "Start");
    const RepositoryActor actor = actorFor(repo);
    EXPECT_EQ(actor.loadWorkingCopyDiffForReview(), QString()) << "a clean working copy";

    repo.writeFile("new.txt", "untracked\n");
    EXPECT_EQ(actor.loadWorkingCopyDiffForReview(), QString()) << "untracked files are not in the diff";

    repo.writeFile("a.txt", "one\nunstaged\n");
    const QString unstaged = actor.loadWorkingCopyDiffForReview();
    EXPECT_TRUE(unstaged.startsWith(QStringLiteral("diff --git a/a.txt b/a.txt"))) << unstaged.toStdString();
    EXPECT_TRUE(unstaged.endsWith(QStringLiteral("+unstaged"))) << "trimmed";

    // a.txt still holds its unstaged line, so both kinds of change exist now and the staged one
    // has to win.
    repo.writeFile("b.txt", "staged\n");
    repo.stage({"b.txt"});
    const QString staged = actor.loadWorkingCopyDiffForReview();
    EXPECT_TRUE(staged.contains(QStringLiteral("+++ b/b.txt")));
    EXPECT_FALSE(staged.contains(QStringLiteral("unstaged"))) << "never both at once";
}

TEST(RepositoryActorAIInputs, AReviewDiffGitCannotProduceIsGitsError) {
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "Start");
    repo.writeFile(".git/index", "not an index");
    const auto failure = gitFailureOf([&] { actorFor(repo).loadWorkingCopyDiffForReview(); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("index"))) << failure->toStdString();
}

TEST(RepositoryActorAIInputs, TheBranchComparisonListsTheHeadsOwnCommits) {
    TempRepo repo;
    repo.commitFile("base.txt", "base\n", "Base");
    // The new branch must not be checked out yet: the next commit belongs to main, so that the
    // branches diverge and the base has a commit the head lacks.
    repo.createBranch("feature/login");
    repo.commitFile("main.txt", "main only\n", "Main moves on");
    repo.checkout("feature/login");
    repo.commitFile("login.txt", "login\n", "Add login");
    repo.commitFile("login.txt", "login\nform\n", "Add the form");
    // Full decoration would put ref names between hash and subject, and forced colour would add
    // escape codes, so the user's settings must not reach the output.
    repo.git({"config", "log.decorate", "full"});
    repo.git({"config", "color.ui", "always"});

    const BranchComparison comparison = actorFor(repo).loadBranchComparison("main", "feature/login");
    ASSERT_EQ(comparison.commits.size(), 2) << "not the base's own commit";
    EXPECT_TRUE(comparison.commits[0].endsWith(QStringLiteral(" Add the form"))) << comparison.commits[0].toStdString();
    EXPECT_TRUE(comparison.commits[1].endsWith(QStringLiteral(" Add login")));
    // The first blank sits right after the abbreviated hash, at index 7 for a hash of seven
    // characters.
    EXPECT_EQ(comparison.commits[0].indexOf(u' '), repo.git({"rev-parse", "--short", "HEAD"}).size());
    EXPECT_TRUE(comparison.diffStat.contains(QStringLiteral("login.txt")));
    // Compared with main's tip instead, main.txt would show up as deleted, because the feature
    // branch never had it.
    EXPECT_FALSE(comparison.diffStat.contains(QStringLiteral("main.txt"))) << "measured from the merge base";
    EXPECT_TRUE(comparison.diffExcerpt.contains(QStringLiteral("+form")));
    EXPECT_FALSE(comparison.diffExcerpt.contains(u'\x1b')) << "no colour codes";
}

TEST(RepositoryActorAIInputs, ABranchGitRejectsOrThatReadsAsAnOptionIsAnError) {
    TempRepo repo;
    repo.commitFile("base.txt", "base\n", "Base");
    const RepositoryActor actor = actorFor(repo);
    const auto misspelt = gitFailureOf([&] { actor.loadBranchComparison("main", "featrue"); });
    ASSERT_TRUE(misspelt);
    EXPECT_TRUE(misspelt->contains(QStringLiteral("featrue"))) << misspelt->toStdString();
    // Git would take either name as an option rather than a revision, so the test puts one in the
    // base position and one in the head position.
    for (const auto& [base, head] : {std::pair{"--output=/tmp/x", "main"}, std::pair{"main", "-p"}}) {
        const auto refused = gitFailureOf([&] { actor.loadBranchComparison(base, head); });
        ASSERT_TRUE(refused) << base << " " << head;
        EXPECT_TRUE(refused->contains(QStringLiteral("begins with"))) << refused->toStdString();
    }
}

TEST(RepositoryActorAIInputs, TheWorkingCopyPatchIsGitsOutputAsItStands) {
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "Start");
    repo.git({"config", "color.diff", "always"});
    repo.writeFile("a.txt", "one\ntwo\n");
    repo.writeFile("s.txt", "staged\n");
    repo.stage({"s.txt"});
    repo.writeFile("u.txt", "untracked\n");
    const RepositoryActor actor = actorFor(repo);

    const QString staged = QString::fromUtf8(actor.createPatchFromWorkingCopy(true));
    EXPECT_TRUE(staged.startsWith(QStringLiteral("diff --git a/s.txt b/s.txt\n")));
    // The last line feed is part of the patch, and git apply rejects a patch whose final line has
    // lost it. The review diff above is trimmed because it is only read.
    EXPECT_TRUE(staged.endsWith(QStringLiteral("+staged\n"))) << "untrimmed";
    EXPECT_FALSE(staged.contains(QStringLiteral("a.txt")));
    const QString unstaged = QString::fromUtf8(actor.createPatchFromWorkingCopy(false));
    EXPECT_TRUE(unstaged.contains(QStringLiteral("+two\n")));
    EXPECT_FALSE(unstaged.contains(QStringLiteral("s.txt")));
    EXPECT_FALSE(unstaged.contains(QStringLiteral("u.txt"))) << "untracked files are not in a diff";
    EXPECT_FALSE(unstaged.contains(u'\x1b')) << "no colour codes";

    repo.writeFile(".git/index", "not an index");
    EXPECT_TRUE(gitFailureOf([&] { actor.createPatchFromWorkingCopy(true); }));
}
