/*
 * Runs RepositoryActor on throwaway repositories and checks how it finds a top level, clones,
 * initialises and loads a snapshot. Each test builds its state through TempRepo, calls the actor
 * with a git executor, and compares the answer with what the setup wrote or with what git itself
 * reports. Two tests put a shell script in place of git, which lets them make chosen runs fail or
 * log the order of the runs. The snapshot tests hold the load to one rule: a failing status fails
 * the whole load, while another read that fails leaves its own part empty.
 */
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/GitEngine/FileSystemError.h"

#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"
#include "support/FileTimes.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Symbolic links are resolved so that a temporary folder reached through a link equals the path
// git prints for it. Qt gives an empty string for a path that does not exist, so compare existing
// folders only.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// A path can be listed twice, once staged and once not, so the side is part of the key. The
// pointer leads into the list passed in and is good only while that list lives unchanged; nullptr
// means no such entry.
const FileChange* findFile(const QList<FileChange>& files, const QString& path, bool staged) {
    const auto found = std::find_if(files.cbegin(), files.cend(), [&](const FileChange& file) {
        return file.path == path && file.isStaged == staged;
    });
    return found == files.cend() ? nullptr : &*found;
}

}  // namespace

TEST(RepositoryActorValidate, ReturnsTheTopLevelOfAnyFolderInsideTheWorkingTree) {
    TempRepo repo;
    repo.commitFile("src/deep/file.txt", "x\n", "first");
    for (const QString& folder : {repo.path(), repo.filePath("src"), repo.filePath("src/deep")})
        EXPECT_EQ(canonical(RepositoryActor::validateRepository(folder, systemGit())), canonical(repo.path()))
            << folder.toStdString();
}

// White space at either end belongs to the name. Git ends the paths it prints with a newline, and
// trimming more than that would turn "repo " into "repo", a folder that does not exist here.
TEST(RepositoryActorValidate, KeepsWhiteSpaceAtTheEndOfTheFolderName) {
    TempRepo parent(TempRepo::Kind::empty);
    for (const QString& name : {QStringLiteral("repo "), QStringLiteral("repo\t"), QStringLiteral(" repo  ")}) {
        parent.git({"init", "--quiet", name});
        const QString folder = parent.filePath(name);
        // Only the expected side is made canonical, so the path returned must already be free of
        // symbolic links.
        EXPECT_EQ(RepositoryActor::validateRepository(folder, systemGit()), canonical(folder))
            << "[" << name.toStdString() << "]";
    }
}

TEST(RepositoryActorValidate, RefusesFoldersWithoutAWorkingTreeNamingTheGivenFolder) {
    TempRepo plainFolder(TempRepo::Kind::empty);
    TempRepo bare(TempRepo::Kind::bare);
    TempRepo repo;
    // Three ways to have no working tree: no repository at all, a bare one, and the inside of a
    // git directory whose parent does have one.
    for (const QString& folder : {plainFolder.path(), bare.path(), repo.filePath(".git")}) {
        try {
            RepositoryActor::validateRepository(folder, systemGit());
            // Reached only when nothing was thrown. ADD_FAILURE notes it and lets the loop go on
            // to the next folder.
            ADD_FAILURE() << "accepted " << folder.toStdString();
        } catch (const GitCLIError& error) {
            EXPECT_EQ(error.kind(), GitCLIError::Kind::notAGitRepository) << folder.toStdString();
            EXPECT_EQ(error.errorDescription(), "Not a Git repository: " + folder);
        }
    }
}

