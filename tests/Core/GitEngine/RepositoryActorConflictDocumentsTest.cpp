/*
 * Produces real merge conflicts in temporary repositories and checks what loadConflictDocument
 * makes of them, then how a resolution is written back. A document holds the text of the three
 * index stages (base, ours, theirs), the working file, and segments, some of which are conflict
 * blocks. Stage flags tell a missing side from an empty one, and isText tells whether the content
 * could be split at all. The last tests go the other way: saveResolvedConflict writes and stages a
 * text, and resolveConflict takes one whole side.
 */
#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"
#include "support/ConflictingBranches.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Commits `base` on main, `ours` on main and `theirs` on "other" for `file`, then merges "other": a
// conflict git leaves in the file. An absent text deletes the file on that side.
void mergeConflict(const TempRepo& repo, const QString& file, const QByteArray& base,
                   const std::optional<QByteArray>& ours, const std::optional<QByteArray>& theirs) {
    repo.commitFile(file, base, "base");
    repo.createBranch("other");
    // Commits one side on whichever branch is checked out, so the order of the calls and checkouts
    // below decides which side becomes ours.
    const auto change = [&](const std::optional<QByteArray>& content, const QString& message) {
        if (content)
            repo.commitFile(file, *content, message);
        else {
            // The "--" keeps a file name that starts with a dash from being read as an option.
            repo.git({"rm", "-q", "--", file});
            repo.commit(message);
        }
    };
    change(ours, "ours");
    repo.checkout("other");
    change(theirs, "theirs");
    // The merge has to run from main: git puts the current branch in stage 2 (ours) and the merged
    // one in stage 3 (theirs).
    repo.checkout("main");
    // A conflict makes git exit with a non-zero code, which is the expected outcome. A fatal
    // assertion needs a function returning void, and it ends this helper, not the test that called
    // it.
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
}

QList<ConflictBlock> blocksOf(const ConflictFileDocument& document) {
    QList<ConflictBlock> blocks;
    // A segment holds one of several content types; get_if gives null for those that are no
    // conflict block. The blocks keep their order in the file.
    for (const auto& segment : document.segments)
        if (const auto* block = std::get_if<ConflictBlock>(&segment.content)) blocks.append(*block);
    return blocks;
}

}  // namespace

TEST(RepositoryActorConflictDocuments, LoadsStagesAndSplitsSeveralBlocks) {
    TempRepo repo;
    // Lines b and h differ on both sides, and the five unchanged lines c to g between them keep
    // git from joining the two conflicts into one.
    mergeConflict(repo, "src/app/main.c", "a\nb\nc\nd\ne\nf\ng\nh\ni\n", "a\nB1\nc\nd\ne\nf\ng\nH1\ni\n",
                  "a\nB2\nc\nd\ne\nf\ng\nH2\ni\n");
    const ConflictFileDocument document = actorFor(repo).loadConflictDocument("src/app/main.c");
    EXPECT_TRUE(document.isText);
    EXPECT_EQ(document.baseStageText, "a\nb\nc\nd\ne\nf\ng\nh\ni\n");
    EXPECT_EQ(document.oursStageText, "a\nB1\nc\nd\ne\nf\ng\nH1\ni\n");
    EXPECT_EQ(document.theirsStageText, "a\nB2\nc\nd\ne\nf\ng\nH2\ni\n");
    // The raw text is the working file as git left it, conflict markers included, unlike the three
    // stage texts above.
    EXPECT_EQ(document.rawWorkingText, QString::fromUtf8(repo.readFile("src/app/main.c")));
    const auto blocks = blocksOf(document);
    ASSERT_EQ(blocks.size(), 2);
    // The content of a block comes without its final line break: "B1", not "B1\n".
    EXPECT_EQ(blocks[0].oursContent, "B1");
    EXPECT_EQ(blocks[1].theirsContent, "H2");
}

TEST(RepositoryActorConflictDocuments, MissingStagesAreEmptyAndFlagged) {
    {  // add/add: no common ancestor
        TempRepo repo;
        // mergeConflict always commits a base version of the file, so this case is built by hand.
        // The seed commit gives the branches a shared ancestor that does not contain new.txt.
        repo.commitFile("seed.txt", "seed\n", "seed");
        repo.createBranch("other");
        repo.commitFile("new.txt", "ours\n", "ours");
        repo.checkout("other");
        repo.commitFile("new.txt", "theirs\n", "theirs");
        repo.checkout("main");
        ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
        const ConflictFileDocument document = actorFor(repo).loadConflictDocument("new.txt");
        EXPECT_EQ(document.baseStageText, "");
        EXPECT_EQ(document.oursStageText, "ours\n");
        EXPECT_EQ(blocksOf(document).size(), 1);
    }
    {  // modify/delete: theirs deleted the file, the working file holds ours without markers
        TempRepo repo;
        mergeConflict(repo, "gone.txt", "base\n", QByteArray("changed\n"), std::nullopt);
        const ConflictFileDocument document = actorFor(repo).loadConflictDocument("gone.txt");
        EXPECT_TRUE(document.hasOursStage);
        // The flag is what tells a deleted side from an emptied one, as the stage text is "" in
        // both cases.
        EXPECT_FALSE(document.hasTheirsStage);
        EXPECT_EQ(document.theirsStageText, "");
        EXPECT_TRUE(blocksOf(document).isEmpty());
        EXPECT_EQ(document.rawWorkingText, "changed\n");
    }
}

