/*
 * Builds small repositories with a main branch and a second branch, then checks how two refs
 * compare: the commits on each side, the changed files, the line counts and the diff of one file.
 * compareRefs comes first, because its result carries the two commit ids that
 * loadComparisonLineCounts and loadCompareFileDiff take. The file list arrives without counts, so
 * totals stay at zero until the counts are loaded separately and merged in. The mode flag goes to
 * each of the three calls and has to be the same in all of them, or the list, counts and diff
 * would describe different ranges.
 */
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the list, so comparing the result with an expected list checks the order of
// the files as well as their names.
QStringList paths(const QList<FileChange>& files) {
    QStringList list;
    for (const FileChange& file : files) list.append(file.path);
    return list;
}

// main and topic part at "Base": main then changes shared.txt and adds main.txt, topic adds topic.txt.
struct Diverged {
    TempRepo repo;
    Diverged() {
        repo.commitFile("shared.txt", "one\n", "Base");
        // Creating the branch does not switch to it: the next two commits still land on main, and
        // topic starts at "Base" until the checkout below.
        repo.createBranch("topic");
        repo.commitFile("shared.txt", "one\ntwo\n", "Main edits shared");
        repo.commitFile("main.txt", "m\n", "Main adds a file");
        repo.checkout("topic");
        repo.commitFile("topic.txt", "t\nt\n", "Topic adds a file");
        repo.checkout("main");
    }
};

}  // namespace

TEST(RepositoryActorCompare, ThreeDotDiffsFromTheMergeBaseTwoDotBetweenTheTips) {
    Diverged fixture;
    const RepositoryActor actor = actorFor(fixture.repo);
    struct Case {
        bool threeDot;
        QStringList files;
        int additions;
        int deletions;
    };
    // With 3-dot the diff runs from "Base" to topic, so only the two lines of topic.txt count: 2
    // added, 0 removed. With 2-dot it runs from main's tip to topic's, so what main gained appears
    // as removed: one line of main.txt and "two" in shared.txt give 2 removed, next to the same 2
    // added.
    for (const Case& c : {Case{true, {"topic.txt"}, 2, 0},
                          Case{false, {"main.txt", "shared.txt", "topic.txt"}, 2, 2}}) {
        SCOPED_TRACE(c.threeDot ? "3-dot" : "2-dot");
        const RefComparisonResult result = actor.compareRefs("main", "topic", c.threeDot);
        // The commit lists never depend on the mode.
        EXPECT_EQ(subjects(result.commitsInCompare), QStringList{"Topic adds a file"});
        // Newest first, the reverse of the order in which the fixture commits.
        EXPECT_EQ(subjects(result.commitsInBase), (QStringList{"Main adds a file", "Main edits shared"}));
        EXPECT_EQ(paths(result.changedFiles), c.files);
        EXPECT_EQ(result.totalAdditions() + result.totalDeletions(), 0) << "the listing counts nothing";
        // The counts go into a copy, which leaves the result as compareRefs returned it;
        // takeLineCounts changes the list it is given.
        RefComparisonResult counted = result;
        GitParsers::takeLineCounts(counted.changedFiles,
                                   actor.loadComparisonLineCounts(result.baseCommitSHA, result.compareCommitSHA, c.threeDot));
        EXPECT_EQ(counted.totalAdditions(), c.additions);
        EXPECT_EQ(counted.totalDeletions(), c.deletions);
        EXPECT_EQ(result.baseRef, "main");
        EXPECT_EQ(result.compareRef, "topic");
        // The ids are those of the two tips in both modes. In 3-dot mode baseCommitSHA is
        // therefore main's tip and not the merge base, which is why the later calls need the mode
        // too.
        EXPECT_EQ(result.baseCommitSHA, fixture.repo.git({"rev-parse", "main"}));
        EXPECT_EQ(result.compareCommitSHA, fixture.repo.git({"rev-parse", "topic"}));
    }
}

TEST(RepositoryActorCompare, ListsAtMost120CommitsASide) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "Base");
    repo.createBranch("long");
    repo.checkout("long");
    // 150 commits exceed the limit by 30. Empty commits are enough, since only the commit list is
    // checked here.
    for (int index = 0; index < 150; ++index) repo.commitAllowEmpty(QStringLiteral("Commit %1").arg(index));
    const RefComparisonResult result = actorFor(repo).compareRefs("main", "long", true);
    EXPECT_EQ(result.commitsInCompare.size(), 120);
    // The cut drops the oldest commits: numbering runs from 0 to 149, so the 120 kept are 149 down
    // to 30.
    EXPECT_EQ(result.commitsInCompare.first().subject, "Commit 149");
    // "long" starts at main's tip, so main has no commit that "long" lacks.
    EXPECT_TRUE(result.commitsInBase.isEmpty());
}