TEST(RepositoryActorClone, ClonesIntoTheDestinationAndReadsAnAddressNeverAsAnOption) {
    TempRepo remote(TempRepo::Kind::bare);
    TempRepo source;
    source.commitFile("readme.md", "hello\n", "initial");
    source.addRemote("origin", remote.path());
    // The clone is taken from the bare repository, which has no commit until this push.
    source.git({"push", "--quiet", "origin", "main"});

    TempRepo parent(TempRepo::Kind::empty);
    const QString destination = parent.filePath("my clone");
    RepositoryActor::clone(remote.path(), destination, systemGit());
    QFile cloned(destination + "/readme.md");
    ASSERT_TRUE(cloned.open(QIODevice::ReadOnly));
    EXPECT_EQ(cloned.readAll(), "hello\n");

    // An address that looks like an option is an address git cannot find.
    try {
        // "--no-checkout" is a real option of git clone. Read as one, it would leave the
        // destination as the only address, and git would complain about that path instead of the
        // quoted text expected below.
        RepositoryActor::clone("--no-checkout", parent.filePath("second"), systemGit());
        ADD_FAILURE() << "an option-like address was accepted";
    } catch (const GitCLIError& error) {
        EXPECT_EQ(error.kind(), GitCLIError::Kind::nonZeroExit);
        EXPECT_TRUE(error.errorDescription().contains("'--no-checkout' does not exist")) << error.what();
    }
    EXPECT_FALSE(QFileInfo::exists(parent.filePath("second")));
}

TEST(RepositoryActorInit, CreatesMissingFoldersAndAMainBranch) {
    TempRepo parent(TempRepo::Kind::empty);
    const QString folder = parent.filePath("new/nested repo");
    RepositoryActor::initRepository(folder, systemGit());
    EXPECT_TRUE(QFileInfo(folder + "/.git").isDir());
    // An existing folder is no error.
    TempRepo existing(TempRepo::Kind::empty);
    RepositoryActor::initRepository(existing.path(), systemGit());
    // HEAD names its branch even before the first commit, so symbolic-ref can answer although
    // refs/heads/main does not exist yet.
    EXPECT_EQ(existing.git({"symbolic-ref", "HEAD"}), "refs/heads/main");
}

TEST(RepositoryActorInit, AFolderThatCannotBeMadeFailsBeforeGitRuns) {
    TempRepo parent(TempRepo::Kind::empty);
    // A plain file stands where a parent folder is needed, so the path cannot be created. The
    // error type tells which step failed: FileSystemError for the folder, GitCLIError for a git
    // run.
    parent.writeFile("occupied", "a file, not a folder\n");
    EXPECT_THROW(RepositoryActor::initRepository(parent.filePath("occupied/repo"), systemGit()), FileSystemError);
    EXPECT_FALSE(QFileInfo::exists(parent.filePath(".git")));
}

