/*
 * Runs the worktree calls of RepositoryActor against a real git repository in a temporary folder.
 * The fixture makes two commits and an extra branch; its tests then add, list, remove or prune
 * worktrees in folders under a second temporary directory. Results are mostly read back with git
 * itself or from the file system, so the actor is not judged by its own report alone. The last
 * test opens a plain folder instead.
 */
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RepositoryActorWorktrees : public ::testing::Test {
protected:
    // HEAD ends on `second` while `existing` stays on `first`, so a worktree's HEAD tells which
    // start point was used.
    void SetUp() override {
        first = repo.commitFile("a.txt", "one\n", "one");
        second = repo.commitFile("a.txt", "two\n", "two");
        repo.createBranch("existing", first);
    }

    // A folder beside nothing else, for a new worktree (git creates it).
    QString newFolder(const QString& name) const { return QDir(trees.path()).filePath(name); }
    QString headOf(const QString& folder) const { return repo.git({"-C", folder, "rev-parse", "HEAD"}); }
    QString branchOf(const QString& folder) const { return repo.git({"-C", folder, "branch", "--show-current"}); }

    TempRepo repo;
    QTemporaryDir trees;
    // Built from the path of `repo`, and members are initialised in the order they are declared,
    // so this must stay below it.
    RepositoryActor actor{repo.path(), systemGit()};
    QString first;
    QString second;
};

}  // namespace

TEST_F(RepositoryActorWorktrees, AddsOnANewBranchAtItsStartOrHeadAndOnAnExistingBranch) {
    struct Case { QString folder; QString branch; bool create; std::optional<QString> base; QString expectedHead; };
    // With no base or an empty one the new branch starts at HEAD, which is `second`; the row that
    // passes `first` expects another commit, so a dropped base would show.
    const QList<Case> cases{
        {newFolder("at-first"), "feature/at-first", true, first, first},
        {newFolder("no-base"), "no-base", true, std::nullopt, second},
        {newFolder("empty-base"), "empty-base", true, QString(), second},
        // A detached repository starts the branch at HEAD.
        {newFolder("from-head"), "from-head", true, QStringLiteral("HEAD"), second},
        // An existing branch never takes a start point, even when one is given.
        {newFolder("existing"), "existing", false, second, first},
    };
    // The rows share one repository, so each needs its own folder and branch: by default git will
    // not check out one branch in two worktrees.
    for (const Case& c : cases) {
        actor.addWorktree(c.folder, c.branch, c.create, c.base);
        EXPECT_EQ(headOf(c.folder), c.expectedHead) << c.branch.toStdString();
        EXPECT_EQ(branchOf(c.folder), c.branch) << c.branch.toStdString();
    }
}

TEST_F(RepositoryActorWorktrees, TypedNamesAndPathsNeverBecomeOptions) {
    // A path that looks like an option is a folder of that name, relative to the repository.
    actor.addWorktree("--detach", "dash-path", true, std::nullopt);
    EXPECT_TRUE(QFileInfo(repo.filePath("--detach")).isDir());
    EXPECT_EQ(branchOf(repo.filePath("--detach")), "dash-path");

    // The first name would read as a flag, the second is no valid ref name, and the third is git's
    // shorthand for the branch checked out before.
    for (const QString& refused : {QStringLiteral("-f"), QStringLiteral("has space"), QStringLiteral("@{-1}")}) {
        EXPECT_THROW(actor.addWorktree(newFolder("refused"), refused, true, std::nullopt), GitCLIError)
            << refused.toStdString();
        EXPECT_FALSE(QFileInfo::exists(newFolder("refused"))) << refused.toStdString();
    }
}

TEST_F(RepositoryActorWorktrees, ListsTheMainOneFirstWithLockedAndDetachedOnes) {
    ASSERT_EQ(actor.loadWorktrees().size(), 1);
    EXPECT_TRUE(actor.loadWorktrees().first().isMain);

    // git lists linked worktrees in the order of their folders.
    actor.addWorktree(newFolder("a-locked"), "locked", true, std::nullopt);
    // The lock and the detached worktree are made by git directly, so the listing is checked
    // against state the actor did not create.
    repo.git({"worktree", "lock", newFolder("a-locked")});
    repo.git({"worktree", "add", "--detach", newFolder("b-detached"), first});

    const QList<WorktreeItem> worktrees = actor.loadWorktrees();
    ASSERT_EQ(worktrees.size(), 3);
    EXPECT_TRUE(worktrees[0].isMain);
    EXPECT_EQ(worktrees[0].branch, "main");
    // Canonical paths on both sides, since the temporary folder may be reached through a symbolic
    // link and the two spellings would then differ.
    EXPECT_EQ(QFileInfo(worktrees[0].path).canonicalFilePath(), QFileInfo(repo.path()).canonicalFilePath());
    EXPECT_EQ(worktrees[1].branch, "locked");
    EXPECT_TRUE(worktrees[1].isLocked);
    EXPECT_FALSE(worktrees[1].isMain);
    EXPECT_TRUE(worktrees[2].isDetached);
    EXPECT_EQ(worktrees[2].headSHA, first);

    // Read from inside a linked worktree, the list is the same.
    EXPECT_EQ(RepositoryActor(newFolder("a-locked"), systemGit()).loadWorktrees().size(), 3);
}