TEST(RepositoryActorCompare, AnUnknownRefOrUnrelatedHistoriesInThreeDotModeAreErrors) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "Base");
    // An orphan checkout starts a branch without a parent but keeps the index, so a.txt goes into
    // "Orphan root" together with b.txt. That is why the direct comparison at the end lists b.txt
    // alone.
    repo.git({"checkout", "--orphan", "orphan"});
    repo.commitFile("b.txt", "b\n", "Orphan root");
    repo.checkout("main");
    const RepositoryActor actor = actorFor(repo);
    struct Case {
        const char* what;
        QString base;
        QString compare;
        bool threeDot;
        QString message;
    };
    // The ref "--all" has to be reported as an unknown name and not reach git as an option. The
    // missing common ancestor is an error in 3-dot mode only, because just that mode needs a merge
    // base.
    for (const Case& c : {Case{"unknown base", "nope", "main", true, "Unknown ref \u201Cnope\u201D"},
                          Case{"unknown compare", "main", "nope", false, "Unknown ref \u201Cnope\u201D"},
                          Case{"option-like ref", "main", "--all", false, "Unknown ref \u201C--all\u201D"},
                          Case{"no merge base", "main", "orphan", true,
                               "main and orphan have no common ancestor: compare them with 2-Dot"}}) {
        SCOPED_TRACE(c.what);
        try {
            actor.compareRefs(c.base, c.compare, c.threeDot);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const GitCLIError& error) {
            EXPECT_EQ(error.errorDescription(), c.message);
        }
    }
    // Two tips compare directly even without a common ancestor.
    EXPECT_EQ(paths(actor.compareRefs("main", "orphan", false).changedFiles), QStringList{"b.txt"});
}

TEST(RepositoryActorCompare, ARenameKeepsItsCountsAndItsDiffNamesBothPaths) {
    TempRepo repo;
    QByteArray text;
    // Twenty lines keep the moved file similar enough after one line is added for git to pair the
    // old and new names as a rename. With a very short text the same edit could show up as a
    // deletion and an addition.
    for (int line = 0; line < 20; ++line) text += "line " + QByteArray::number(line) + "\n";
    repo.commitFile("old name.txt", text, "Base");
    repo.createBranch("moved");
    repo.checkout("moved");
    repo.git({"mv", "old name.txt", "new name.txt"});
    repo.writeFile("new name.txt", text + "added\n");
    repo.stageAll();
    repo.commit("Move");
    const RepositoryActor actor = actorFor(repo);

    const RefComparisonResult result = actor.compareRefs("main", "moved", true);
    ASSERT_EQ(result.changedFiles.size(), 1);
    const FileChange& file = result.changedFiles.first();
    EXPECT_EQ(file.status, FileStatus::renamed);
    EXPECT_EQ(file.path, "new name.txt");
    EXPECT_EQ(file.oldPath, QString("old name.txt"));
    const NumstatCounts counts =
        actor.loadComparisonLineCounts(result.baseCommitSHA, result.compareCommitSHA, true).value(file.path);
    EXPECT_EQ(counts, (NumstatCounts{1, 0})) << "counted under the new name";

    // Both names are passed because a diff limited to the new path has nothing to pair it with:
    // git would show a new file with all 21 lines added instead of one.
    const QList<DiffHunk> hunks = actor.loadCompareFileDiff(result.baseCommitSHA, result.compareCommitSHA, true,
                                                            file.path, file.oldPath, 3, false);
    ASSERT_EQ(hunks.size(), 1);
    int added = 0;
    int removed = 0;
    for (const DiffLine& line : hunks.first().lines) {
        // A comparison adds 1 or 0, so context lines count on neither side.
        added += line.kind == DiffLine::Kind::addition;
        removed += line.kind == DiffLine::Kind::deletion;
    }
    EXPECT_EQ(added, 1) << "the move itself is no change of lines";
    EXPECT_EQ(removed, 0);
}

TEST(RepositoryActorCompare, TheFileDiffFollowsContextAndWhitespaceSettings) {
    TempRepo repo;
    repo.commitFile("a.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "Base");
    repo.createBranch("edit");
    repo.checkout("edit");
    repo.commitFile("a.txt", "1\n2\n3\n4\n5 \n6\n7\n8\n9\n", "Trailing space");
    const RepositoryActor actor = actorFor(repo);
    const RefComparisonResult result = actor.compareRefs("main", "edit", true);
    // Loads the same file between the same two commits and varies only the two settings. There is
    // no old path to give, since the file was not renamed.
    const auto load = [&](int context, bool ignoreWhitespace) {
        return actor.loadCompareFileDiff(result.baseCommitSHA, result.compareCommitSHA, true, "a.txt", std::nullopt,
                                         context, ignoreWhitespace);
    };
    // Stops the test here if no hunk came back, because the next line takes the first one.
    ASSERT_EQ(load(1, false).size(), 1);
    EXPECT_EQ(load(1, false).first().lines.size(), 4) << "one line of context each side, the old and the new line";
    EXPECT_EQ(load(10, false).first().lines.size(), 10);
    EXPECT_TRUE(load(3, true).isEmpty()) << "only whitespace changed";
}
