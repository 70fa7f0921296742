#include "Core/GitEngine/BoundedDiffRead.h"
#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

namespace {

// A file of `count` numbered lines, every eighth of which `changed` rewrites: one one-line hunk each.
QByteArray everyEighthLine(int count, bool changed) {
    QByteArray text;
    for (int number = 0; number < count; ++number)
        text += (changed && number % 8 == 4 ? "changed " : "line ") + QByteArray::number(number) + '\n';
    return text;
}

qsizetype lineCount(const QList<DiffHunk>& hunks) {
    qsizetype count = 0;
    for (const DiffHunk& hunk : hunks) count += hunk.lines.size() + 1;  // and its header
    return count;
}

QList<QString> headers(const QList<DiffHunk>& hunks) {
    QList<QString> list;
    for (const DiffHunk& hunk : hunks) list.append(hunk.header);
    return list;
}

}  // namespace

TEST(RepositoryActorBoundedDiff, ShowsTheWholeHunksWithinTheBoundAndSaysTheDiffGoesOn) {
    // 12,500 hunks of nine lines: more than twice the lines the bound reads.
    TempRepo repo;
    repo.commitFile("big.txt", everyEighthLine(100'000, false), "base");
    repo.writeFile("big.txt", everyEighthLine(100'000, true));
    const QString commit = [&] {
        repo.stage({"big.txt"});
        const QString sha = repo.commit("every eighth line");
        repo.git({"reset", "--quiet", "--soft", "HEAD~1"});
        repo.git({"reset", "--quiet"});
        return sha;
    }();
    const QList<DiffHunk> gits = GitParsers::parseUnifiedDiff(
        repo.runGit({"diff", "--no-color", "-U3", "--", "big.txt"}).standardOutput, false);
    ASSERT_EQ(gits.size(), 12'500);

    const RepositoryActor actor = actorFor(repo);
    const DiffHunkList workingCopy = actor.loadWorkingCopyDiff(FileChange{.path = "big.txt"}, false, 3);
    const DiffHunkList inCommit = actor.loadCommitFileDiff(commit, "big.txt", 3);
    for (const DiffHunkList* shown : {&workingCopy, &inCommit}) {
        EXPECT_TRUE(shown->isCut);
        EXPECT_LE(lineCount(*shown), BoundedDiffRead::maxLines);
        // Every hunk shown is whole, and the hunks stop only where the bound leaves no room for the next.
        ASSERT_GT(shown->size(), 0);
        EXPECT_EQ(headers(*shown), headers(gits.first(shown->size())));
        EXPECT_EQ(shown->last().lines.size(), gits[shown->size() - 1].lines.size());
        EXPECT_GT(lineCount(*shown) + 2 * lineCount(gits.first(1)), BoundedDiffRead::maxLines);
    }

    // Staging acts on what is shown; a line past it is not found, and nothing is staged.
    const DiffLine& firstChange = workingCopy.first().lines[3];
    ASSERT_EQ(firstChange.kind, DiffLine::Kind::deletion);
    const DiffLine& lastChange = gits.last().lines[3];
    actor.stageSpecificLines("big.txt", false, {RepositoryActor::LineSelectionKey(firstChange)}, 3);
    EXPECT_TRUE(repo.showIndexFile("big.txt").startsWith("line 0\nline 1\nline 2\nline 3\nline 5\n"));
    const QString indexBefore = repo.showIndexFile("big.txt");
    EXPECT_THROW(actor.stageSpecificLines("big.txt", false, {RepositoryActor::LineSelectionKey(lastChange)}, 3),
                 GitCLIError);
    EXPECT_EQ(repo.showIndexFile("big.txt"), indexBefore);
}

TEST(RepositoryActorBoundedDiff, ALineLongerThanTheBoundShowsNoHunkAndSaysTheDiffGoesOn) {
    TempRepo repo;
    repo.commitFile("line.txt", "short\n", "base");
    repo.writeFile("line.txt", QByteArray(BoundedDiffRead::maxBytes + 1, 'x') + '\n');
    const DiffHunkList shown = actorFor(repo).loadWorkingCopyDiff(FileChange{.path = "line.txt"}, false, 3);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(shown.isCut);
}
