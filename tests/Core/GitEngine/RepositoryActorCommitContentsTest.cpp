/*
 * Tests what the actor reads out of commits, stashes and the working copy: lists of changed files,
 * line counts, hunks and the raw bytes of images. Lists and counts come from separate calls and
 * are joined by path here, as a viewer would do. Stashes get the same checks as commits, plus
 * their untracked files, which git keeps in a part of its own. Unknown commits and stashes answer
 * with empty results rather than errors, and content over a size limit is left out.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The part of a FileChange these tests compare; oldPath is checked separately where a rename is
// expected.
struct ListedFile {
    QString path;
    FileStatus status;
    int additions;
    int deletions;

    bool operator==(const ListedFile&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print a mismatch in readable
// form.
void PrintTo(const ListedFile& file, std::ostream* out) {
    *out << rawValue(file.status).toStdString() << ' ' << file.path.toStdString() << " +" << file.additions << " -"
         << file.deletions;
}

QList<ListedFile> listed(const QList<FileChange>& files) {
    QList<ListedFile> result;
    for (const FileChange& file : files) result.append({file.path, file.status, file.additions, file.deletions});
    return result;
}

// A listing as it is shown: each file with the counts read apart for its path. The listing itself counts
// nothing, so that it never waits for git to compute every file's diff.
QList<ListedFile> listed(const QList<FileChange>& files, const QHash<QString, NumstatCounts>& counts) {
    QList<ListedFile> result = listed(files);
    for (ListedFile& file : result) {
        // A count already present in the listing would mean it had computed diffs, so it fails
        // here before being overwritten. A path missing from the counts reads as 0 and 0.
        EXPECT_EQ(file.additions + file.deletions, 0) << file.path.toStdString();
        file.additions = counts.value(file.path).additions;
        file.deletions = counts.value(file.path).deletions;
    }
    return result;
}

QList<ListedFile> listedCommit(const RepositoryActor& actor, const QString& sha) {
    return listed(actor.loadCommitChangedFiles(sha), actor.loadCommitLineCounts(sha));
}

QList<ListedFile> listedStash(const RepositoryActor& actor, int index) {
    return listed(actor.loadStashFiles(index), actor.loadStashLineCounts(index));
}

// Bytes no text decoding would keep intact.
const QByteArray imageBefore("\x89PNG\r\n\x1a\n\x00\x01\xff", 11);
// The length is given because the data contains a zero byte, at which a plain C string would end.
const QByteArray imageAfter("\x89PNG\r\n\x1a\n\x00\x02\xfe\xfd", 12);

}  // namespace

TEST(RepositoryActorCommitContents, ListsTheFilesOfACommit) {
    TempRepo repo;
    repo.writeFile("a.txt", "1\n2\n");
    // Git quotes and escapes a path with a tab in its ordinary output; the listing must return the
    // name as it is on disk.
    repo.writeFile("odd name\t.txt", "x\n");
    repo.stageAll();
    const QString root = repo.commit("root");
    repo.writeFile("a.txt", "1\nchanged\nnew\n");
    repo.removeFile("odd name\t.txt");
    repo.stageAll();
    const QString second = repo.commit("second");
    const RepositoryActor actor = actorFor(repo);

    // A root commit has no parent, so its files are listed as added in full.
    EXPECT_EQ(listedCommit(actor, root),
              (QList<ListedFile>{{"a.txt", FileStatus::added, 2, 0}, {"odd name\t.txt", FileStatus::added, 1, 0}}));
    EXPECT_EQ(
        listedCommit(actor, second),
        (QList<ListedFile>{{"a.txt", FileStatus::modified, 2, 1}, {"odd name\t.txt", FileStatus::deleted, 0, 1}}));
    // An empty name, a hash no commit has, and a word git would take as an option and answer with
    // other commits: each must yield nothing.
    for (const QString& unknown : {QString(), QString("0123abc"), QString("--all")}) {
        SCOPED_TRACE(unknown.toStdString());
        EXPECT_TRUE(actor.loadCommitChangedFiles(unknown).isEmpty());
        EXPECT_TRUE(actor.loadCommitLineCounts(unknown).isEmpty());
        EXPECT_TRUE(actor.loadCommitFileDiff(unknown, "a.txt", 3).isEmpty());
    }
    // The listing also turns a git that cannot be run into an empty list, whereas the diff of a
    // file throws in that case.
    EXPECT_TRUE(actorWithoutGit(repo).loadCommitChangedFiles(second).isEmpty());
}

TEST(RepositoryActorCommitContents, ReadsTheDiffOfOneFileOfACommit) {
    TempRepo repo;
    repo.commitFile("f", "1\n2\n3\n4\n5\n6\n7\n8\n", "base");
    repo.writeFile("other", "o\n");
    repo.writeFile("f", "1\n2\n3\nfour\n5\n6\n7\n8\n");
    repo.stageAll();
    const QString sha = repo.commit("change");
    const RepositoryActor actor = actorFor(repo);

    const QList<DiffHunk> hunks = actor.loadCommitFileDiff(sha, "f", 3);
    ASSERT_EQ(hunks.size(), 1);
    EXPECT_EQ(hunks[0].header, "@@ -1,7 +1,7 @@");
    // Hunks of a commit are marked as staged; those of a stash are not.
    EXPECT_TRUE(hunks[0].isStaged);
    EXPECT_EQ(actor.loadCommitFileDiff(sha, "f", 0).value(0).header, "@@ -4 +4 @@");
    // A path the commit does not touch gives no hunks and is no error.
    EXPECT_TRUE(actor.loadCommitFileDiff(sha, "untouched", 3).isEmpty());
    EXPECT_THROW(actorWithoutGit(repo).loadCommitFileDiff(sha, "f", 3), GitCLIError);
}

TEST(RepositoryActorCommitContents, ReadsAStashWithItsUntrackedPart) {
    TempRepo repo;
    repo.commitFile("tracked", "a\nb\n", "base");
    repo.writeFile("tracked", "a\nB\n");
    repo.writeFile("untracked.txt", "one\ntwo\nthree\n");
    repo.writeFile("empty.txt", "");
    // 600 KiB without a line break: it counts as one added line in the listing but is over the
    // size a preview reads.
    repo.writeFile("huge.txt", QByteArray(600 * 1024, 'x'));
    repo.git({"stash", "push", "-u", "-q"});
    // The first stash put tracked back to two lines, so this second one only adds a line.
    repo.writeFile("tracked", "a\nb\nc\n");
    repo.stash();  // stash@{0}, without untracked files; the first one is stash@{1} now
    const RepositoryActor actor = actorFor(repo);

    // Untracked files are listed as added and sorted in with the tracked ones by path, not
    // appended after them.
    EXPECT_EQ(listedStash(actor, 1), (QList<ListedFile>{{"empty.txt", FileStatus::added, 0, 0},
                                                                  {"huge.txt", FileStatus::added, 1, 0},
                                                                  {"tracked", FileStatus::modified, 1, 1},
                                                                  {"untracked.txt", FileStatus::added, 3, 0}}));
    EXPECT_EQ(listedStash(actor, 0), (QList<ListedFile>{{"tracked", FileStatus::modified, 1, 0}}));
    // There is no stash with this index; both calls answer with nothing.
    EXPECT_TRUE(actor.loadStashFiles(7).isEmpty());
    EXPECT_TRUE(actor.loadStashLineCounts(7).isEmpty());

    const QList<DiffHunk> tracked = actor.loadStashFileDiff(1, "tracked", 3);
    ASSERT_EQ(tracked.size(), 1);
    EXPECT_EQ(tracked[0].header, "@@ -1,2 +1,2 @@");

    const QList<DiffHunk> untracked = actor.loadStashFileDiff(1, "untracked.txt", 3);
    ASSERT_EQ(untracked.size(), 1);
    // The hunk is that of a new file: nothing on the old side and three lines on the new, with no
    // old line numbers.
    EXPECT_EQ(untracked[0].header, "@@ -0,0 +1,3 @@");
    EXPECT_EQ(untracked[0].contextSymbol, "");
    EXPECT_EQ(shownLines(untracked[0]), (QList<ShownLine>{{DiffLine::Kind::addition, std::nullopt, 1, "one", false},
                                                          {DiffLine::Kind::addition, std::nullopt, 2, "two", false},
                                                          {DiffLine::Kind::addition, std::nullopt, 3, "three", false}}))
        << "as many lines as the file holds, as the listing counts them";

    // An empty file is listed but has no lines to show, so it has no hunk.
    EXPECT_TRUE(actor.loadStashFileDiff(1, "empty.txt", 3).isEmpty());
    EXPECT_TRUE(actor.loadStashFileDiff(1, "huge.txt", 3).isEmpty()) << "too large to preview, and not read whole";
    EXPECT_TRUE(actor.loadStashFileDiff(0, "untracked.txt", 3).isEmpty());  // that stash has no untracked part
}

TEST(RepositoryActorCommitContents, ListsATrackedStashWhereGitRefusesTheUntrackedOption) {
    TempRepo repo;
    repo.commitFile("tracked", "a\n", "base");
    repo.writeFile("tracked", "b\n");
    repo.writeFile("untracked.txt", "u\n");
    repo.git({"stash", "push", "-u", "-q"});
    // A git that does not know the option (older than 2.32) exits 129 on it.
    const QString script = repo.filePath("old-git");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The wrapper exits with 129 as soon as it sees the option and otherwise hands its arguments
    // to the real git, so only that option is refused.
    file.write("#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = --include-untracked ] && exit 129; done\n"
               "exec git \"$@\"\n");
    // It must be closed before it is run: the text has to reach the disk, and Linux refuses to
    // execute a file still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const RepositoryActor actor(repo.path(), GitCLIExecutor(script));
    // The stash does hold untracked.txt, but this git cannot list it. The tracked change must
    // still be shown instead of an empty stash.
    EXPECT_EQ(listedStash(actor, 0), (QList<ListedFile>{{"tracked", FileStatus::modified, 1, 1}}));
}

TEST(RepositoryActorCommitContents, ReadsTheBytesOfAnImageBeforeAndAfter) {
    TempRepo repo;
    const QString added = repo.commitFile("pic.png", imageBefore, "add");
    const QString changed = repo.commitFile("pic.png", imageAfter, "change");
    const RepositoryActor actor = actorFor(repo);

    const BinaryImagePair atRoot = actor.loadCommitBinaryImageDiff(added, "pic.png");
    // The first commit has no parent to read from, so there is no image before it.
    EXPECT_FALSE(atRoot.before);
    EXPECT_EQ(atRoot.after, imageBefore);
    const BinaryImagePair atChange = actor.loadCommitBinaryImageDiff(changed, "pic.png");
    EXPECT_EQ(atChange.before, imageBefore);
    EXPECT_EQ(atChange.after, imageAfter);
    // An option in place of a commit yields neither side, as it does for the listings.
    const BinaryImagePair unknown = actor.loadCommitBinaryImageDiff("--all", "pic.png");
    EXPECT_FALSE(unknown.before || unknown.after);

    // The working copy: HEAD against the file on disk.
    repo.writeFile("pic.png", imageBefore);
    repo.writeFile("new.png", imageAfter);
    BinaryImagePair working = actor.loadBinaryImageDiff("pic.png");
    EXPECT_EQ(working.before, imageAfter);
    EXPECT_EQ(working.after, imageBefore);
    // Not in HEAD, so there is only the file on disk. The deleted file below is the opposite case,
    // with only HEAD's bytes.
    working = actor.loadBinaryImageDiff("new.png");
    EXPECT_FALSE(working.before);
    EXPECT_EQ(working.after, imageAfter);
    repo.removeFile("pic.png");
    working = actor.loadBinaryImageDiff("pic.png");
    EXPECT_EQ(working.before, imageAfter);
    EXPECT_FALSE(working.after);
}

TEST(RepositoryActorCommitContents, ReadsTheBytesOfAStashedImage) {
    TempRepo repo;
    repo.commitFile("pic.png", imageBefore, "add");
    repo.writeFile("pic.png", imageAfter);
    repo.writeFile("only-untracked.png", imageAfter);
    repo.git({"stash", "push", "-u", "-q"});
    const RepositoryActor actor = actorFor(repo);

    const BinaryImagePair tracked = actor.loadStashBinaryImageDiff(0, "pic.png");
    EXPECT_EQ(tracked.before, imageBefore);
    EXPECT_EQ(tracked.after, imageAfter);
    // An untracked file has no earlier state in the stash's base commit, so only the stashed bytes
    // come back.
    const BinaryImagePair untracked = actor.loadStashBinaryImageDiff(0, "only-untracked.png");
    EXPECT_FALSE(untracked.before);
    EXPECT_EQ(untracked.after, imageAfter);
    // Only stash 0 exists, so both sides stay empty.
    const BinaryImagePair missing = actor.loadStashBinaryImageDiff(3, "pic.png");
    EXPECT_FALSE(missing.before || missing.after);
}

// Commits a file of 20 lines, then stages its move to new.txt with a 21st line. Renames are off in the
// repository's configuration: they must be found whatever it says.
static void stageARename(const TempRepo& repo) {
    repo.git({"config", "diff.renames", "false"});
    QByteArray lines;
    for (int line = 1; line <= 20; ++line) lines += QByteArray::number(line) + '\n';
    repo.commitFile("old.txt", lines, "base");
    repo.git({"mv", "old.txt", "new.txt"});
    // Twenty of the 21 lines are unchanged, which is close enough for git to pair the files as a
    // rename with one added line.
    repo.writeFile("new.txt", lines + "21\n");
    repo.stageAll();
}

TEST(RepositoryActorCommitContents, ListsAMergeAgainstItsFirstParentAndARenameAsOne) {
    TempRepo repo;
    stageARename(repo);
    const QString rename = repo.commit("rename");
    // side starts from the commit before the rename, so main and side have diverged and the merge
    // below is a real one.
    repo.createBranch("side", rename + "~1");
    repo.checkout("side");
    repo.commitFile("side.txt", "s\ns\n", "side work");
    repo.checkout("main");
    repo.git({"merge", "--quiet", "--no-edit", "side"});
    const RepositoryActor actor = actorFor(repo);

    const QList<FileChange> renamed = actor.loadCommitChangedFiles(rename);
    EXPECT_EQ(listed(renamed, actor.loadCommitLineCounts(rename)), (QList<ListedFile>{{"new.txt", FileStatus::renamed, 1, 0}}));
    EXPECT_EQ(renamed.value(0).oldPath, std::optional<QString>("old.txt"));
    const QList<DiffHunk> hunks = actor.loadCommitFileDiff(rename, "new.txt", 0);
    ASSERT_EQ(hunks.size(), 1) << "the rename's own change, not the whole file as added";
    EXPECT_EQ(hunks[0].header, "@@ -20,0 +21 @@");

    const QString merge = repo.head();
    // Against its first parent the merge brings in only side.txt. The rename was already on main
    // and must not show up again.
    EXPECT_EQ(listedCommit(actor, merge), (QList<ListedFile>{{"side.txt", FileStatus::added, 2, 0}}));
    const QList<DiffHunk> mergeHunks = actor.loadCommitFileDiff(merge, "side.txt", 3);
    ASSERT_EQ(mergeHunks.size(), 1) << "a plain diff, not git's combined diff of a merge";
    EXPECT_EQ(mergeHunks[0].header, "@@ -0,0 +1,2 @@");
}

TEST(RepositoryActorCommitContents, ListsAStashedRenameAsOne) {
    TempRepo repo;
    stageARename(repo);
    // The rename was staged when it was stashed, and it must still come back as one file under its
    // new name.
    repo.stash("moved");
    const RepositoryActor actor = actorFor(repo);

    const QList<FileChange> files = actor.loadStashFiles(0);
    EXPECT_EQ(listed(files, actor.loadStashLineCounts(0)), (QList<ListedFile>{{"new.txt", FileStatus::renamed, 1, 0}}));
    EXPECT_EQ(files.value(0).oldPath, std::optional<QString>("old.txt"));
    const QList<DiffHunk> hunks = actor.loadStashFileDiff(0, "new.txt", 0);
    ASSERT_EQ(hunks.size(), 1);
    EXPECT_EQ(hunks[0].header, "@@ -20,0 +21 @@");
    EXPECT_FALSE(hunks[0].isStaged);
}

TEST(RepositoryActorCommitContents, AnImageLargerThanAPreviewReadsIsTooLargeNotRead) {
    TempRepo repo;
    const QString added = repo.commitFile("small.png", imageBefore, "small");
    // Sparse, so the disk holds next to nothing; git still stores the full size.
    QFile big(repo.filePath("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(big.resize(BinaryImagePair::maxBytes + 1));
    big.close();
    const RepositoryActor actor = actorFor(repo);

    const BinaryImagePair working = actor.loadBinaryImageDiff("big.png");
    EXPECT_FALSE(working.after);
    // Without this flag an image that is too large would look the same as one that is absent,
    // since `after` is empty in both cases.
    EXPECT_TRUE(working.isTooLarge);
    EXPECT_FALSE(actor.loadBinaryImageDiff("small.png").isTooLarge);

    // From here git's stored object is measured instead of the file on disk, and the same limit
    // has to hold.
    repo.stageAll();
    const QString bigCommit = repo.commit("big");
    const BinaryImagePair committed = actor.loadCommitBinaryImageDiff(bigCommit, "big.png");
    // big.png first appears in this commit, so this side is empty because there is nothing before
    // it, not because of the limit.
    EXPECT_FALSE(committed.before);
    EXPECT_FALSE(committed.after);
    EXPECT_TRUE(committed.isTooLarge);
    const BinaryImagePair small = actor.loadCommitBinaryImageDiff(added, "small.png");
    EXPECT_EQ(small.after, imageBefore);
    EXPECT_FALSE(small.isTooLarge);
}
