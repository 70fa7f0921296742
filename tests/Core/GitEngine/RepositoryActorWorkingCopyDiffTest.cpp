/*
 * Checks how an actor shows a working-copy file as one change from HEAD to the working tree, with
 * each changed line marked as staged or not, and how it previews untracked files and shortens the
 * raw staged diff. Expected hunks are either written out by hand, marks included, or taken from
 * git's own diffs through the project's parser and compared without marks. The tests bring a
 * temporary repository into a given mix of HEAD, index and working-tree states, then ask the
 * actor. The entry passed in matters as much as the files, since its status and image flag decide
 * whether git is run.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"
#include "WorkingCopyActorTesting.h"
#include "support/ConflictingBranches.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include <sys/stat.h>

namespace {

FileChange entry(const QString& path, FileStatus status = FileStatus::modified, bool isStaged = false) {
    return FileChange{.path = path, .status = status, .isStaged = isStaged};
}

// A context line has a number on both sides, and these drift apart once lines are added or removed
// above it. It is never marked staged.
ShownLine context(int oldNumber, int newNumber, const QString& content) {
    return {DiffLine::Kind::context, oldNumber, newNumber, content, false};
}
// An added line has no place in the old file, so its old number is null rather than 0; a deleted
// line mirrors this.
ShownLine added(int newNumber, const QString& content, bool staged) {
    return {DiffLine::Kind::addition, std::nullopt, newNumber, content, staged};
}
ShownLine deleted(int oldNumber, const QString& content, bool staged) {
    return {DiffLine::Kind::deletion, oldNumber, std::nullopt, content, staged};
}

QByteArray numberedLines(int count) {
    QByteArray text;
    for (int number = 1; number <= count; ++number) text += "line " + QByteArray::number(number) + '\n';
    return text;
}

// The hunks a working-copy file shows when the change from HEAD is read with `git diff HEAD -- <path>`
// itself: that diff when it succeeds and is not empty, else the staged diff when it is not empty, else the
// unstaged one. Marks aside, the loader must show exactly these.
struct ShownHunk {
    QString header;
    QList<ShownLine> lines;
    // Headers take part in the comparison, so wrong line ranges fail even when the lines agree.
    bool operator==(const ShownHunk&) const = default;
};

// Drops the staged marks, because the reference hunks are parsed from a single diff that cannot
// tell which side a line came from.
QList<ShownHunk> shape(const QList<DiffHunk>& hunks) {
    QList<ShownHunk> shown;
    for (const DiffHunk& hunk : hunks) {
        QList<ShownLine> lines = shownLines(hunk);
        for (ShownLine& line : lines) line.isStaged = false;
        shown.append({hunk.header, lines});
    }
    return shown;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShownHunk.
void PrintTo(const ShownHunk& hunk, std::ostream* out) {
    *out << hunk.header.toStdString() << " [";
    for (const ShownLine& line : hunk.lines) PrintTo(line, out);
    *out << "]";
}

QList<ShownHunk> hunksShownThroughHeadDiff(const TempRepo& repo, const QString& path, bool ignoreWhitespace) {
    // Three lines of context, the same number the tests pass to the loader; with another number
    // the headers would differ.
    QStringList options = unifiedDiffOptions(3);
    if (ignoreWhitespace) options << "-w";
    // The literal form keeps a name such as dir/[ab].c from also matching dir/a.c.
    const QStringList pathspec{"--", literalPathspec(path)};
    // runGit hands back the exit code, which is needed here: without a commit HEAD does not
    // resolve and this diff fails.
    const TempRepo::GitRun head = repo.runGit(QStringList{"diff"} + options + QStringList{"HEAD"} + pathspec);
    const QByteArray staged = repo.runGit(QStringList{"diff", "--cached"} + options + pathspec).standardOutput;
    const QByteArray unstaged = repo.runGit(QStringList{"diff"} + options + pathspec).standardOutput;
    // Example: an edit to f is staged and then undone in the working tree. The diff from HEAD
    // succeeds but is empty, the staged one is not, so the staged edit is shown.
    const QByteArray& shown = head.exitCode == 0 && !head.standardOutput.trimmed().isEmpty() ? head.standardOutput
                              : !staged.trimmed().isEmpty()                                  ? staged
                                                                                             : unstaged;
    return shape(GitParsers::parseUnifiedDiff(shown, false));
}

}  // namespace

TEST(RepositoryActorWorkingCopyDiff, MarksEachLineWithItsSideWhenAFileHasStagedAndUnstagedEdits) {
    TempRepo repo;
    repo.commitFile("f", numberedLines(12), "base");
    QByteArray staged = numberedLines(12);
    staged.replace("line 2\n", "line 2\nS\n").replace("line 3\n", "");
    repo.writeFile("f", staged);
    repo.stage({"f"});
    QByteArray working = staged;
    working.replace("line 4\n", "line 4\nU\n").replace("line 11\n", "line 11\nU2\n");
    repo.writeFile("f", working);

    // Both entries of the file show the same change from HEAD to the working tree.
    for (const bool isStaged : {true, false}) {
        const QList<DiffHunk> hunks =
            actorFor(repo).loadWorkingCopyDiff(entry("f", FileStatus::modified, isStaged), false, 1);
        ASSERT_EQ(hunks.size(), 2);
        EXPECT_EQ(shownLines(hunks[0]),
                  (QList<ShownLine>{context(2, 2, "line 2"), deleted(3, "line 3", true), added(3, "S", true),
                                    context(4, 4, "line 4"), added(5, "U", false), context(5, 6, "line 5")}));
        EXPECT_FALSE(hunks[0].isStaged);  // a hunk with lines of both sides
        EXPECT_EQ(shownLines(hunks[1]),
                  (QList<ShownLine>{context(11, 12, "line 11"), added(13, "U2", false), context(12, 14, "line 12")}));
        EXPECT_FALSE(hunks[1].isStaged);
    }
}

TEST(RepositoryActorWorkingCopyDiff, AConflictedFileHasNothingStaged) {
    TempRepo repo;
    makeConflictingBranches(repo, {"f"});
    // The merge has to stop with a conflict. The index then holds the versions of both sides and
    // their base for f, but no merged entry that could count as staged.
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    ASSERT_EQ(repo.statusPorcelain(), "UU f");

    const QList<DiffHunk> hunks = actorFor(repo).loadWorkingCopyDiff(entry("f", FileStatus::conflicted), false, 3);
    ASSERT_FALSE(hunks.isEmpty());
    // Without this, hunks made of context lines alone would pass the loop.
    bool hasChanges = false;
    for (const DiffHunk& hunk : hunks) {
        EXPECT_FALSE(hunk.isStaged);
        for (const DiffLine& line : hunk.lines) {
            EXPECT_FALSE(line.isStaged) << line.content.toStdString();
            hasChanges = hasChanges || line.kind != DiffLine::Kind::context;
        }
    }
    EXPECT_TRUE(hasChanges) << "the conflict's lines are shown";
}

TEST(RepositoryActorWorkingCopyDiff, ShowsTheChangeFromHeadAsGitsOwnHeadDiffDoes) {
    const QByteArray base = numberedLines(12);
    QByteArray firstEdit = base;
    firstEdit.replace("line 2\n", "line 2 edited\n");
    QByteArray bothEdits = firstEdit;
    bothEdits.replace("line 11\n", "");
    // Lives outside the loop because the submodule case clones it into its own repository, which
    // is new for every case.
    TempRepo submoduleSource;
    submoduleSource.commitFile("s", "s\n", "start");
    struct Case {
        const char* name;
        std::function<void(const TempRepo&)> arrange;
        QStringList paths;
    };
    // Every case starts from one commit that holds f with the base text. A rename lists both
    // names, since the old path shows a change of its own.
    const Case cases[] = {
        {"unstaged edit", [&](const TempRepo& r) { r.writeFile("f", firstEdit); }, {"f"}},
        {"staged edit", [&](const TempRepo& r) { r.writeFile("f", firstEdit); r.stage({"f"}); }, {"f"}},
        {"partially staged",
         [&](const TempRepo& r) { r.writeFile("f", firstEdit); r.stage({"f"}); r.writeFile("f", bothEdits); },
         {"f"}},
        {"staged, then undone in the working tree",
         [&](const TempRepo& r) { r.writeFile("f", firstEdit); r.stage({"f"}); r.writeFile("f", base); }, {"f"}},
        {"added", [&](const TempRepo& r) { r.writeFile("new", "a\nb\n"); r.stage({"new"}); }, {"new"}},
        {"added, then edited",
         [&](const TempRepo& r) { r.writeFile("new", "a\nb\n"); r.stage({"new"}); r.writeFile("new", "a\nc\n"); },
         {"new"}},
        {"added, then emptied",
         [&](const TempRepo& r) { r.writeFile("new", "a\n"); r.stage({"new"}); r.writeFile("new", ""); }, {"new"}},
        {"added, then deleted",
         [&](const TempRepo& r) { r.writeFile("new", "a\n"); r.stage({"new"}); r.removeFile("new"); }, {"new"}},
        {"intent to add", [&](const TempRepo& r) { r.writeFile("new", "a\n"); r.git({"add", "-N", "new"}); }, {"new"}},
        {"deletion staged", [&](const TempRepo& r) { r.git({"rm", "-q", "f"}); }, {"f"}},
        {"deletion not staged", [&](const TempRepo& r) { r.removeFile("f"); }, {"f"}},
        {"edited, then deleted",
         [&](const TempRepo& r) { r.writeFile("f", firstEdit); r.stage({"f"}); r.removeFile("f"); }, {"f"}},
        {"out of the index, kept in the working tree",
         [&](const TempRepo& r) { r.git({"rm", "-q", "--cached", "f"}); r.writeFile("f", firstEdit); }, {"f"}},
        {"renamed", [&](const TempRepo& r) { r.git({"mv", "f", "g"}); }, {"g", "f"}},
        {"renamed, then edited",
         [&](const TempRepo& r) { r.git({"mv", "f", "g"}); r.writeFile("g", firstEdit); }, {"g", "f"}},
        {"mode staged, content not",
         [&](const TempRepo& r) { r.git({"update-index", "--chmod=+x", "f"}); r.writeFile("f", firstEdit); },
         {"f"}},
        {"mode and an edit staged, another edit not",
         [&](const TempRepo& r) {
             // The executable bit is set in the index alone, and after staging, because staging f
             // again would take the mode back from the working file.
             r.writeFile("f", firstEdit); r.stage({"f"}); r.git({"update-index", "--chmod=+x", "f"});
             r.writeFile("f", bothEdits);
         },
         {"f"}},
        {"an edit staged, the mode and another edit not",
         [&](const TempRepo& r) {
             r.writeFile("f", firstEdit); r.stage({"f"}); r.writeFile("f", bothEdits);
             // Changes the working file alone; the index keeps the mode recorded when f was
             // staged. A failed ASSERT here leaves just the lambda, and the case still goes on to
             // its comparison.
             ASSERT_EQ(::chmod(r.filePath("f").toLocal8Bit().constData(), 0755), 0);
         },
         {"f"}},
        {"mode staged where the file system keeps none, edits on both sides",
         [&](const TempRepo& r) {
             // With this setting git disregards the executable bit of working files, so the mode
             // in the index shows up as a staged change and not as one undone in the working tree.
             r.git({"config", "core.fileMode", "false"});
             r.writeFile("f", firstEdit); r.stage({"f"}); r.git({"update-index", "--chmod=+x", "f"});
             r.writeFile("f", bothEdits);
         },
         {"f"}},
        {"a link changed on both sides",
         [&](const TempRepo& r) {
             // Git stores a link's target as its content, so HEAD, index and working tree hold
             // "f", "g" and "h". QFile::link does not overwrite, hence the removals in between.
             ASSERT_TRUE(QFile::link("f", r.filePath("l"))); r.stage({"l"}); r.commit("link");
             QFile::remove(r.filePath("l")); ASSERT_TRUE(QFile::link("g", r.filePath("l"))); r.stage({"l"});
             QFile::remove(r.filePath("l")); ASSERT_TRUE(QFile::link("h", r.filePath("l")));
         },
         {"l"}},
        {"a file turned into a link, then changed",
         [&](const TempRepo& r) {
             // HEAD and the working tree have a regular file while the index has a link, so the
             // staged and unstaged diffs each change the file's type but the diff from HEAD does
             // not.
             r.removeFile("f"); ASSERT_TRUE(QFile::link("g", r.filePath("f"))); r.stage({"f"});
             QFile::remove(r.filePath("f")); r.writeFile("f", bothEdits);
         },
         {"f"}},
        {"a submodule moved on both sides",
         [&](const TempRepo& r) {
             // Git may refuse to clone a submodule from a local path unless this setting allows
             // it; -c applies it to this one command.
             r.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", submoduleSource.path(), "sub"});
             r.commit("submodule");
             // The first empty commit is staged as the submodule's new position, the second is
             // merely checked out, so HEAD, index and working tree name three different commits.
             r.git({"-C", "sub", "commit", "-q", "--allow-empty", "-m", "staged"}); r.stage({"sub"});
             r.git({"-C", "sub", "commit", "-q", "--allow-empty", "-m", "checked out"});
         },
         {"sub"}},
        {"white space staged, an edit not",
         [&](const TempRepo& r) {
             QByteArray spaced = base;
             spaced.replace("line 5\n", "line  5\n");
             r.writeFile("f", spaced); r.stage({"f"});
             spaced.replace("line 9\n", "line 9 edited\n");
             r.writeFile("f", spaced);
         },
         {"f"}},
        {"names that are patterns",
         [&](const TempRepo& r) {
             // Read as a pattern, dir/[ab].c matches dir/a.c. That file is changed as well, so a
             // path not taken literally would bring in the other file's diff.
             r.writeFile("dir/[ab].c", "x\n"); r.stage({"dir"}); r.commit("patterns");
             r.writeFile("dir/a.c", "y\n"); r.stage({"dir"});
             r.writeFile("dir/[ab].c", "x\nz\n"); r.stage({":(literal)dir/[ab].c"});
             r.writeFile("dir/[ab].c", "w\nx\nz\n");
         },
         {"dir/[ab].c", "dir/a.c"}},
        {"conflicted",
         [&](const TempRepo& r) {
             r.createBranch("other"); r.checkout("other"); r.commitFile("f", firstEdit, "theirs");
             r.checkout("main"); r.commitFile("f", "other text\n", "ours");
             r.runGit({"merge", "-q", "other"});
         },
         {"f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRepo repo;
        repo.commitFile("f", base, "base");
        c.arrange(repo);
        for (const QString& path : c.paths)
            for (const bool ignoreWhitespace : {false, true}) {
                SCOPED_TRACE(path.toStdString() + (ignoreWhitespace ? ", white space ignored" : ""));
                EXPECT_EQ(shape(actorFor(repo).loadWorkingCopyDiff(entry(path), ignoreWhitespace, 3)),
                          hunksShownThroughHeadDiff(repo, path, ignoreWhitespace));
            }
    }

    // Without a commit, a file changed on both sides shows its staged text.
    TempRepo unborn;
    // The diff from HEAD fails without a commit, so the reference falls back to the staged diff:
    // it has "a" but not the later "b".
    unborn.writeFile("f", "a\n"); unborn.stage({"f"}); unborn.writeFile("f", "a\nb\n");
    for (const bool ignoreWhitespace : {false, true})
        EXPECT_EQ(shape(actorFor(unborn).loadWorkingCopyDiff(entry("f", FileStatus::added, true), ignoreWhitespace, 3)),
                  hunksShownThroughHeadDiff(unborn, "f", ignoreWhitespace));
}

TEST(RepositoryActorWorkingCopyDiff, AHunkIsStagedWhenAllItsChangedLinesAre) {
    struct Case {
        const char* name;
        bool stageFirstEdit;
        bool stageSecondEdit;
    };
    for (const Case& c :
         {Case{"all staged", true, true}, Case{"all unstaged", false, false}, Case{"first hunk staged", true, false}}) {
        SCOPED_TRACE(c.name);
        TempRepo repo;
        repo.commitFile("f", numberedLines(20), "base");
        QByteArray text = numberedLines(20);
        text.replace("line 2\n", "line 2 changed\n");
        repo.writeFile("f", text);
        // Staging takes the whole file as it is now. Staged here, the index has the first edit
        // alone; staged after the second edit it has both, so there is no case with just the
        // second hunk staged.
        if (c.stageFirstEdit) repo.stage({"f"});
        text.replace("line 18\n", "");
        repo.writeFile("f", text);
        if (c.stageSecondEdit) repo.stage({"f"});

        const QList<DiffHunk> hunks = actorFor(repo).loadWorkingCopyDiff(entry("f"), false, 3);
        ASSERT_EQ(hunks.size(), 2);
        EXPECT_EQ(hunks[0].isStaged, c.stageFirstEdit);
        EXPECT_EQ(hunks[1].isStaged, c.stageSecondEdit);
        for (const DiffHunk& hunk : hunks)
            for (const DiffLine& line : hunk.lines)
                EXPECT_EQ(line.isStaged, line.kind != DiffLine::Kind::context && hunk.isStaged) << line.content.toStdString();
    }
}

TEST(RepositoryActorWorkingCopyDiff, WithoutCommitsShowsTheStagedTextElseTheUnstagedOne) {
    TempRepo repo;
    repo.writeFile("f", "a\nb\n");
    repo.stage({"f"});
    repo.writeFile("f", "a\nb\nc\n");
    const QList<DiffHunk> staged = actorFor(repo).loadWorkingCopyDiff(entry("f", FileStatus::added, true), false, 3);
    ASSERT_EQ(staged.size(), 1);
    EXPECT_EQ(shownLines(staged[0]), (QList<ShownLine>{added(1, "a", true), added(2, "b", true)}));

    // Git needs -f here, because the staged text differs from the working file and there is no
    // commit that has it.
    repo.git({"rm", "--cached", "-q", "-f", "f"});
    // Intent to add records the path without its content. The staged diff is therefore empty and
    // the unstaged one shows all three lines as added.
    repo.git({"add", "-N", "f"});
    const QList<DiffHunk> unstaged = actorFor(repo).loadWorkingCopyDiff(entry("f", FileStatus::added), false, 3);
    ASSERT_EQ(unstaged.size(), 1);
    EXPECT_EQ(unstaged[0].lines.size(), 3);
}

TEST(RepositoryActorWorkingCopyDiff, IgnoringWhitespaceLeavesOnlyRealChanges) {
    TempRepo repo;
    repo.commitFile("f", "a\nb\n", "base");
    // Both lines change in blanks and a tab alone, so the plain diff has one hunk and the one
    // ignoring white space has none.
    repo.writeFile("f", "a  \n\tb\n");
    const RepositoryActor actor = actorFor(repo);
    EXPECT_EQ(actor.loadWorkingCopyDiff(entry("f"), false, 3).size(), 1);
    EXPECT_TRUE(actor.loadWorkingCopyDiff(entry("f"), true, 3).isEmpty());
}

TEST(RepositoryActorWorkingCopyDiff, AFailureToStartGitIsThrownButImagesAndPreviewsRunNoGit) {
    TempRepo repo;
    repo.writeFile("new.txt", "x\n");
    const RepositoryActor actor = actorWithoutGit(repo);
    // A staged entry needs git's diffs, so the failure to start git must surface as an exception
    // and not as an empty diff.
    EXPECT_THROW(actor.loadWorkingCopyDiff(entry("new.txt", FileStatus::added, true), false, 3), GitCLIError);
    FileChange image = entry("pic.png");
    image.isBinaryImage = true;
    EXPECT_TRUE(actor.loadWorkingCopyDiff(image, false, 3).isEmpty());
    // An untracked file is previewed from its content on disk, so this works without git.
    EXPECT_EQ(actor.loadWorkingCopyDiff(entry("new.txt", FileStatus::untracked), false, 3).size(), 1);
}

TEST(RepositoryActorWorkingCopyDiff, PreviewsAnUntrackedTextFile) {
    struct Case {
        const char* name;
        QByteArray content;
        QString header;
        QStringList lines;
    };
    // An empty list of lines means that just header, kinds and numbering are checked. Some
    // literals are split because a hex escape would otherwise swallow a following b, c or d as a
    // further digit. The last size is one byte below the one the next test expects to be refused.
    const Case cases[] = {
        {"lines with a final line feed", "a\nb\n", "@@ -0,0 +1,2 @@", {"a", "b"}},
        {"a last line without a line feed", "a\nb", "@@ -0,0 +1,2 @@", {"a", "b"}},
        {"an empty last line", "a\n\n", "@@ -0,0 +1,2 @@", {"a", ""}},
        {"CR LF is one line break", "a\r\nb\r\nc\r\n", "@@ -0,0 +1,3 @@", {"a", "b", "c"}},
        {"a line of a form feed", "a\n\f\nb\n", "@@ -0,0 +1,3 @@", {"a", "\f", "b"}},
        {"a lone CR, a vertical tab and U+0085 in a line", "a\rb\vc\xc2\x85" "d\n", "@@ -0,0 +1,1 @@",
         {QStringLiteral("a\rb\vc\u0085" "d")}},
        {"line and paragraph separators in a line", "a\xe2\x80\xa8" "b\xe2\x80\xa9" "c", "@@ -0,0 +1,1 @@",
         {QStringLiteral("a\u2028" "b\u2029" "c")}},
        {"one line feed", "\n", "@@ -0,0 +1,1 @@", {""}},
        {"a file of 1000 lines shows 400", numberedLines(1000), "@@ -0,0 +1,400 @@", {}},
        {"511999 bytes", QByteArray(511999, 'x'), "@@ -0,0 +1,1 @@", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRepo repo;
        repo.writeFile("new.txt", c.content);
        const QList<DiffHunk> hunks =
            actorFor(repo).loadWorkingCopyDiff(entry("new.txt", FileStatus::untracked), false, 3);
        ASSERT_EQ(hunks.size(), 1);
        EXPECT_EQ(hunks[0].header, c.header);
        EXPECT_EQ(hunks[0].contextSymbol, "New untracked file");
        EXPECT_FALSE(hunks[0].isStaged);
        for (qsizetype index = 0; index < hunks[0].lines.size(); ++index) {
            const DiffLine& line = hunks[0].lines[index];
            EXPECT_EQ(line.kind, DiffLine::Kind::addition);
            EXPECT_EQ(line.newLineNumber, index + 1);
            EXPECT_FALSE(line.oldLineNumber);
            if (!c.lines.isEmpty()) {
                // value() gives an empty string past the end of the list instead of asserting; the
                // size check after the loop catches surplus or missing lines.
                EXPECT_EQ(line.content, c.lines.value(index));
            }
        }
        if (!c.lines.isEmpty()) {
            // The diff against /dev/null below exits with 1 when the files differ, so its exit
            // code is no sign of failure and is not checked.
            EXPECT_EQ(hunks[0].lines.size(), c.lines.size());
            // The lines are git's own, as its diff of the new file shows them.
            const QList<DiffHunk> gits = GitParsers::parseUnifiedDiff(
                repo.runGit({"diff", "--no-index", "--no-color", "--", "/dev/null", "new.txt"}).standardOutput,
                false);
            ASSERT_EQ(gits.size(), 1);
            ASSERT_EQ(gits[0].lines.size(), hunks[0].lines.size());
            for (qsizetype index = 0; index < gits[0].lines.size(); ++index) {
                EXPECT_EQ(hunks[0].lines[index].content, gits[0].lines[index].content);
                // The content of a CR LF line comes without its CR, so this flag is what still
                // tells such a line from one ending in a plain line feed.
                EXPECT_EQ(hunks[0].lines[index].endsWithCarriageReturn, gits[0].lines[index].endsWithCarriageReturn);
            }
        }
    }

    TempRepo repo;
    repo.writeFile("empty.txt", "");
    EXPECT_TRUE(actorFor(repo).loadWorkingCopyDiff(entry("empty.txt", FileStatus::untracked), false, 3).isEmpty())
        << "an empty file has no line to show";
}

TEST(RepositoryActorWorkingCopyDiff, PreviewsNothingButSmallRegularTextFiles) {
    TempRepo repo;
    // The smallest size that is refused; 511999 bytes still get a preview in the test above.
    repo.writeFile("large.txt", QByteArray(512000, 'x'));
    // The length is passed explicitly. The bytes include no zero but are not valid UTF-8, so
    // looking for zero bytes alone would not recognize the file as binary.
    repo.writeFile("binary.bin", QByteArray("\x89PNG\r\n\x1a\n\xff\xfe", 10));
    repo.writeFile("folder/inside.txt", "x\n");
    ASSERT_EQ(::mkfifo(repo.filePath("pipe").toLocal8Bit().constData(), 0600), 0);
    // The target is a small text file that could be previewed itself, so an empty result shows
    // that the link is not followed.
    ASSERT_TRUE(QFile::link(repo.filePath("folder/inside.txt"), repo.filePath("link.txt")));
    const RepositoryActor actor = actorFor(repo);
    for (const char* path : {"large.txt", "binary.bin", "folder", "pipe", "link.txt", "missing.txt"}) {
        SCOPED_TRACE(path);
        // A named pipe without a writer must not block.
        EXPECT_TRUE(actor.loadWorkingCopyDiff(entry(path, FileStatus::untracked), false, 3).isEmpty());
    }
}

TEST(RepositoryActorWorkingCopyDiff, RawStagedDiffFallsBackToUnstagedAndIsCutToSize) {
    TempRepo repo;
    repo.commitFile("f", "a\n", "base");
    const RepositoryActor actor = actorFor(repo);
    // Without any change both the staged and the unstaged diff are empty, and so is the result,
    // with no truncation note.
    EXPECT_EQ(actor.loadRawStagedDiff(24000), "");

    repo.writeFile("f", "a\nunstaged\n");
    EXPECT_TRUE(actor.loadRawStagedDiff(24000).contains("+unstaged"));

    repo.stage({"f"});
    // Once something is staged the fallback no longer applies, so the newer working-tree line must
    // not appear.
    repo.writeFile("f", QString::fromUtf8("a\nunstaged\nworking é\n").toUtf8());
    const QString staged = actor.loadRawStagedDiff(24000);
    EXPECT_TRUE(staged.contains("+unstaged"));
    EXPECT_FALSE(staged.contains("working"));

    // The byte count can serve as a limit in characters because this diff is pure ASCII. A limit
    // equal to the length cuts nothing; one less drops the last character and adds the note.
    const int size = int(staged.toUtf8().size());
    EXPECT_EQ(actor.loadRawStagedDiff(size), staged);
    EXPECT_EQ(actor.loadRawStagedDiff(size - 1), staged.left(size - 1) + "\n... [diff truncated]");

    // Cut by characters, not bytes: a text of multi-byte characters keeps more bytes than the limit.
    repo.stage({"f"});
    const QString accented = actor.loadRawStagedDiff(24000);
    // The é is one QString character but two bytes in UTF-8. A limit of accent + 1 characters must
    // keep it; the same limit counted in bytes would cut it in half.
    const qsizetype accent = accented.indexOf(QString::fromUtf8("é"));
    ASSERT_GT(accent, 0);
    EXPECT_EQ(actor.loadRawStagedDiff(int(accent + 1)), accented.left(accent + 1) + "\n... [diff truncated]");
}