TEST_F(RepositoryActorWorktrees, RemovesACleanWorktreeRefusesADirtyOneUnlessForced) {
    actor.addWorktree(newFolder("clean"), "clean", true, std::nullopt);
    actor.addWorktree(newFolder("dirty"), "dirty", true, std::nullopt);
    // a.txt is tracked, so overwriting it counts as a modification; closing the file flushes the
    // text before git looks.
    QFile edit(QDir(newFolder("dirty")).filePath("a.txt"));
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly));
    edit.write("edited\n");
    edit.close();

    actor.removeWorktree(newFolder("clean"), false);
    EXPECT_FALSE(QFileInfo::exists(newFolder("clean")));
    try {
        actor.removeWorktree(newFolder("dirty"), false);
        // FAIL returns from the test rather than throwing, so the catch below cannot swallow it.
        FAIL() << "a worktree with changes is removed only with force";
    } catch (const GitCLIError& error) {
        EXPECT_TRUE(error.errorDescription().contains("modified or untracked files"))
            << error.errorDescription().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(newFolder("dirty")));
    actor.removeWorktree(newFolder("dirty"), true);
    EXPECT_FALSE(QFileInfo::exists(newFolder("dirty")));
    EXPECT_EQ(actor.loadWorktrees().size(), 1);
}

// A commit made on a detached HEAD lives only in that worktree: removing it would leave the commit on no
// branch, and git removes it without a word. Commits a branch or tag holds are never in the way.
TEST_F(RepositoryActorWorktrees, RefusesToRemoveAWorktreeWhoseDetachedHeadHoldsCommitsOfItsOwn) {
    struct Case {
        const char* name;
        bool detached;
        bool commitsInside;
        bool refused;
    };
    // `first` is held by main and `existing`, so only the last row has a commit that no branch
    // reaches.
    const Case cases[] = {
        {"on-branch-with-commit", false, true, false},
        {"detached-at-a-branch-commit", true, false, false},
        {"detached-with-commit", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = newFolder(c.name);
        if (c.detached)
            repo.git({"worktree", "add", "--detach", "--", folder, first});
        else
            actor.addWorktree(folder, c.name, true, std::nullopt);
        QString own;
        if (c.commitsInside) {
            // An empty commit moves HEAD but leaves the files clean, so a refusal can come only
            // from the commit, not from modified files.
            repo.git({"-C", folder, "commit", "--allow-empty", "-m", "made in the worktree"});
            own = headOf(folder);
        }
        bool threw = false;
        try {
            actor.removeWorktree(folder, false);
        } catch (const GitCLIError& error) {
            threw = true;
            EXPECT_TRUE(error.errorDescription().contains("on no branch")) << error.errorDescription().toStdString();
        }
        EXPECT_EQ(threw, c.refused);
        EXPECT_EQ(QFileInfo::exists(folder), c.refused);
        if (c.refused) {
            EXPECT_EQ(headOf(folder), own);
            actor.removeWorktree(folder, true);  // force is the person's word that the commits may go
            EXPECT_FALSE(QFileInfo::exists(folder));
        }
    }
    EXPECT_EQ(actor.loadWorktrees().size(), 1);
}

TEST_F(RepositoryActorWorktrees, PruneForgetsAWorktreeWhoseFolderIsGone) {
    actor.addWorktree(newFolder("gone"), "gone", true, std::nullopt);
    ASSERT_TRUE(QDir(newFolder("gone")).removeRecursively());
    // Deleting the folder by hand leaves git's record of it, so the count is still two until the
    // prune.
    ASSERT_EQ(actor.loadWorktrees().size(), 2);
    actor.pruneWorktrees();
    EXPECT_EQ(actor.loadWorktrees().size(), 1);
    actor.pruneWorktrees();  // nothing stale: still fine
}

// Relies on the temporary folder lying outside any repository, because git also searches parent
// folders.
TEST(RepositoryActorWorktreesListing, AFolderThatIsNoRepositoryListsNothing) {
    QTemporaryDir folder;
    EXPECT_TRUE(RepositoryActor(folder.path(), systemGit()).loadWorktrees().isEmpty());
}
