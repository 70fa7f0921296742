/*
 * Feeds text from git and git-lfs to the parsers for conflict markers, worktree lists and LFS
 * listings and compares the results. Hand-written text covers the odd cases, output of the real
 * tools run in temporary repositories the common ones, and random text the rest. Conflict segments
 * are flattened to strings by describeSegments, or joined back into the input by rejoined, so one
 * comparison covers a whole parse; worktrees and LFS files are compared as whole values. The test
 * on real LFS output skips itself where git-lfs is not installed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "support/TempRepo.h"

namespace {

using ConflictSegment = ConflictFileDocument::ConflictSegment;

// Line feeds go between the texts, not after the last, so a text that ends in one needs a closing
// "": {"a", ""} gives "a\n", {"a"} gives "a".
QString lines(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) list << QString::fromUtf8(text);
    return list.join('\n');
}

// A compact picture of the segments: "common:<text>" or "conflict:<index>:<start>-<end>:<ours label>:<theirs
// label>:<ours>|<base or ->|<theirs>", so a whole parse compares in one expectation.
QStringList describeSegments(const QList<ConflictSegment>& segments) {
    QStringList pictures;
    for (const ConflictSegment& segment : segments) {
        if (const auto* common = std::get_if<ConflictSegment::Common>(&segment.content)) {
            pictures << "common:" + common->text().toString();
        } else {
            const ConflictBlock& block = std::get<ConflictBlock>(segment.content);
            // The five texts go into one arg call, which fills %4 to %8 in a single pass, so a
            // "%5" inside a conflict side is not taken for a placeholder. An absent base prints
            // "-" and an empty one prints nothing: "b|-|c" against "x||z".
            pictures << QStringLiteral("conflict:%1:%2-%3:%4:%5:%6|%7|%8")
                            .arg(block.index)
                            .arg(block.startLine)
                            .arg(block.endLine)
                            .arg(block.oursLabel, block.theirsLabel, block.oursContent,
                                 block.baseContent.value_or("-"), block.theirsContent);
        }
    }
    return pictures;
}

// The text the resolver writes back when every block stays unresolved.
QString rejoined(const QList<ConflictSegment>& segments) {
    QStringList texts;
    for (const ConflictSegment& segment : segments) {
        if (const auto* common = std::get_if<ConflictSegment::Common>(&segment.content))
            texts << common->text().toString();
        else
            texts << std::get<ConflictBlock>(segment.content).writtenText();
    }
    // The segments do not hold the line feed at their borders; this join puts it back. For "a", a
    // block and "d\n" it gives "a\n", the block's text, then "\nd\n".
    return texts.join('\n');
}

struct WorktreeFlags {
    bool isMain = false;
    bool isBare = false;
    bool isDetached = false;
    bool isLocked = false;
};

WorktreeItem worktree(const QString& path, const QString& headSHA, const QString& branch, WorktreeFlags flags) {
    // The values are given by position, so their order must stay that of WorktreeItem's fields;
    // four neighbouring bools can swap without a compile error.
    return {path, headSHA, branch, flags.isMain, flags.isBare, flags.isDetached, flags.isLocked};
}

// Returns null both when there is no block and when there is a second one, so a non-null result
// proves exactly one. The pointer points into the list passed in, which must outlive it and stay
// unmodified.
const ConflictBlock* onlyBlock(const QList<ConflictSegment>& segments) {
    const ConflictBlock* found = nullptr;
    for (const ConflictSegment& segment : segments) {
        if (const auto* block = std::get_if<ConflictBlock>(&segment.content)) {
            if (found) return nullptr;
            found = block;
        }
    }
    return found;
}

}  // namespace

TEST(ConflictMarkerParser, SplitsTextIntoCommonRunsAndBlocks) {
    struct Case {
        const char* what;
        QString text;
        QStringList segments;
    };
    const Case cases[] = {
        {"one block", lines({"a", "<<<<<<< HEAD", "b", "=======", "c", ">>>>>>> feature", "d", ""}),
         {"common:a", "conflict:1:2-6:HEAD:feature:b|-|c", "common:d\n"}},
        {"a base section", lines({"<<<<<<< ours", "x", "||||||| base", "y", "=======", "z", ">>>>>>> theirs"}),
         {"conflict:1:1-7:ours:theirs:x|y|z"}},
        {"an empty base section", lines({"<<<<<<< ours", "x", "|||||||", "=======", "z", ">>>>>>> theirs"}),
         {"conflict:1:1-6:ours:theirs:x||z"}},
        {"bare markers", lines({"<<<<<<<", "b", "=======", "c", ">>>>>>>"}), {"conflict:1:1-5:HEAD:Incoming:b|-|c"}},
        {"two adjacent blocks",
         lines({"<<<<<<< HEAD", "a", "=======", "b", ">>>>>>> x", "<<<<<<< HEAD", "c", "=======", "d", ">>>>>>> x",
                "tail"}),
         {"conflict:1:1-5:HEAD:x:a|-|b", "conflict:2:6-10:HEAD:x:c|-|d", "common:tail"}},
        {"multi-line sides",
         lines({"<<<<<<< HEAD", "b1", "b2", "=======", "", "c2", ">>>>>>> x"}),
         {"conflict:1:1-7:HEAD:x:b1\nb2|-|\nc2"}},
        {"unexpected markers inside a block are content",
         lines({"<<<<<<< HEAD", "<<<<<<< inner", "=======", "|||||||", "=======", ">>>>>>> x"}),
         {"conflict:1:1-6:HEAD:x:<<<<<<< inner|-||||||||\n======="}},
        {"runs of more than seven marker characters are content",
         lines({"<<<<<<< HEAD", "Title", "==========", "=======", "Other", "=========", ">>>>>>>>", ">>>>>>> x"}),
         {"conflict:1:1-8:HEAD:x:Title\n==========|-|Other\n=========\n>>>>>>>>"}},
        {"an unclosed block stays text, markers included", lines({"a", "<<<<<<< HEAD", "b", "=======", "c"}),
         {"common:a", "common:<<<<<<< HEAD\nb\n=======\nc"}},
        {"a last line that opens a block stays", lines({"a", "<<<<<<< HEAD"}), {"common:a", "common:<<<<<<< HEAD"}},
        {"no markers", lines({"plain", "text", ""}), {"common:plain\ntext\n"}},
        {"the empty text", "", {"common:"}},
        // The line feed ending the closing marker is git's, not a last, empty line of the file.
        {"carriage returns stay in their lines", "<<<<<<< HEAD\r\nb\r\n=======\r\nc\r\n>>>>>>> x\r\n",
         {"conflict:1:1-5:HEAD:x:b\r|-|c\r"}},
    };
    for (const Case& c : cases) {
        const QList<ConflictSegment> segments = GitParsers::parseConflictMarkers(c.text);
        EXPECT_EQ(describeSegments(segments), c.segments) << c.what;
    }
}

TEST(ConflictMarkerParser, BlocksStartUnresolvedAndJoinBackIntoTheText) {
    const QString text = lines({"a", "<<<<<<< HEAD", "b", "=======", "c", ">>>>>>> feature", "d", ""});
    const QList<ConflictSegment> segments = GitParsers::parseConflictMarkers(text);
    const ConflictBlock* block = onlyBlock(segments);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->choice, ConflictResolutionChoice::unresolved);
    EXPECT_EQ(block->customContent, "b");
    EXPECT_EQ(rejoined(segments), text);
    EXPECT_NE(segments[0].id(), segments[2].id());
    // The runs read the text in place: a large file is not held twice.
    EXPECT_EQ(std::get<ConflictSegment::Common>(segments[2].content).text().data(), text.constData() + text.indexOf(u'd'));

    // Blocks cut off in theirs, right after the opening marker and in the base section; each must
    // come back with its markers, or writing the file would lose text.
    for (const QString& unclosed : {lines({"a", "<<<<<<< HEAD", "b", "=======", "c"}), lines({"<<<<<<< x", ""}),
                                    lines({"<<<<<<< x", "y", "||||||| b", "z"})})
        EXPECT_EQ(rejoined(GitParsers::parseConflictMarkers(unclosed)), unclosed);
}

TEST(ConflictMarkerParser, ReadsRealMergeConflictsInBothStyles) {
    for (const char* style : {"merge", "diff3"}) {
        TempRepo repo;
        repo.commitFile("notes.md", "start\nold\nend\n", "base");
        repo.createBranch("other");
        // The line of ten "=" is ordinary text that stands before git's own divider of seven;
        // taking it for the divider would end ours at "Heading".
        repo.commitFile("notes.md", "start\nHeading\n==========\nours text\nend\n", "ours");
        repo.checkout("other");
        repo.commitFile("notes.md", "start\ntheirs text\nend\n", "theirs");
        repo.checkout("main");
        // The -c setting holds for this command alone. Both branches changed the same line, so the
        // merge has to stop with a nonzero exit code and leave markers in notes.md.
        const TempRepo::GitRun merge = repo.runGit({"-c", QString("merge.conflictStyle=") + style, "merge", "other"});
        ASSERT_NE(merge.exitCode, 0) << style;

        const QString text = QString::fromUtf8(repo.readFile("notes.md"));
        const QList<ConflictSegment> segments = GitParsers::parseConflictMarkers(text);
        const ConflictBlock* block = onlyBlock(segments);
        ASSERT_NE(block, nullptr) << style << "\n" << text.toStdString();
        EXPECT_EQ(block->oursLabel, "HEAD") << style;
        EXPECT_EQ(block->theirsLabel, "other") << style;
        EXPECT_EQ(block->oursContent, "Heading\n==========\nours text") << style;
        EXPECT_EQ(block->theirsContent, "theirs text") << style;
        // The base section is written in diff3 style, where it holds "old"; in merge style the
        // base must be absent rather than empty.
        EXPECT_EQ(block->baseContent, QString(style) == "diff3" ? std::optional<QString>("old") : std::nullopt)
            << style;
        EXPECT_EQ(block->startLine, 2) << style;
        // The unresolved form has no base section, so only a two-sided conflict joins back unchanged.
        if (QString(style) == "merge") {
            EXPECT_EQ(rejoined(segments), text);
        }
    }
}

TEST(WorktreeParser, ReadsBlocksAndFlags) {
    // Each record pins a rule: the first is the main worktree; "locked" counts with or without a
    // reason; a blank at the end of a path is kept; a ref outside refs/heads keeps its full name;
    // "prunable" changes nothing; a record with no worktree line is dropped, so four records give
    // three items.
    const QString output = lines({
        "worktree /repo",
        "HEAD 1111111111111111111111111111111111111111",
        "branch refs/heads/main",
        "",
        "worktree /repo/wt",
        "HEAD 2222222222222222222222222222222222222222",
        "detached",
        "locked on a removable disk",
        "",
        "worktree /elsewhere/path ending in a blank ",
        "HEAD 3333333333333333333333333333333333333333",
        "branch refs/remotes/origin/odd",
        "locked",
        "prunable gitdir file points to non-existent location",
        "",
        "HEAD 4444444444444444444444444444444444444444",
        "branch refs/heads/orphan-block-without-path",
        "",
    });
    const QList<WorktreeItem> worktrees = GitParsers::parseWorktrees(output);
    const QList<WorktreeItem> expected{
        worktree("/repo", "1111111111111111111111111111111111111111", "main", {.isMain = true}),
        worktree("/repo/wt", "2222222222222222222222222222222222222222", "(detached HEAD)",
                 {.isDetached = true, .isLocked = true}),
        worktree("/elsewhere/path ending in a blank ", "3333333333333333333333333333333333333333",
                 "refs/remotes/origin/odd", {.isLocked = true}),
    };
    EXPECT_EQ(worktrees, expected);

    // CR LF ends are accepted, and the record counts although no blank line closes it. Without a
    // HEAD line the SHA is empty.
    const QList<WorktreeItem> bare = GitParsers::parseWorktrees(u"worktree /srv/repo.git\r\nbare\r\n");
    const QList<WorktreeItem> expectedBare{worktree("/srv/repo.git", "", "(bare)", {.isMain = true, .isBare = true})};
    EXPECT_EQ(bare, expectedBare);
}

TEST(WorktreeParser, ReadsARealWorktreeList) {
    TempRepo repo;
    repo.commitFile("a.txt", "1\n", "first");
    TempRepo folder(TempRepo::Kind::empty);
    // git prints resolved paths, while the temporary folder may lie behind a symbolic link, so the
    // expected paths are made canonical before the comparison.
    const QString base = QDir(folder.path()).canonicalPath();
    const QString onBranch = base + "/wt with blank";
    const QString lockedDetached = base + "/detached";
    const QString gone = base + "/gone";
    repo.git({"worktree", "add", "--quiet", "-b", "feature/wt", onBranch});
    repo.git({"worktree", "add", "--quiet", "--detach", lockedDetached});
    repo.git({"worktree", "lock", "--reason", "on a disk", lockedDetached});
    repo.git({"worktree", "add", "--quiet", "--detach", gone});
    // The folder goes but git's record of the worktree stays, so the list must still hold it.
    QDir(gone).removeRecursively();

    const QList<WorktreeItem> worktrees = GitParsers::parseWorktrees(repo.git({"worktree", "list", "--porcelain"}));
    const QString head = repo.head();
    const QList<WorktreeItem> expected{
        worktree(QDir(repo.path()).canonicalPath(), head, "main", {.isMain = true}),
        worktree(lockedDetached, head, "(detached HEAD)", {.isDetached = true, .isLocked = true}),
        worktree(gone, head, "(detached HEAD)", {.isDetached = true}),
        worktree(onBranch, head, "feature/wt", {}),
    };  // git lists linked worktrees by path
    EXPECT_EQ(worktrees, expected);

    TempRepo bareRepo(TempRepo::Kind::bare);
    const QList<WorktreeItem> bare = GitParsers::parseWorktrees(bareRepo.git({"worktree", "list", "--porcelain"}));
    ASSERT_EQ(bare.size(), 1);
    EXPECT_TRUE(bare[0].isBare);
    EXPECT_EQ(bare[0].branch, "(bare)");
    EXPECT_EQ(bare[0].headSHA, "");
}

TEST(LFSParsers, ReadTrackedPatternsAndStopAtTheExcludedOnes) {
    const QString output = lines({
        "Listing tracked patterns",
        "    *.psd (.gitattributes)",
        "    design/*.zip (design/.gitattributes)",
        "    no source given",
        "     (.gitattributes)",
        "Listing excluded patterns",
        "    *.tmp (.gitattributes)",
        "",
    });
    // The line without a source and the one without a pattern are skipped, and reading stops at
    // "Listing excluded patterns", so "*.tmp" is missing from both results.
    EXPECT_EQ(GitParsers::parseLFSTrackOutput(output), (QStringList{"*.psd", "design/*.zip"}));
    EXPECT_EQ(GitParsers::parseLFSTrackedPatterns(output),
              (QList<GitParsers::LFSTrackedPattern>{{"*.psd", ".gitattributes"}, {"design/*.zip", "design/.gitattributes"}}));
}

TEST(LFSParsers, ReadFileLines) {
    const QString output = lines({
        "ebaa2fac2d * art/a b.psd (1.2 MB)",
        "98ea6e4f21 - archive (old).zip (3 B)",
        "1234567890 * no-size.bin",
        "only two",
        "",
        "  abcdef0123   -   spaced.bin (10 KB)  ",
    });
    // "*" marks a downloaded file and "-" one that is not. The size is the bracketed group at the
    // end, so "archive (old).zip (3 B)" keeps "(old)" in its path; with no such group the size is
    // empty. "only two" has too few fields to be a file and is skipped, and extra blanks around
    // the fields are dropped.
    const QList<GitLFSFile> expected{
        {.oid = "ebaa2fac2d", .isDownloaded = true, .path = "art/a b.psd", .sizeText = "1.2 MB"},
        {.oid = "98ea6e4f21", .isDownloaded = false, .path = "archive (old).zip", .sizeText = "3 B"},
        {.oid = "1234567890", .isDownloaded = true, .path = "no-size.bin", .sizeText = ""},
        {.oid = "abcdef0123", .isDownloaded = false, .path = "spaced.bin", .sizeText = "10 KB"},
    };
    EXPECT_EQ(GitParsers::parseLFSFilesOutput(output), expected);
}

TEST(LFSParsers, ReadRealGitLFSOutput) {
    if (QStandardPaths::findExecutable("git-lfs").isEmpty()) GTEST_SKIP() << "git-lfs is not installed";
    TempRepo repo;
    repo.git({"lfs", "install", "--local"});
    repo.git({"lfs", "track", "*.psd", "my file.bin"});
    repo.writeFile("art/a b.psd", QByteArray(2048, 'x'));
    repo.writeFile("small.psd", "tiny");
    repo.stageAll();
    repo.commit("lfs files");
    repo.removeFile("small.psd");

    QStringList patterns = GitParsers::parseLFSTrackOutput(repo.git({"lfs", "track"}));
    // Sorted so that the check does not rest on git-lfs's order. The blank in "my file.bin" comes
    // back as [[:space:]], since blanks separate fields in .gitattributes.
    patterns.sort();
    EXPECT_EQ(patterns, (QStringList{"*.psd", "my[[:space:]]file.bin"}));
    const QList<GitLFSFile> files = GitParsers::parseLFSFilesOutput(repo.git({"lfs", "ls-files", "--size"}));
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].path, "art/a b.psd");
    EXPECT_TRUE(files[0].isDownloaded);
    EXPECT_EQ(files[0].sizeText, "2.0 KB");
    EXPECT_FALSE(files[0].oid.isEmpty());
    EXPECT_EQ(files[1].path, "small.psd");
    EXPECT_FALSE(files[1].isDownloaded);
    EXPECT_EQ(files[1].sizeText, "4 B");
}

TEST(ConflictWorktreeAndLFSParsers, SurviveGarbage) {
    // The fixed seed gives the same 500 texts on every run, so a failure can be repeated.
    QRandomGenerator random(13);
    const char16_t alphabet[] = u"<|=>\n\r\t *-()abdhklortwe";
    for (int round = 0; round < 500; ++round) {
        QString text;
        const int length = random.bounded(300);
        for (int index = 0; index < length; ++index) {
            // The alphabet has 23 characters, its closing null left out by the -1, so pick runs
            // from 0 to 26: 0 to 22 take a character and 23 to 26 a whole marker, 23 being
            // "<<<<<<<". Single characters alone would hardly ever form a marker.
            const int pick = random.bounded(int(std::size(alphabet) - 1) + 4);
            if (pick >= int(std::size(alphabet) - 1))
                text += QStringList{"<<<<<<<", "=======", ">>>>>>>", "|||||||"}[pick - int(std::size(alphabet) - 1)];
            else
                text += QChar(alphabet[pick]);
        }
        // The results are dropped: these calls pass by returning without a crash or an endless
        // loop.
        GitParsers::parseConflictMarkers(text);
        GitParsers::parseWorktrees(text);
        GitParsers::parseLFSTrackOutput(text);
        GitParsers::parseLFSFilesOutput(text);
    }
    EXPECT_TRUE(GitParsers::parseWorktrees({}).isEmpty());
    EXPECT_TRUE(GitParsers::parseLFSFilesOutput(u"\n\n").isEmpty());
}