TEST(RepositoryActorSnapshot, GathersEveryPartOfARepository) {
    TempRepo remote(TempRepo::Kind::bare);
    TempRepo repo;
    repo.commitFile("counts.txt", "1\n2\n3\n", "first");
    repo.commitFile("dir with space/naïve café.txt", "a\n", "second");
    repo.addRemote("origin", remote.path());
    // "-u" records origin/main as the upstream of main; without it git has nothing to count ahead
    // and behind against.
    repo.git({"push", "--quiet", "-u", "origin", "main"});
    repo.tag("v1.0", "release one");
    repo.createBranch("feature");
    repo.commitFile("counts.txt", "1\n2\n3\n4\n", "third");  // one ahead of origin/main
    // The stash is made before the edits below, since stashing later would sweep them out of the
    // working copy.
    repo.writeFile("stashed.txt", "kept aside\n");
    repo.stash("aside");

    // Staged: one line changed; then unstaged on top: two lines added and one removed.
    repo.writeFile("counts.txt", "1\n2\nthree\n4\n");
    repo.stage({"counts.txt"});
    repo.writeFile("counts.txt", "2\nthree\n4\n5\n6\n");
    repo.writeFile("dir with space/naïve café.txt", "a\nb\n");
    repo.stage({"dir with space/naïve café.txt"});
    repo.writeFile("ünï cödé new.txt", "untracked\nlines\n");

    const RepositoryActor actor(repo.path(), systemGit());
    const RepositorySnapshot snapshot = actor.loadFullSnapshot(250);

    EXPECT_EQ(snapshot.currentBranch, "main");
    EXPECT_EQ(snapshot.remoteURL, remote.path());
    EXPECT_EQ(snapshot.aheadCount, 1);
    EXPECT_EQ(snapshot.behindCount, 0);

    struct Expected { QString path; bool staged; int additions; int deletions; };
    // counts.txt is expected twice, once for each side. The untracked file has two lines but
    // counts as 0 and 0, because git diff does not cover files it does not track.
    const QList<Expected> expectedFiles{{"counts.txt", true, 1, 1},
                                        {"counts.txt", false, 2, 1},
                                        {"dir with space/naïve café.txt", true, 1, 0},
                                        {"ünï cödé new.txt", false, 0, 0}};
    // The loop below looks up expected entries only; the size check is what catches an entry too
    // many.
    EXPECT_EQ(snapshot.workingCopyFiles.size(), expectedFiles.size());
    for (const Expected& expected : expectedFiles) {
        const FileChange* file = findFile(snapshot.workingCopyFiles, expected.path, expected.staged);
        ASSERT_NE(file, nullptr) << expected.path.toStdString() << " staged " << expected.staged;
        EXPECT_EQ(file->additions, expected.additions) << expected.path.toStdString() << " staged " << expected.staged;
        EXPECT_EQ(file->deletions, expected.deletions) << expected.path.toStdString() << " staged " << expected.staged;
    }
    // The loop has asserted that this entry exists, so the pointer can be followed without another
    // check.
    EXPECT_EQ(findFile(snapshot.workingCopyFiles, "ünï cödé new.txt", false)->status, FileStatus::untracked);

    QStringList branchNames;
    for (const Branch& branch : snapshot.branches) branchNames.append((branch.isRemote ? "remote " : "") + branch.name);
    // Order counts here: local branches come before remote ones, and the remote branch carries its
    // name without the remote's, "main" and not "origin/main".
    EXPECT_EQ(branchNames, (QStringList{"feature", "main", "remote main"}));
    ASSERT_EQ(snapshot.tags.size(), 1);
    EXPECT_EQ(snapshot.tags[0].name, "v1.0");
    ASSERT_EQ(snapshot.stashes.size(), 1);
    EXPECT_EQ(snapshot.stashes[0].branchName, "main");
    EXPECT_TRUE(snapshot.submodules.isEmpty());
    // The stash's own commits stay out of the history.
    EXPECT_EQ(subjects(snapshot.commits), (QStringList{"third", "second", "first"}));
    EXPECT_EQ(snapshot.commits[0].sha, repo.head());
    EXPECT_EQ(snapshot.operationState, RepositoryOperationState::normal);
    EXPECT_EQ(snapshot.bisectState, BisectState::inactive());
}

TEST(RepositoryActorSnapshot, ARepositoryWithoutCommitsStillLoads) {
    TempRepo repo;
    repo.writeFile("first.txt", "x\n");
    // On a branch without commits git log exits with an error, and the load must survive that. The
    // branch name is known all the same, while the branch list stays empty because no ref has been
    // written.
    const RepositorySnapshot snapshot = RepositoryActor(repo.path(), systemGit()).loadFullSnapshot(250);
    EXPECT_EQ(snapshot.currentBranch, "main");
    EXPECT_TRUE(snapshot.commits.isEmpty());
    EXPECT_TRUE(snapshot.branches.isEmpty());
    EXPECT_TRUE(snapshot.remoteURL.isEmpty());
    ASSERT_EQ(snapshot.workingCopyFiles.size(), 1);
    EXPECT_EQ(snapshot.workingCopyFiles[0].status, FileStatus::untracked);
}

TEST(RepositoryActorSnapshot, TheCommitLimitBoundsTheHistoryAndItsGraph) {
    TempRepo repo;
    for (int number = 1; number <= 12; ++number) repo.commitAllowEmpty(QString("commit %1").arg(number));
    // Twelve commits and a limit of 10, newest first, give commit 12 down to commit 3; commits 2
    // and 1 are cut off.
    const RepositorySnapshot snapshot = RepositoryActor(repo.path(), systemGit()).loadFullSnapshot(10);
    ASSERT_EQ(snapshot.commits.size(), 10);
    EXPECT_EQ(snapshot.commits.first().subject, "commit 12");
    EXPECT_EQ(snapshot.commits.last().subject, "commit 3");
    // The last row's parent is not among the ten: its line stays open below it.
    EXPECT_FALSE(snapshot.commits.last().graph.edges().bottom.isEmpty());
}

