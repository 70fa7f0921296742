#include <gtest/gtest.h>

#include "Core/Models/LibraryModels.h"

namespace {

FileChange change(const QString& path, FileStatus status, bool isStaged) {
    FileChange file;
    file.path = path;
    file.status = status;
    file.isStaged = isStaged;
    return file;
}

}  // namespace

TEST(RepositoryItem, CountsWorkingCopyRecordsNotPaths) {
    struct Case {
        const char* name;
        QList<FileChange> files;
        int dirty, staged, unstaged, conflicts;
    };
    const QList<Case> cases = {
        {"clean", {}, 0, 0, 0, 0},
        {"one path staged and changed again",
         {change("a.c", FileStatus::modified, true), change("a.c", FileStatus::modified, false)},
         2, 1, 1, 0},
        {"one conflict", {change("b.c", FileStatus::conflicted, false)}, 1, 0, 1, 1},
        {"mixed",
         {change("a.c", FileStatus::added, true), change("b.c", FileStatus::untracked, false),
          change("c.c", FileStatus::conflicted, false), change("d.c", FileStatus::deleted, true)},
         4, 2, 2, 1},
    };
    for (const Case& c : cases) {
        RepositoryItem repository;
        repository.workingCopyFiles = c.files;
        EXPECT_EQ(repository.dirtyCount(), c.dirty) << c.name;
        EXPECT_EQ(repository.stagedCount(), c.staged) << c.name;
        EXPECT_EQ(repository.unstagedCount(), c.unstaged) << c.name;
        EXPECT_EQ(repository.conflictCount(), c.conflicts) << c.name;
    }
}

TEST(RepositoryItem, EqualityCoversTheLoadedState) {
    RepositoryItem repository;
    repository.name = "kelvo";
    repository.localPath = "~/src/kelvo";

    RepositoryItem copy = repository;
    EXPECT_EQ(copy, repository);
    EXPECT_EQ(qHash(copy), qHash(repository));

    copy.commits.append(Commit{});
    EXPECT_NE(copy, repository);
}

TEST(LogicalFolder, EqualityCoversEveryField) {
    LogicalFolder folder;
    folder.name = "Work";
    LogicalFolder copy = folder;
    EXPECT_EQ(copy, folder);
    EXPECT_EQ(qHash(copy), qHash(folder));

    copy.isExpanded = !folder.isExpanded;
    EXPECT_NE(copy, folder);
    copy = folder;
    copy.tint = FolderTint::slate;
    EXPECT_NE(copy, folder);
}

TEST(LibraryFilter, ComparesCaseAndPayload) {
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();

    EXPECT_EQ(LibraryFilter::folder(first), LibraryFilter::folder(first));
    EXPECT_EQ(qHash(LibraryFilter::folder(first)), qHash(LibraryFilter::folder(first)));
    EXPECT_NE(LibraryFilter::folder(first), LibraryFilter::folder(second));
    EXPECT_NE(LibraryFilter::folder(first), LibraryFilter::ungrouped());
    EXPECT_NE(LibraryFilter::all(), LibraryFilter::favorites());

    EXPECT_EQ(LibraryFilter::folder(first).folderID(), first);
    EXPECT_EQ(LibraryFilter::dirty().folderID(), std::nullopt);
}

TEST(RepoSidebarDestination, ComparesCaseAndPayload) {
    const QUuid branch = QUuid::createUuid();

    EXPECT_EQ(RepoSidebarDestination::localBranch(branch), RepoSidebarDestination::localBranch(branch));
    EXPECT_NE(RepoSidebarDestination::localBranch(branch), RepoSidebarDestination::remoteBranch(branch));
    EXPECT_NE(RepoSidebarDestination::localBranch(branch),
              RepoSidebarDestination::localBranch(QUuid::createUuid()));
    EXPECT_NE(RepoSidebarDestination::workingCopy(), RepoSidebarDestination::historyAll());

    EXPECT_EQ(RepoSidebarDestination::tag(branch).payloadID(), branch);
    EXPECT_EQ(RepoSidebarDestination::stashes().payloadID(), std::nullopt);
}