TEST(RepositoryActorConflictDocuments, BinaryAndNonUTF8FilesAreFlaggedNotSplit) {
    // The explicit length 8 is needed because the constructor would otherwise stop at the NUL
    // after "bin". In the second value the byte E9 opens a three-byte sequence in UTF-8 but a line
    // break follows, so the text cannot be decoded.
    for (const QByteArray& theirs : {QByteArray("bin\0ary\n", 8), QByteArray("caf\xe9\n")}) {
        TempRepo repo;
        mergeConflict(repo, "data.bin", "base\n", QByteArray("ours\n"), theirs);
        const ConflictFileDocument document = actorFor(repo).loadConflictDocument("data.bin");
        EXPECT_FALSE(document.isText);
        EXPECT_TRUE(document.segments.isEmpty());
        EXPECT_EQ(document.rawWorkingText, "");
    }
}

TEST(RepositoryActorConflictDocuments, AStageBeyondTheBoundIsNeverReadAndLeavesOnlyWholeSides) {
    TempRepo repo;
    // One byte more than the bound, the smallest size that is too large.
    QByteArray large(ConflictFileDocument::maxTextBytes + 1, 'x');
    large[0] = '\0';  // binary, so git leaves the conflict without merging the contents
    mergeConflict(repo, "huge.bin", "base\n", QByteArray("ours\n"), large);
    ConflictFileDocument document;
    const QStringList commands = gitCommandsDuring([&] { document = actorFor(repo).loadConflictDocument("huge.bin"); });
    EXPECT_TRUE(document.hasOursStage);
    EXPECT_TRUE(document.hasTheirsStage) << "a stage too large to read is still there";
    EXPECT_FALSE(document.isText);
    // The bound applies to each stage by itself: the small base is still read although the
    // document as a whole is no text.
    EXPECT_EQ(document.baseStageText, "base\n");
    EXPECT_EQ(document.theirsStageText, "");
    for (const QString& command : commands) {
        // ":3:" names the index stage of theirs. "cat-file -s" prints only the size of the object,
        // so its content is not loaded.
        if (command.contains(":3:huge.bin")) {
            EXPECT_TRUE(command.startsWith("cat-file -s ")) << command.toStdString();
        }
    }
}

TEST(RepositoryActorConflictDocuments, KeepsCarriageReturnsAndAMissingFinalNewline) {
    TempRepo repo;
    mergeConflict(repo, "crlf.txt", "a\r\nb\r\nc", "a\r\nX\r\nc", "a\r\nY\r\nc");
    const ConflictFileDocument document = actorFor(repo).loadConflictDocument("crlf.txt");
    const auto blocks = blocksOf(document);
    ASSERT_EQ(blocks.size(), 1);
    // Lines are split at the line feed alone, so the carriage return stays part of the content and
    // survives saving.
    EXPECT_EQ(blocks[0].oursContent, "X\r");
    EXPECT_FALSE(document.rawWorkingText.endsWith(u'\n'));
}

TEST(RepositoryActorConflictDocuments, SavesAndStagesOrReportsTheFailure) {
    TempRepo repo;
    // A name that looks like an option checks that the path is passed to git as a path.
    makeConflictingBranches(repo, {"-dash.txt"});
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    const RepositoryActor actor = actorFor(repo);
    actor.saveResolvedConflict("-dash.txt", "resolved\n", /*stageFile*/ true);
    EXPECT_EQ(repo.readFile("-dash.txt"), "resolved\n");
    // "M" in the first column and a blank in the second mean that the index differs from HEAD and
    // the working file matches the index: the conflict is gone and the text is staged.
    EXPECT_EQ(repo.statusPorcelain().trimmed(), "M  -dash.txt");

    // The two failures differ in type: a folder that does not exist is a file system error, a path
    // that leaves the repository is a git error.
    EXPECT_THROW(actor.saveResolvedConflict("missing/folder/x.txt", "x", true), FileSystemError);
    EXPECT_THROW(actor.saveResolvedConflict("../outside.txt", "x", true), GitCLIError);
}

TEST(RepositoryActorConflictDocuments, TakingTheSideThatDeletedRemovesTheFile) {
    TempRepo repo;
    mergeConflict(repo, "gone.txt", "base\n", QByteArray("changed\n"), std::nullopt);
    // Not ours means theirs, the side on which mergeConflict deleted the file.
    actorFor(repo).resolveConflict("gone.txt", /*useOurs*/ false);
    EXPECT_FALSE(repo.fileExists("gone.txt"));
    EXPECT_EQ(repo.statusPorcelain(), "D  gone.txt") << "removed, not staged as an empty file";
}