TEST(RepositoryActorSnapshot, ADetachedHeadIsNamedSo) {
    TempRepo repo;
    const QString first = repo.commitAllowEmpty("first");
    repo.commitAllowEmpty("second");
    repo.git({"checkout", "--quiet", "--detach", first});
    const RepositorySnapshot snapshot = RepositoryActor(repo.path(), systemGit()).loadFullSnapshot(250);
    EXPECT_EQ(snapshot.currentBranch, "Detached HEAD");
    // HEAD stands on "first", yet "second" is listed too, so the history has to start from the
    // branches as well as from HEAD.
    EXPECT_EQ(subjects(snapshot.commits), (QStringList{"second", "first"}));
    ASSERT_EQ(snapshot.branches.size(), 1);
    // The one branch is main. It must not be marked current, as HEAD names a commit and no branch.
    EXPECT_FALSE(snapshot.branches[0].isCurrent);
}

TEST(RepositoryActorSnapshot, AMergeInProgressAndABisectSessionAreBothReported) {
    TempRepo repo;
    repo.commitFile("shared.txt", "base\n", "base");
    repo.createBranch("other");
    repo.commitFile("shared.txt", "ours\n", "ours");
    repo.checkout("other");
    repo.commitFile("shared.txt", "theirs\n", "theirs");
    repo.checkout("main");
    repo.git({"bisect", "start"});
    // Both branches changed the same line of shared.txt, so the merge stops on a conflict. The
    // exit code is read through runGit because the failure is wanted.
    EXPECT_NE(repo.runGit({"merge", "other"}).exitCode, 0);

    const RepositorySnapshot snapshot = RepositoryActor(repo.path(), systemGit()).loadFullSnapshot(250);
    EXPECT_EQ(snapshot.operationState, RepositoryOperationState::merging);
    EXPECT_TRUE(snapshot.bisectState.isActive);
    // No good or bad commit has been named yet, so bisect has not moved HEAD: its current commit
    // is still the tip of main, "ours".
    EXPECT_EQ(snapshot.bisectState.currentSHA, repo.head());
    EXPECT_EQ(snapshot.bisectState.currentSubject, "ours");
    EXPECT_TRUE(snapshot.bisectState.lastMessage.isEmpty());
    // A conflicted path gives one entry, not a staged and an unstaged one.
    ASSERT_EQ(snapshot.workingCopyFiles.size(), 1);
    EXPECT_EQ(snapshot.workingCopyFiles[0].status, FileStatus::conflicted);
}

TEST(RepositoryActorSnapshot, FailsWithTheStatusErrorWhenTheFolderIsNoRepository) {
    TempRepo notARepository(TempRepo::Kind::empty);
    QString deletedFolder;
    {
        // The folder goes away with this inner scope, and only its path is kept for the first
        // case.
        TempRepo deleted;
        deletedFolder = deleted.path();
    }
    struct Case { QString folder; GitCLIError::Kind kind; QString description; };
    // An empty description marks the case whose text is git's own and is not pinned down here. The
    // failing command is checked instead, which shows that the status error is the one that comes
    // out.
    for (const Case& c : {Case{deletedFolder, GitCLIError::Kind::invalidArgument,
                               "The folder is missing: nothing is at " + deletedFolder + "."},
                          Case{notARepository.path(), GitCLIError::Kind::nonZeroExit, {}}}) {
        try {
            RepositoryActor(c.folder, systemGit()).loadFullSnapshot(250);
            ADD_FAILURE() << "loaded " << c.folder.toStdString();
        } catch (const GitCLIError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.folder.toStdString();
            if (c.description.isEmpty())
                EXPECT_TRUE(error.command().startsWith("git status")) << error.what();
            else
                EXPECT_EQ(error.errorDescription(), c.description);
        }
    }
}

