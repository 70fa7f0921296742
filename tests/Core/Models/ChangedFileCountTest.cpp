#include <gtest/gtest.h>

#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/Models/ChangedFileCount.h"
#include "support/ConflictingBranches.h"
#include "support/TempRepo.h"

#include <QSet>

// A working copy as git's status gives it, with every kind of change, some on both sides: each path counts
// once.
TEST(ChangedFileCount, CountsEachPathOfGitsStatusOnce) {
    TempRepo repo;
    for (const char* path : {"a", "b", "c", "d", "e"}) repo.writeFile(path, "one\n");
    repo.stage({"a", "b", "c", "d", "e"});
    repo.commit("files");
    makeConflictingBranches(repo, {"conflicted"});
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    repo.writeFile("a", "two\n");  // staged, then changed again
    repo.stage({"a"});
    repo.writeFile("a", "three\n");
    repo.git({"mv", "b", "renamed"});  // renamed, then changed
    repo.writeFile("renamed", "two\n");
    repo.writeFile("c", "two\n");  // changed only
    repo.git({"rm", "-q", "--cached", "d"});  // out of the index, kept as an untracked file
    repo.removeFile("e");
    repo.writeFile("new", "x\n");  // added, then changed
    repo.stage({"new"});
    repo.writeFile("new", "y\n");
    repo.writeFile("untracked/one", "x\n");

    const QByteArray status = repo.runGit({"status", "--porcelain=v2", "--branch", "-z", "-uall"}).standardOutput;
    const QList<FileChange> files = GitParsers::parseStatusPorcelainV2(QString::fromUtf8(status)).files;
    QSet<QString> paths;
    for (const FileChange& file : files) paths.insert(file.path);
    ASSERT_GT(files.size(), paths.size()) << "some paths changed on both sides";
    EXPECT_EQ(changedFileCount(files), paths.size());
}

// A list in any other order still counts each path once.
TEST(ChangedFileCount, CountsEachPathOnceInAnyOrder) {
    const auto file = [](const char* path, FileStatus status = FileStatus::modified) {
        return FileChange{.path = QString::fromUtf8(path), .status = status};
    };
    struct Case {
        const char* what;
        QList<FileChange> files;
        int count;
    };
    for (const Case& c : {Case{"none", {}, 0},
                          Case{"apart", {file("b"), file("a"), file("b")}, 2},
                          Case{"untracked ones apart",
                               {file("a"), file("z", FileStatus::untracked), file("b", FileStatus::untracked),
                                file("z", FileStatus::untracked)},
                               3},
                          Case{"one in both parts, in order",
                               {file("a", FileStatus::deleted), file("b"), file("a", FileStatus::untracked),
                                file("c", FileStatus::untracked)},
                               3}}) {
        EXPECT_EQ(changedFileCount(c.files), c.count) << c.what;
    }
}

// The counts of a long list are kept while it lives: a list changed, or another list of the same length at
// the same place in memory, is counted anew.
TEST(ChangedFileCount, CountsALongListAgainOnceItChanged) {
    QList<FileChange> files;
    for (int index = 0; index < 5000; ++index)
        files.append(FileChange{.path = QStringLiteral("f%1").arg(index, 5, 10, QChar('0'))});
    EXPECT_EQ(workingCopyCounts(files), (WorkingCopyCounts{.changedFiles = 5000}));
    files[0].isStaged = true;
    files[1].status = FileStatus::conflicted;
    files[2].path = files[3].path;
    EXPECT_EQ(workingCopyCounts(files), (WorkingCopyCounts{.changedFiles = 4999, .stagedRecords = 1, .conflictedRecords = 1}));
    for (int round = 0; round < 20; ++round) {
        QList<FileChange> other(5000, FileChange{.path = QString::number(round)});
        EXPECT_EQ(changedFileCount(other), 1);
    }
}
