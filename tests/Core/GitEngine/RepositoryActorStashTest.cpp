#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

namespace {

class RepositoryActorStashTest : public testing::Test {
protected:
    RepositoryActorStashTest() {
        repo.commitFile("a.txt", "a\n", "base");
        repo.commitFile("b.txt", "b\n", "more");
    }

    TempRepo repo;
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
};

TEST_F(RepositoryActorStashTest, SavesTheWorkingCopyWithOrWithoutUntrackedFiles) {
    repo.writeFile("a.txt", "a edited\n");
    repo.writeFile("new.txt", "untracked\n");
    actor.stashSave("  first  \n", false);
    EXPECT_EQ(repo.stashList(), QStringList{"On main: first"});
    EXPECT_EQ(repo.readFile("a.txt"), "a\n");
    EXPECT_TRUE(repo.fileExists("new.txt"));

    actor.stashSave(" \n ", true);
    EXPECT_EQ(repo.stashList().size(), 2);
    EXPECT_TRUE(repo.stashList()[0].startsWith("WIP on main: ")) << repo.stashList()[0].toStdString();
    EXPECT_FALSE(repo.fileExists("new.txt"));
    EXPECT_EQ(repo.statusPorcelain(), "");
}

TEST_F(RepositoryActorStashTest, StashesOnlyTheGivenPathsUntrackedOnesAndOddNamesIncluded) {
    repo.writeFile("a.txt", "a edited\n");
    repo.writeFile("b.txt", "b edited\n");
    repo.writeFile("-odd name.txt", "untracked\n");

    actor.stashSpecificPaths({"a.txt", "-odd name.txt"}, "part");

    EXPECT_EQ(repo.stashList(), QStringList{"On main: part"});
    EXPECT_EQ(repo.readFile("a.txt"), "a\n");
    EXPECT_FALSE(repo.fileExists("-odd name.txt"));
    EXPECT_EQ(repo.readFile("b.txt"), "b edited\n");
}

TEST_F(RepositoryActorStashTest, AnEmptyListOfPathsRunsNothing) {
    const RepositoryActor withoutGit(repo.path(), GitCLIExecutor(repo.filePath("no-git-here")));

    EXPECT_NO_THROW(withoutGit.stashSpecificPaths({}, "nothing"));
}

TEST_F(RepositoryActorStashTest, AppliesPopsAndDropsTheStashOfTheGivenIndex) {
    repo.writeFile("a.txt", "older\n");
    repo.stash("older");
    repo.writeFile("b.txt", "newer\n");
    repo.stash("newer");

    actor.stashApply(1, false);
    EXPECT_EQ(repo.readFile("a.txt"), "older\n");
    EXPECT_EQ(repo.stashList(), (QStringList{"On main: newer", "On main: older"}));

    actor.stashApply(0, true);
    EXPECT_EQ(repo.readFile("b.txt"), "newer\n");
    EXPECT_EQ(repo.stashList(), QStringList{"On main: older"});

    actor.stashDrop(0);
    EXPECT_TRUE(repo.stashList().isEmpty());
    EXPECT_THROW(actor.stashDrop(0), GitCLIError);
}

TEST_F(RepositoryActorStashTest, AnApplyThatConflictsFailsAndKeepsTheStash) {
    repo.writeFile("a.txt", "stashed\n");
    repo.stash("conflicting");
    repo.commitFile("a.txt", "committed meanwhile\n", "meanwhile");

    EXPECT_THROW(actor.stashApply(0, true), GitCLIError);

    EXPECT_EQ(repo.stashList(), QStringList{"On main: conflicting"});
    EXPECT_TRUE(repo.readFile("a.txt").contains("<<<<<<<"));
}

}  // namespace
