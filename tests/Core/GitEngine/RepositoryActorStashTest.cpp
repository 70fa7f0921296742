/*
 * Exercises saving, applying, popping and dropping stashes through RepositoryActor. Each test
 * starts from the fixture's two commits, changes files through TempRepo, lets the actor act, and
 * then reads the stash list, files and index back through TempRepo. Indexes count from the newest
 * stash, so a pop or drop renumbers those behind it.
 */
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

    // Must stay above the actor, whose initialiser reads the repository's path; members are built
    // in the order they are declared.
    TempRepo repo;
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
};

TEST_F(RepositoryActorStashTest, SavesTheWorkingCopyWithOrWithoutUntrackedFiles) {
    repo.writeFile("a.txt", "a edited\n");
    repo.writeFile("new.txt", "untracked\n");
    // The message is trimmed before git gets it, and the false flag leaves untracked files where
    // they are.
    actor.stashSave("  first  \n", false);
    EXPECT_EQ(repo.stashList(), QStringList{"On main: first"});
    EXPECT_EQ(repo.readFile("a.txt"), "a\n");
    EXPECT_TRUE(repo.fileExists("new.txt"));

    // This message is blank once trimmed, so the stash gets git's own "WIP on main" title. The
    // true flag takes new.txt along.
    actor.stashSave(" \n ", true);
    EXPECT_EQ(repo.stashList().size(), 2);
    EXPECT_TRUE(repo.stashList()[0].startsWith("WIP on main: ")) << repo.stashList()[0].toStdString();
    EXPECT_FALSE(repo.fileExists("new.txt"));
    EXPECT_EQ(repo.statusPorcelain(), "");
}

TEST_F(RepositoryActorStashTest, StashesOnlyTheGivenPathsUntrackedOnesAndOddNamesIncluded) {
    repo.writeFile("a.txt", "a edited\n");
    repo.writeFile("b.txt", "b edited\n");
    // A name that begins with a dash would be read as an option if it were not marked as a path.
    repo.writeFile("-odd name.txt", "untracked\n");

    actor.stashSpecificPaths({"a.txt", "-odd name.txt"}, "part");

    EXPECT_EQ(repo.stashList(), QStringList{"On main: part"});
    EXPECT_EQ(repo.readFile("a.txt"), "a\n");
    EXPECT_FALSE(repo.fileExists("-odd name.txt"));
    EXPECT_EQ(repo.readFile("b.txt"), "b edited\n");
}

// What git stores: the index in the stash's second parent, the working tree in the stash itself. A pop brings
// back the working tree's text and keeps a new file in the index (git's own apply, without "--index").
TEST_F(RepositoryActorStashTest, StashesStagedAndUnstagedEditsOfOneFileAndANewFileThatIsOnlyStaged) {
    repo.writeFile("a.txt", "a staged\n");
    repo.writeFile("new.txt", "only staged\n");
    repo.stage({"a.txt", "new.txt"});
    repo.writeFile("a.txt", "a staged\nand not staged\n");

    actor.stashSave("both sides", false);

    EXPECT_EQ(repo.statusPorcelain(), "");
    EXPECT_FALSE(repo.fileExists("new.txt"));
    EXPECT_EQ(repo.git({"show", "stash@{0}^2:a.txt"}), "a staged");
    EXPECT_EQ(repo.git({"show", "stash@{0}:a.txt"}), "a staged\nand not staged");
    EXPECT_EQ(repo.git({"show", "stash@{0}^2:new.txt"}), "only staged");

    actor.stashApply(0, true);

    EXPECT_TRUE(repo.stashList().isEmpty());
    EXPECT_EQ(repo.readFile("a.txt"), "a staged\nand not staged\n");
    EXPECT_EQ(repo.showIndexFile("new.txt"), "only staged");
    EXPECT_EQ(repo.readFile("new.txt"), "only staged\n");
}

TEST_F(RepositoryActorStashTest, AnEmptyListOfPathsRunsNothing) {
    // No git exists at this path, so any run would fail. An empty list must stop early, since git
    // stash push without paths stashes everything.
    const RepositoryActor withoutGit(repo.path(), GitCLIExecutor(repo.filePath("no-git-here")));

    EXPECT_NO_THROW(withoutGit.stashSpecificPaths({}, "nothing"));
}

TEST_F(RepositoryActorStashTest, AppliesPopsAndDropsTheStashOfTheGivenIndex) {
    repo.writeFile("a.txt", "older\n");
    repo.stash("older");
    repo.writeFile("b.txt", "newer\n");
    repo.stash("newer");

    // Index 1 is the older stash. False applies it and keeps it in the list.
    actor.stashApply(1, false);
    EXPECT_EQ(repo.readFile("a.txt"), "older\n");
    EXPECT_EQ(repo.stashList(), (QStringList{"On main: newer", "On main: older"}));

    // The edit to a.txt is still in the working tree, but this stash touches only b.txt, so the
    // two do not collide. True removes the entry, and "older" moves to index 0.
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
    // The same line now differs in the commit and in the stash, so applying has to end in a
    // conflict. Git drops a popped stash only after a clean apply.
    repo.commitFile("a.txt", "committed meanwhile\n", "meanwhile");

    EXPECT_THROW(actor.stashApply(0, true), GitCLIError);

    EXPECT_EQ(repo.stashList(), QStringList{"On main: conflicting"});
    EXPECT_TRUE(repo.readFile("a.txt").contains("<<<<<<<"));
}

}  // namespace
