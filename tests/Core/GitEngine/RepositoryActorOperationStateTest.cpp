#include "Core/GitEngine/RepositoryActor.h"

#include "support/ConflictingBranches.h"
#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

TEST(RepositoryActorOperationState, ReportsEachOperationThatStopsOnAConflict) {
    struct Case { QStringList command; RepositoryOperationState state; };
    for (const Case& c : {Case{{"merge", "other"}, RepositoryOperationState::merging},
                          Case{{"rebase", "other"}, RepositoryOperationState::rebasing},
                          Case{{"rebase", "--apply", "other"}, RepositoryOperationState::rebasing},
                          Case{{"cherry-pick", "other"}, RepositoryOperationState::cherryPicking},
                          Case{{"revert", "--no-edit", "other"}, RepositoryOperationState::reverting}}) {
        TempRepo repo;
        makeConflictingBranches(repo);
        const RepositoryActor actor(repo.path(), systemGit());
        EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::normal);
        ASSERT_NE(repo.runGit(c.command).exitCode, 0) << c.command.join(' ').toStdString();
        EXPECT_EQ(actor.detectOperationState(), c.state) << c.command.join(' ').toStdString();
    }
}

TEST(RepositoryActorOperationState, TheFirstMarkerInOrderWins) {
    struct Case { QStringList markers; RepositoryOperationState state; };
    for (const Case& c : {Case{{"MERGE_HEAD", "rebase-merge"}, RepositoryOperationState::rebasing},
                          Case{{"REVERT_HEAD", "CHERRY_PICK_HEAD"}, RepositoryOperationState::cherryPicking},
                          Case{{"REVERT_HEAD", "MERGE_HEAD"}, RepositoryOperationState::merging},
                          Case{{"rebase-apply/"}, RepositoryOperationState::rebasing}}) {
        TempRepo repo;
        for (const QString& marker : c.markers) {
            if (marker.endsWith('/'))  // an empty folder
                ASSERT_TRUE(QDir(repo.filePath(".git")).mkdir(marker.chopped(1)));
            else
                repo.writeFile(".git/" + marker, "0000000000000000000000000000000000000000\n");
        }
        EXPECT_EQ(RepositoryActor(repo.path(), systemGit()).detectOperationState(), c.state)
            << c.markers.join(' ').toStdString();
    }
}

TEST(RepositoryActorOperationState, FollowsAGitdirFileOnlyWhenItIsExactlyOne) {
    TempRepo folder(TempRepo::Kind::empty);
    const QString ownDotGit = folder.filePath(".git");
    struct Case { QByteArray content; QString gitDirectory; };
    for (const Case& c : {Case{"gitdir: /abs/repo/.git/worktrees/feature\n", "/abs/repo/.git/worktrees/feature"},
                          Case{"gitdir:/abs/x", "/abs/x"},
                          Case{"gitdir: \t/abs/./y/../x \r\n", "/abs/x"},
                          Case{" gitdir: /abs/x\n", ownDotGit},
                          Case{"GITDIR: /abs/x\n", ownDotGit},
                          Case{"gitdir: /abs/\xff\n", ownDotGit},
                          Case{"", ownDotGit}}) {
        folder.writeFile(".git", c.content);
        EXPECT_EQ(RepositoryActor(folder.path(), systemGit()).resolveGitDirURL(), c.gitDirectory)
            << c.content.toStdString();
    }
}

TEST(RepositoryActorOperationState, ResolvesARelativeGitdirInsideTheRepositoryFolder) {
    TempRepo parent(TempRepo::Kind::empty);
    parent.writeFile("lib/.git", "gitdir: ../.git/modules/lib\n");
    parent.writeFile(".git/modules/lib/MERGE_HEAD", "0000000000000000000000000000000000000000\n");
    const RepositoryActor actor(parent.filePath("lib"), systemGit());
    EXPECT_EQ(actor.resolveGitDirURL(), parent.filePath(".git/modules/lib"));
    EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::merging);
}

TEST(RepositoryActorOperationState, WithoutAGitdirFileTheFolderOwnDotGitStands) {
    TempRepo folder(TempRepo::Kind::empty);
    const RepositoryActor actor(folder.path(), systemGit());
    EXPECT_EQ(actor.resolveGitDirURL(), folder.filePath(".git"));  // nothing there at all
    EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::normal);
    // A FIFO is never opened: reading it would wait for a writer for ever.
    ASSERT_EQ(mkfifo(folder.filePath(".git").toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(actor.resolveGitDirURL(), folder.filePath(".git"));
}

TEST(RepositoryActorOperationState, ALinkedWorktreeHasItsOwnState) {
    TempRepo repo;
    makeConflictingBranches(repo);
    TempRepo worktreeParent(TempRepo::Kind::empty);
    const QString worktree = worktreeParent.filePath("linked");
    repo.git({"worktree", "add", "--quiet", "-b", "linked-branch", worktree, "main"});
    const RepositoryActor linked(worktree, systemGit());
    EXPECT_EQ(QFileInfo(linked.resolveGitDirURL()).canonicalFilePath(),
              QFileInfo(repo.filePath(".git/worktrees/linked")).canonicalFilePath());

    ASSERT_NE(repo.runGit({"-C", worktree, "merge", "other"}).exitCode, 0);
    EXPECT_EQ(linked.detectOperationState(), RepositoryOperationState::merging);
    EXPECT_EQ(RepositoryActor(repo.path(), systemGit()).detectOperationState(), RepositoryOperationState::normal);
}