TEST(RepositoryActorSnapshot, EveryReadButTheStatusDegradesToAnEmptyPart) {
    TempRepo repo;
    repo.commitFile("file.txt", "one\n", "first");
    // The tag, the remote and the edit give the snapshot something to lose; without them the empty
    // parts below would prove nothing.
    repo.tag("v1");
    repo.addRemote("origin", "https://example.invalid/repo.git");
    repo.writeFile("file.txt", "one\ntwo\n");
    // A git whose every run but the status fails as a damaged repository would.
    TempRepo tools(TempRepo::Kind::empty);
    const QString failingGit = tools.filePath("git");
    // A run whose first argument is "status" is handed to the real git; any other prints an error
    // and exits with 128, git's code for a fatal error. The script relies on the subcommand
    // standing first, so a global option placed before it would make the status fail too.
    tools.writeFile("git", "#!/bin/sh\ncase \"$1\" in status) exec " + GitCLIExecutor::resolveGitPath().toUtf8() +
                               " \"$@\";; esac\necho 'fatal: bad object' >&2\nexit 128\n");
    ASSERT_TRUE(QFile::setPermissions(failingGit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const RepositorySnapshot snapshot = RepositoryActor(repo.path(), GitCLIExecutor(failingGit)).loadFullSnapshot(250);
    EXPECT_EQ(snapshot.currentBranch, "main");
    ASSERT_EQ(snapshot.workingCopyFiles.size(), 1);
    // The edit added one line, but the count stays 0: the file is known from the status, its line
    // counts from a diff, which fails here.
    EXPECT_EQ(snapshot.workingCopyFiles[0].additions, 0);
    EXPECT_TRUE(snapshot.branches.isEmpty());
    EXPECT_TRUE(snapshot.tags.isEmpty());
    EXPECT_TRUE(snapshot.commits.isEmpty());
    EXPECT_TRUE(snapshot.stashes.isEmpty());
    EXPECT_TRUE(snapshot.remoteURL.isEmpty());
}

TEST(RepositoryActorSnapshot, LeavesTheIndexAsItFindsIt) {
    TempRepo repo;
    // Dated before the index is written, so the index is not racily clean (that one is refreshed once).
    repo.writeFile("tracked.txt", "content\n");
    setModificationTime(repo.filePath("tracked.txt"), QDateTime::currentDateTimeUtc().addSecs(-60));
    repo.stage({"tracked.txt"});
    repo.commit("first");
    // A newer modification time with the same content: a foreground status would refresh the entry and
    // write the index back.
    QFile tracked(repo.filePath("tracked.txt"));
    // ReadWrite keeps the content, where WriteOnly would empty the file. Qt sets a file time only
    // on an open file.
    ASSERT_TRUE(tracked.open(QIODevice::ReadWrite));
    ASSERT_TRUE(tracked.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    tracked.close();
    const QString index = repo.filePath(".git/index");
    // Time and bytes are both kept, since an index written back with equal bytes would show in its
    // time alone.
    const QDateTime modifiedBefore = QFileInfo(index).lastModified();
    const QByteArray bytesBefore = repo.readFile(".git/index");

    const RepositorySnapshot snapshot = RepositoryActor(repo.path(), systemGit()).loadFullSnapshot(250);
    // A newer time with equal content is no change, so the file must not be listed.
    EXPECT_TRUE(snapshot.workingCopyFiles.isEmpty());
    EXPECT_EQ(QFileInfo(index).lastModified(), modifiedBefore);
    EXPECT_EQ(repo.readFile(".git/index"), bytesBefore);
    EXPECT_FALSE(repo.fileExists(".git/index.lock"));

    // The fixture is sound: an ordinary status does rewrite this index.
    repo.git({"status", "--porcelain"});
    EXPECT_NE(repo.readFile(".git/index"), bytesBefore);
}

TEST(RepositoryActorSnapshot, OpeningHandsOnTheHistoryWhileTheOtherReadsRunOneAfterAnother) {
    TempRepo repo;
    repo.commitFile("file.txt", "one\n", "first");
    repo.tag("v1");
    repo.writeFile("file.txt", "one\ntwo\n");
    // A git that notes when each run begins and ends. The history read lasts until the stash list, one of
    // the reads beside it, has begun; the stash list waits until the history has been handed on, so the
    // history must not wait for the reads beside it.
    TempRepo tools(TempRepo::Kind::empty);
    const QByteArray runs = tools.filePath("runs.log").toUtf8();
    const QString shown = tools.filePath("history-shown");
    // Waits for the file named by its argument, at most 200 times 0.05 seconds, or about 10
    // seconds. A wrong order therefore ends in a failed expectation instead of a test that hangs.
    const QByteArray waitFor =
        "n=0; while [ ! -e \"$1\" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done";
    // Each run logs "begin", takes its waiting step if it is log or stash, runs the real git and
    // logs "end". The exit code is saved in between, because the last echo would otherwise replace
    // it with its own. Exec cannot be used here, as nothing after it would run.
    tools.writeFile("git", "#!/bin/sh\n"
                           "wait_for() { " + waitFor + "; }\n"
                           "echo \"begin $1\" >> '" + runs + "'\n"
                           "case \"$1\" in\n"
                           "log) wait_for '" + tools.filePath("stash-began").toUtf8() + "';;\n"
                           "stash) : > '" + tools.filePath("stash-began").toUtf8() + "'; wait_for '" +
                               shown.toUtf8() + "';;\n"
                           "esac\n" +
                           GitCLIExecutor::resolveGitPath().toUtf8() + " \"$@\"\ncode=$?\n"
                           "echo \"end $1\" >> '" + runs + "'\n"
                           "exit $code\n");
    ASSERT_TRUE(QFile::setPermissions(tools.filePath("git"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Writes to the log the script uses, so that the handover and the git runs share one order.
    // The marker comes last: it lets the stash run go on, whose "end" line must follow the line
    // written here.
    const auto historyShown = [&](const QList<Commit>& commits) {
        QFile log(QString::fromUtf8(runs));
        ASSERT_TRUE(log.open(QIODevice::Append));
        log.write("history shown " + QByteArray::number(commits.size()) + "\n");
        log.close();
        QFile marker(shown);
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    };
    const RepositorySnapshot snapshot =
        RepositoryActor(repo.path(), GitCLIExecutor(tools.filePath("git"))).loadFullSnapshot(250, historyShown);
    EXPECT_EQ(snapshot.commits.size(), 1);
    EXPECT_EQ(snapshot.tags.size(), 1);
    EXPECT_EQ(snapshot.workingCopyFiles.size(), 1);

    const QStringList lines = QString::fromUtf8(tools.readFile("runs.log")).split('\n', Qt::SkipEmptyParts);
    // indexOf gives -1 for a missing line, and -1 would pass the comparison below, so the line's
    // presence is asserted first.
    ASSERT_TRUE(lines.contains("history shown 1"));
    EXPECT_LT(lines.indexOf("history shown 1"), lines.indexOf("end stash"));
    // On a machine of two cores the other reads at once would take the history's processor; while it is
    // read they run one at a time.
    const QStringList others = lines.filter(QRegularExpression("^(begin|end) (?!log$)"));
    ASSERT_FALSE(others.isEmpty());
    // Runs that do not overlap leave pairs such as "begin stash", "end stash". The name is what
    // follows the six characters of "begin ", and the next line must end that same run.
    for (qsizetype index = 0; index + 1 < others.size(); index += 2) {
        EXPECT_TRUE(others[index].startsWith("begin ")) << others.join(", ").toStdString();
        EXPECT_EQ(others[index + 1].toStdString(), ("end " + others[index].mid(6)).toStdString())
            << others.join(", ").toStdString();
    }
}

// Each row fetches a server's branches through a remote's fetch refspecs, and a few remote-tracking refs no
// fetch wrote stand beside them. For every remote-tracking branch listed, the remote branch it is said to
// follow must be the one git itself records when a branch is made to track it ("git branch --track"), and
// none where git finds none.
TEST(RepositoryActorSnapshot, EachRemoteTrackingBranchFollowsTheRemoteBranchGitTracksItAs) {
    TempRepo server(TempRepo::Kind::bare);
    {
        TempRepo seed;
        seed.commitFile("a.txt", "a\n", "base");
        seed.addRemote("origin", server.path());
        for (const QString branch : {"x", "team/x", "secret", "release/1", "a-wip"}) seed.createBranch(branch);
        seed.git({"push", "--quiet", "origin", "--all"});
    }
    struct Row {
        const char* remote;
        QStringList fetch;
        QStringList strayRefs;  // remote-tracking refs written beside what the fetch stored
    };
    // The server's branch names make wrong guesses look right. In the second row x is stored as
    // up/team/x and must follow refs/heads/x, though the server also has a team/x. In the third,
    // release/1 is stored as up/rel/1, so the stray up/release/1 follows nothing. The wip row
    // stores a-wip as up/wip/a. The last two rows have a dot or a slash in the remote's name, so
    // that name cannot be found by cutting the ref at its first slash.
    const QList<Row> rows{
        {"up", {"+refs/heads/*:refs/remotes/up/*"}, {"refs/remotes/up/gone/y"}},
        {"up", {"+refs/heads/*:refs/remotes/up/team/*"}, {"refs/remotes/up/stray"}},
        {"up",
         {"+refs/heads/main:refs/remotes/up/main", "+refs/heads/release/*:refs/remotes/up/rel/*"},
         {"refs/remotes/up/release/1", "refs/remotes/up/x"}},
        {"up", {"+refs/heads/*:refs/remotes/up/*", "^refs/heads/secret"}, {"refs/remotes/up/secret"}},
        {"up", {"refs/heads/*-wip:refs/remotes/up/wip/*"}, {"refs/remotes/up/wip/b"}},
        {"team.up", {"+refs/heads/*:refs/remotes/team.up/*"}, {}},
        {"up/team", {"+refs/heads/*:refs/remotes/up/team/*"}, {}},
    };
    for (const Row& row : rows) {
        TempRepo repo;
        repo.commitFile("b.txt", "b\n", "local");
        // The remote is written key by key, because git remote add would put its default fetch
        // line beside the row's own.
        repo.git({"config", QStringLiteral("remote.%1.url").arg(row.remote), server.path()});
        // "--add" keeps the earlier lines; without it a second refspec would replace the first.
        for (const QString& refspec : row.fetch)
            repo.git({"config", "--add", QStringLiteral("remote.%1.fetch").arg(row.remote), refspec});
        repo.git({"fetch", "--quiet", row.remote});
        for (const QString& ref : row.strayRefs) repo.git({"update-ref", ref, "HEAD"});

        const RepositorySnapshot snapshot = RepositoryActor(repo.path(), systemGit()).loadFullSnapshot(10);
        int remoteBranches = 0;
        for (const Branch& branch : snapshot.branches) {
            if (!branch.isRemote) continue;
            ++remoteBranches;
            const std::string what = row.fetch.join(' ').toStdString() + ": " + branch.fullRef().toStdString();
            // Git may refuse to track a stray ref, and that refusal is an answer too, so the exit
            // code is read instead of demanding success.
            const bool tracks = repo.runGit({"branch", "--quiet", "--track", "probe", branch.fullRef()}).exitCode == 0;
            const auto merge = repo.runGit({"config", "branch.probe.merge"});
            const std::optional<QString> gitsAnswer =
                tracks && merge.exitCode == 0 ? std::optional(QString::fromUtf8(merge.standardOutput).trimmed())
                                              : std::nullopt;
            // Comes after the merge setting is read, because deleting a branch removes its
            // configuration. Probe must be gone before the next ref is tried; where it was never
            // made, this run fails without effect.
            repo.runGit({"branch", "--quiet", "-D", "probe"});
            EXPECT_EQ(branch.followedRemoteRef, gitsAnswer) << what;
            EXPECT_EQ(branch.remoteName, QString(row.remote)) << what;
        }
        // Keeps the loop from passing with nothing checked. The wip row reaches exactly two:
        // up/wip/a from the fetch and the stray up/wip/b.
        EXPECT_GE(remoteBranches, 2) << row.fetch.join(' ').toStdString();
    }
}
