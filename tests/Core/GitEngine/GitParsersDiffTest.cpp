/*
 * Reads unified diffs into hunks with numbered lines and checks the patches built back from chosen
 * lines. Parsing tests compare hunks through linesOf; patch tests pick lines by id with
 * idsOfContent, hand the set to buildPatch and compare its bytes; the tests on real git let git
 * itself apply the patches and then look at the index and the file. Ids are drawn anew by each
 * parse, so a selection fits just the hunks it was taken from. Hand-made hunks must carry their
 * raw bytes beside the text, which hunkOf sees to.
 */
#include "Core/GitEngine/GitParsers+Diff.h"

#include "support/TempRepo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using LineKind = DiffLine::Kind;

// A diff line as the tests write it: "+B", "-b", " a"; the numbers as (old, new).
struct Line {
    LineKind kind;
    std::optional<int> oldNumber;
    std::optional<int> newNumber;
    QString content;

    // Ids, staging flags and carriage returns are not part of Line, so equality covers kind,
    // numbers and text; tests that care about the rest check it on DiffLine itself.
    bool operator==(const Line&) const = default;
};

// Lets GoogleTest print a readable line when a comparison fails; -1 stands for a side that has no
// number, as in "+B (-1, 11)".
std::ostream& operator<<(std::ostream& stream, const Line& line) {
    const char prefix = line.kind == LineKind::addition ? '+' : line.kind == LineKind::deletion ? '-' : ' ';
    return stream << prefix << line.content.toStdString() << " (" << (line.oldNumber ? *line.oldNumber : -1) << ", "
                  << (line.newNumber ? *line.newNumber : -1) << ")";
}

QList<Line> linesOf(const DiffHunk& hunk) {
    QList<Line> lines;
    for (const DiffLine& line : hunk.lines) lines.append({line.kind, line.oldLineNumber, line.newLineNumber, line.content});
    return lines;
}

QList<DiffHunk> parse(const char* diff, bool isStaged = false) {
    return GitParsers::parseUnifiedDiff(diff, isStaged);
}

DiffLine makeLine(LineKind kind, std::optional<int> oldNumber, std::optional<int> newNumber, const QString& content) {
    DiffLine line;
    line.kind = kind;
    line.oldLineNumber = oldNumber;
    line.newLineNumber = newNumber;
    line.content = content;
    return line;
}

// A hunk written by hand, its lines' bytes those of their text in UTF-8, as git would have written them.
DiffHunk hunkOf(const QString& header, const QList<DiffLine>& lines) {
    DiffHunk hunk;
    hunk.header = header;
    for (DiffLine line : lines) {
        const QByteArray bytes = line.content.toUtf8();
        // Taken before the bytes are appended, so it is where this line starts. Lines "a", "b" and
        // "B" get offsets 0, 1 and 2, each of length 1; no line feeds are stored between them.
        line.byteOffset = hunk.lineBytes.size();
        line.byteLength = bytes.size();
        hunk.lineBytes += bytes;
        hunk.lines.append(line);
    }
    return hunk;
}

QSet<QUuid> idsWhere(const DiffHunk& hunk, const std::function<bool(const DiffLine&)>& choose) {
    QSet<QUuid> ids;
    for (const DiffLine& line : hunk.lines)
        if (choose(line)) ids.insert(line.id);
    return ids;
}

QSet<QUuid> idsOfContent(const DiffHunk& hunk, const QStringList& contents) {
    return idsWhere(hunk, [&](const DiffLine& line) {
        // Context lines are left out even when their text matches, since they are no change to
        // choose. Matching goes by text, so "b" picks both a deleted and an added "b", which the
        // cases about last lines rely on.
        return line.kind != LineKind::context && contents.contains(line.content);
    });
}

const char* const kFileHeader = "diff --git a/f b/f\n--- a/f\n+++ b/f\n";

}  // namespace

TEST(UnifiedDiffParser, ReadsHunkHeaders) {
    struct Case {
        const char* diff;
        const char* header;
        const char* contextSymbol;
        Line firstLine;
    };
    // The first line's numbers show what was read from the header. Missing counts are fine; a
    // number that cannot be read, does not fit an int, such as 99999999999, or stands in a header
    // without its closing "@@" falls back to 1. The last case starts at 2147483647, the largest
    // int, and its second context line makes the parser count on from there.
    const Case cases[] = {
        {"@@ -12,7 +12,9 @@ func compute()\n x\n", "@@ -12,7 +12,9 @@", "func compute()", {LineKind::context, 12, 12, "x"}},
        {"@@ -1 +1 @@\n-x\n", "@@ -1 +1 @@", "", {LineKind::deletion, 1, {}, "x"}},
        {"@@ -7 +9,2 @@   \tsection  \n+x\n", "@@ -7 +9,2 @@", "section", {LineKind::addition, {}, 9, "x"}},
        {"@@ -0,0 +1,2 @@\n+x\n", "@@ -0,0 +1,2 @@", "", {LineKind::addition, {}, 1, "x"}},
        {"@@ -3,2 +4,2\n x\n", "@@ -3,2 +4,2", "", {LineKind::context, 1, 1, "x"}},  // no closing "@@"
        {"@@ -a,1 +,3 @@\n x\n", "@@ -a,1 +,3 @@", "", {LineKind::context, 1, 1, "x"}},
        {"@@ -99999999999 +2147483647 @@\n x\n x\n", "@@ -99999999999 +2147483647 @@", "", {LineKind::context, 1, 2147483647, "x"}},
    };
    for (const Case& c : cases) {
        const QList<DiffHunk> hunks = parse(c.diff);
        ASSERT_EQ(hunks.size(), 1) << c.diff;
        EXPECT_EQ(hunks[0].header, c.header) << c.diff;
        EXPECT_EQ(hunks[0].contextSymbol, c.contextSymbol) << c.diff;
        ASSERT_FALSE(hunks[0].lines.isEmpty()) << c.diff;
        EXPECT_EQ(linesOf(hunks[0]).first(), c.firstLine) << c.diff;
    }
}

TEST(UnifiedDiffParser, NumbersLinesOnBothSides) {
    // Context moves both counters, a deletion the old one and an addition the new one: from 10 and
    // 10, " a" is (10, 10), "-b" old 11, "+B" new 11 and " c" (12, 12). Inside a hunk "--- not a
    // header" is a deleted line whose text starts with "--", not a file header.
    const QList<DiffHunk> hunks = parse("diff --git a/f b/f\nindex 1..2 100644\n--- a/f\n+++ b/f\n"
                                        "@@ -10,3 +10,4 @@\n a\n-b\n+B\n c\n"
                                        "@@ -20 +21,0 @@\n--- not a header\n",
                                        true);
    ASSERT_EQ(hunks.size(), 2);
    EXPECT_EQ(linesOf(hunks[0]), (QList<Line>{{LineKind::context, 10, 10, "a"},
                                              {LineKind::deletion, 11, {}, "b"},
                                              {LineKind::addition, {}, 11, "B"},
                                              {LineKind::context, 12, 12, "c"}}));
    EXPECT_EQ(linesOf(hunks[1]), (QList<Line>{{LineKind::deletion, 20, {}, "-- not a header"}}));
    for (const DiffHunk& hunk : hunks) {
        // The staged flag passed to the parser lands on the hunk; its lines keep false.
        EXPECT_TRUE(hunk.isStaged);
        for (const DiffLine& line : hunk.lines) EXPECT_FALSE(line.isStaged);
    }
    EXPECT_NE(hunks[0].lines[0].id, hunks[0].lines[1].id);
}

TEST(UnifiedDiffParser, KeepsTheMissingNewlineMarkerOnItsSide) {
    struct Case {
        const char* hunk;
        bool oldSide;
        bool newSide;
        int lineCount;
    };
    // The marker speaks of the line just before it: after a deletion it concerns the old side,
    // after an addition the new side, after a context line both.
    const Case cases[] = {
        {"@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n", true, false, 3},
        {"@@ -1,2 +1,2 @@\n a\n-b\n+c\n\\ No newline at end of file\n", false, true, 3},
        {"@@ -1,2 +1,2 @@\n-a\n+A\n b\n\\ No newline at end of file\n", true, true, 3},
        {"@@ -1 +1 @@\n-b\n\\ No newline at end of file\n+c\n\\ No newline at end of file\n", true, true, 2},
        {"@@ -1 +1 @@\n-b\n+c\n", false, false, 2},
    };
    for (const Case& c : cases) {
        const QList<DiffHunk> hunks = parse(c.hunk);
        ASSERT_EQ(hunks.size(), 1) << c.hunk;
        EXPECT_EQ(hunks[0].oldHasNoNewlineAtEnd, c.oldSide) << c.hunk;
        EXPECT_EQ(hunks[0].newHasNoNewlineAtEnd, c.newSide) << c.hunk;
        EXPECT_EQ(hunks[0].lines.size(), c.lineCount) << c.hunk;  // the marker is no line
    }
    // Nor does it move the counters.
    EXPECT_EQ(linesOf(parse("@@ -4,2 +4,2 @@\n-b\n\\ No newline at end of file\n+b\n+c\n")[0]).last(),
              (Line{LineKind::addition, {}, 5, "c"}));
}

TEST(UnifiedDiffParser, ReadsEveryFileOfAMultiFileDiff) {
    // "diff --git" must end the hunk before it; otherwise "--- /dev/null" would be read as a
    // deleted line of file one. A binary file has no "@@" line and adds no hunk.
    const QList<DiffHunk> hunks = parse("diff --git a/one b/one\n--- a/one\n+++ b/one\n@@ -1 +1 @@\n-x\n+y\n"
                                        "diff --git a/two b/two\nnew file mode 100644\n--- /dev/null\n+++ b/two\n"
                                        "@@ -0,0 +1 @@\n+z\n"
                                        "diff --git a/img.png b/img.png\nBinary files a/img.png and b/img.png differ\n");
    ASSERT_EQ(hunks.size(), 2);
    EXPECT_EQ(linesOf(hunks[0]), (QList<Line>{{LineKind::deletion, 1, {}, "x"}, {LineKind::addition, {}, 1, "y"}}));
    EXPECT_EQ(linesOf(hunks[1]), (QList<Line>{{LineKind::addition, {}, 1, "z"}}));
}

TEST(UnifiedDiffParser, GivesNoHunksWithoutAHunkHeader) {
    // The last text is a combined diff, as git prints for merges, with three "@" and two columns
    // of prefixes; it is not read as a hunk.
    for (const char* diff : {"", "\n\n", "diff --git a/i.png b/i.png\nBinary files a/i.png and b/i.png differ\n",
                             "@@@ -1,2 -1,2 +1,3 @@@\n  a\n"}) {
        EXPECT_TRUE(parse(diff).isEmpty()) << diff;
    }
}

TEST(UnifiedDiffParser, EndsLinesAtLineFeedsOnly) {
    // CR LF ends: the same lines, the carriage return kept aside for the patch.
    const QList<DiffHunk> crlf = parse("diff --git a/f b/f\r\n@@ -1,2 +1,2 @@ sym\r\n a\r\n-b\r\n+B\n");
    ASSERT_EQ(crlf.size(), 1);
    EXPECT_EQ(crlf[0].contextSymbol, "sym");
    EXPECT_EQ(linesOf(crlf[0]), (QList<Line>{{LineKind::context, 1, 1, "a"}, {LineKind::deletion, 2, {}, "b"},
                                             {LineKind::addition, {}, 2, "B"}}));
    EXPECT_TRUE(crlf[0].lines[0].endsWithCarriageReturn);
    EXPECT_TRUE(crlf[0].lines[1].endsWithCarriageReturn);
    EXPECT_FALSE(crlf[0].lines[2].endsWithCarriageReturn);

    // Form feeds, vertical tabs, lone carriage returns and Unicode separators are text.
    const QString text = QString::fromUtf8("@@ -1,2 +1,2 @@\n \f\n-a\vb\rc\u2028d\u0085e\u2029\n+x");
    const QList<DiffHunk> hunks = GitParsers::parseUnifiedDiff(text.toUtf8(), false);
    ASSERT_EQ(hunks.size(), 1);
    EXPECT_EQ(linesOf(hunks[0]), (QList<Line>{{LineKind::context, 1, 1, "\f"},
                                              {LineKind::deletion, 2, {}, QString::fromUtf8("a\vb\rc\u2028d\u0085e\u2029")},
                                              {LineKind::addition, {}, 2, "x"}}));

    // An empty line inside a hunk is an empty context line whose blank git left out.
    EXPECT_EQ(linesOf(parse("@@ -1,3 +1,3 @@\n a\n\n-b\n+c\n")[0]),
              (QList<Line>{{LineKind::context, 1, 1, "a"}, {LineKind::context, 2, 2, ""}, {LineKind::deletion, 3, {}, "b"},
                           {LineKind::addition, {}, 3, "c"}}));
}

TEST(UnifiedDiffParser, SurvivesEveryCutOfItsInput) {
    const QByteArray diff("diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1,3 +1,3 @@ s\n a\r\n-b\n"
                          "\\ No newline at end of file\n+\x1b[32mc\x1b[m\n@@ -9 +9 @@\n x");
    // The cuts fall inside headers, numbers, a colour escape and the no-newline marker. Each is a
    // view into the longer text, so the parser has to stop by length; no null byte stands at a cut
    // in the middle.
    for (qsizetype length = 0; length <= diff.size(); ++length) {
        for (const DiffHunk& hunk : GitParsers::parseUnifiedDiff(QByteArrayView(diff).first(length), false)) {
            // Half-read hunks must also get through buildPatch, both whole and with nothing
            // chosen; the patches themselves are not looked at.
            GitParsers::buildPatch(hunk, u"f", std::nullopt, false);
            GitParsers::buildPatch(hunk, u"f", QSet<QUuid>{}, true);
        }
    }
}

// ---- building patches

namespace {

// The hunk at old line 10: context a (10, 10), deletion b (11, -), additions B (-, 11) and C (-, 12),
// context d (12, 13).
DiffHunk sampleHunk() {
    return hunkOf("@@ -10,3 +10,4 @@",
                  {makeLine(LineKind::context, 10, 10, "a"), makeLine(LineKind::deletion, 11, {}, "b"),
                   makeLine(LineKind::addition, {}, 11, "B"), makeLine(LineKind::addition, {}, 12, "C"),
                   makeLine(LineKind::context, 12, 13, "d")});
}

}  // namespace

TEST(PatchBuilder, WritesTheChosenLines) {
    struct Case {
        const char* name;
        DiffHunk hunk;
        std::optional<QStringList> chosen;
        bool reverse;
        const char* body;
    };
    const DiffHunk newFile =
        hunkOf("@@ -0,0 +1,2 @@", {makeLine(LineKind::addition, {}, 1, "x"), makeLine(LineKind::addition, {}, 2, "y")});
    const DiffHunk deletions =
        hunkOf("@@ -5,2 +4,0 @@", {makeLine(LineKind::deletion, 5, {}, "p"), makeLine(LineKind::deletion, 6, {}, "q")});
    // After old line 5; an earlier hunk moved it to new line 9.
    const DiffHunk insertion = hunkOf("@@ -5,0 +9,2 @@", {makeLine(LineKind::addition, {}, 9, "n1"),
                                                            makeLine(LineKind::addition, {}, 10, "n2")});
    DiffHunk shifted = sampleHunk();  // old line 10 is new line 20
    shifted.header = "@@ -10,3 +20,4 @@";
    for (DiffLine& line : shifted.lines)
        if (line.newLineNumber) line.newLineNumber = *line.newLineNumber + 10;

    const Case cases[] = {
        {"everything", sampleHunk(), std::nullopt, false, "@@ -10,3 +10,4 @@\n a\n-b\n+B\n+C\n d\n"},
        {"only B", sampleHunk(), QStringList{"B"}, false, "@@ -10,3 +10,4 @@\n a\n b\n+B\n d\n"},
        {"only B, reverse", sampleHunk(), QStringList{"B"}, true, "@@ -10,3 +10,4 @@\n a\n+B\n C\n d\n"},
        {"only b", sampleHunk(), QStringList{"b"}, false, "@@ -10,3 +10,2 @@\n a\n-b\n d\n"},
        {"only b, reverse", sampleHunk(), QStringList{"b"}, true, "@@ -10,5 +10,4 @@\n a\n-b\n B\n C\n d\n"},
        {"new file", newFile, std::nullopt, false, "@@ -0,0 +1,2 @@\n+x\n+y\n"},
        {"new file, reverse", newFile, QStringList{"y"}, true, "@@ -1,1 +1,2 @@\n x\n+y\n"},
        {"deletions without context", deletions, std::nullopt, false, "@@ -5,2 +4,0 @@\n-p\n-q\n"},
        {"deletions without context, reverse", deletions, QStringList{"q"}, true, "@@ -5,1 +4,0 @@\n-q\n"},
        // Numbers count on the matched side only, as if this were the file's only change.
        {"insertion without context", insertion, QStringList{"n2"}, false, "@@ -5,0 +6,1 @@\n+n2\n"},
        {"insertion without context, reverse", insertion, std::nullopt, true, "@@ -8,0 +9,2 @@\n+n1\n+n2\n"},
        {"shifted hunk", shifted, QStringList{"B"}, false, "@@ -10,3 +10,4 @@\n a\n b\n+B\n d\n"},
        {"shifted hunk, reverse", shifted, QStringList{"B"}, true, "@@ -20,3 +20,4 @@\n a\n+B\n C\n d\n"},
        {"nothing chosen", sampleHunk(), QStringList{}, true, "@@ -10,4 +10,4 @@\n a\n B\n C\n d\n"},
        {"all lines dropped", newFile, QStringList{}, false, "@@ -0,0 +0,0 @@\n\n"},
    };
    for (const Case& c : cases) {
        // The set is taken from the hunk stored in the case, whose ids the patch builder will
        // compare. No set at all means the whole hunk; an empty set means that nothing is chosen.
        const std::optional<QSet<QUuid>> selection =
            c.chosen ? std::optional(idsOfContent(c.hunk, *c.chosen)) : std::nullopt;
        EXPECT_EQ(GitParsers::buildPatch(c.hunk, u"f", selection, c.reverse), QByteArray(kFileHeader) + c.body)
            << c.name;
    }
}

TEST(PatchBuilder, WritesLineEndsBackAsTheDiffHadThem) {
    struct Case {
        const char* name;
        const char* diff;
        QStringList chosen;
        bool reverse;
        const char* body;
    };
    // In "kept last line gains a follower" just "c" is chosen, but the old "b" ends without a line
    // feed. As context it could not be followed by "+c", so it stays a deletion with its marker
    // and comes back as "+b" with a line feed. In reverse, "b" picks both the deleted and the
    // added "b", while the unchosen "c" turns into context and carries the marker. Old and new
    // then both count a, b and c: 3 each.
    const Case cases[] = {
        {"added last line", "@@ -1,2 +1,3 @@\n a\n b\n+c\n\\ No newline at end of file\n", {"c"}, false,
         "@@ -1,2 +1,3 @@\n a\n b\n+c\n\\ No newline at end of file\n"},
        {"deleted last line", "@@ -1,2 +1 @@\n a\n-b\n\\ No newline at end of file\n", {"b"}, false,
         "@@ -1,2 +1,1 @@\n a\n-b\n\\ No newline at end of file\n"},
        {"kept last line gains a follower",
         "@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+b\n+c\n\\ No newline at end of file\n", {"c"},
         false, "@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+b\n+c\n\\ No newline at end of file\n"},
        {"kept last line, reverse",
         "@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+b\n+c\n\\ No newline at end of file\n", {"b"},
         true, "@@ -1,3 +1,3 @@\n a\n-b\n+b\n c\n\\ No newline at end of file\n"},
        {"last line in context", "@@ -1,2 +1,2 @@\n-a\n+A\n b\n\\ No newline at end of file\n", {"A"}, false,
         "@@ -1,2 +1,3 @@\n a\n+A\n b\n\\ No newline at end of file\n"},
        {"carriage returns", "@@ -1,2 +1,3 @@\n a\r\n+N\r\n b\r\n", {"N"}, false,
         "@@ -1,2 +1,3 @@\n a\r\n+N\r\n b\r\n"},
    };
    for (const Case& c : cases) {
        const QList<DiffHunk> hunks = parse(c.diff);
        ASSERT_EQ(hunks.size(), 1) << c.name;
        EXPECT_EQ(GitParsers::buildPatch(hunks[0], u"f", idsOfContent(hunks[0], c.chosen), c.reverse),
                  QByteArray(kFileHeader) + c.body)
            << c.name;
    }
}

TEST(PatchBuilder, QuotesFileNamesAsGitDoes) {
    struct Case {
        QString path;
        const char* header;
    };
    // A blank needs no quotes but a tab after the name on the "---" and "+++" lines, which marks
    // where the name ends. A tab, quote or backslash puts the name in quotes with C escapes, and
    // bytes beyond ASCII become octal: "é" is C3 A9 in UTF-8, so \303\251.
    const Case cases[] = {
        {"src/main.c", "diff --git a/src/main.c b/src/main.c\n--- a/src/main.c\n+++ b/src/main.c\n"},
        {"my file.txt", "diff --git a/my file.txt b/my file.txt\n--- a/my file.txt\t\n+++ b/my file.txt\t\n"},
        {"tab\there", "diff --git \"a/tab\\there\" \"b/tab\\there\"\n--- \"a/tab\\there\"\n+++ \"b/tab\\there\"\n"},
        {QString::fromUtf8("q\"\\é"),
         "diff --git \"a/q\\\"\\\\\\303\\251\" \"b/q\\\"\\\\\\303\\251\"\n--- \"a/q\\\"\\\\\\303\\251\"\n"
         "+++ \"b/q\\\"\\\\\\303\\251\"\n"},
    };
    for (const Case& c : cases) {
        const QByteArray patch = GitParsers::buildPatch(sampleHunk(), c.path, std::nullopt, false);
        EXPECT_TRUE(patch.startsWith(c.header)) << patch.toStdString();
    }
}

// ---- real git: patches are applied by git itself

namespace {

// Staging applies to the index, forward, what the working file changed. Unstaging takes the
// index's difference from the last commit and applies it to the index in reverse; discarding
// applies the working file's difference from the index to the working file in reverse.
enum class Action { stage, unstage, discard };

QList<DiffHunk> realDiff(const TempRepo& repo, const QStringList& options, const QString& path, bool staged) {
    // These options keep the user's colour settings, external diff tools and text converters out
    // of the bytes the parser gets. The "--" added below keeps a path such as "-dash" from being
    // read as an option.
    QStringList arguments{"diff", "--no-color", "--no-ext-diff", "--no-textconv"};
    arguments += options;
    arguments << "--" << path;
    return GitParsers::parseUnifiedDiff(repo.runGit(arguments).standardOutput, staged);
}

// Does what line staging does: reads the diff the action works on, builds one patch per hunk that holds
// chosen lines and has git check and apply each, from the last hunk to the first.
void applyChosenLines(const TempRepo& repo, const QString& path, Action action, int contextLines,
                      const QStringList& chosen) {
    const bool reverse = action != Action::stage;
    // Discarding is the one action that changes the working file; the other two write to the
    // index.
    const bool cached = action != Action::discard;
    QStringList options{"-U" + QString::number(contextLines)};
    if (action == Action::unstage) options.prepend("--cached");
    const QList<DiffHunk> hunks = realDiff(repo, options, path, action == Action::unstage);
    ASSERT_FALSE(hunks.isEmpty());
    // With -U0 the patches have no context, which git apply refuses by default; --unidiff-zero
    // lets them through.
    QStringList applyArguments{"apply", "--unidiff-zero", "--whitespace=nowarn"};
    if (cached) applyArguments << "--cached";
    if (reverse) applyArguments << "-R";
    // Each patch is numbered as if it were the file's only change, so an applied hunk must not
    // have shifted the lines of those still to come. A change lower down leaves the numbers above
    // it valid.
    for (qsizetype index = hunks.size() - 1; index >= 0; --index) {
        const QSet<QUuid> selection = idsOfContent(hunks[index], chosen);
        if (selection.isEmpty()) continue;
        const QByteArray patch = GitParsers::buildPatch(hunks[index], path, selection, reverse);
        // On failure ASSERT leaves this helper, not the test that called it, which goes on to its
        // own checks. It needs a function returning void, so indexContent, which returns bytes,
        // uses EXPECT.
        const TempRepo::GitRun check = repo.runGit(applyArguments + QStringList{"--check"}, patch);
        ASSERT_EQ(check.exitCode, 0) << check.standardError.toStdString() << patch.toStdString();
        const TempRepo::GitRun apply = repo.runGit(applyArguments, patch);
        ASSERT_EQ(apply.exitCode, 0) << apply.standardError.toStdString() << patch.toStdString();
    }
}

QByteArray indexContent(const TempRepo& repo, const QString& path) {
    // ":" before the path names the version in the index, not the one in a commit.
    const TempRepo::GitRun show = repo.runGit({"show", ":" + path});
    EXPECT_EQ(show.exitCode, 0) << show.standardError.toStdString();
    return show.standardOutput;
}

QByteArray numbered(int from, int to) {
    QByteArray text;
    for (int number = from; number <= to; ++number) text += QByteArray::number(number) + '\n';
    return text;
}

}  // namespace

TEST(PatchBuilderOnRealGit, AppliedPatchesChangeExactlyTheChosenLines) {
    struct Case {
        const char* name;
        QByteArray committed;
        QByteArray staged;  // the index before the action; the committed text when empty
        QByteArray working;
        Action action;
        int contextLines;
        QStringList chosen;
        QByteArray expected;  // the index after staging or unstaging, the working file after discarding
    };
    const QByteArray tens = numbered(1, 20);
    const QByteArray shiftedTop = "t1\nt2\nt3\n";
    const Case cases[] = {
        {"one added line in the middle", numbered(1, 9), {}, "1\n2\n3\nA\n4\n5\nB\n6\n7\nC\n8\n9\n", Action::stage, 3,
         {"B"}, "1\n2\n3\n4\n5\nB\n6\n7\n8\n9\n"},
        {"a deleted line", numbered(1, 9), {}, "1\n2\n3\n5\n7\n8\nX\n9\n", Action::stage, 3, {"6"},
         "1\n2\n3\n4\n5\n7\n8\n9\n"},
        {"added last line without newline", "a\nb\n", {}, "a\nb\nc", Action::stage, 3, {"c"}, "a\nb\nc"},
        {"added line after a last line without newline", "x\ny", {}, "x\ny\nz", Action::stage, 3, {"z"}, "x\ny\nz"},
        {"deleted last line without newline", "x\ny", {}, "x\n", Action::stage, 3, {"y"}, "x\n"},
        {"newline added at the end", "x\ny", {}, "x\ny\n", Action::stage, 0, {"y"}, "x\ny\n"},
        {"unstaged line without newline", "a\n", "a\nb", "a\nb", Action::unstage, 3, {"b"}, "a\n"},
        {"discarded line without newline", "a\nb\n", {}, "a\nb\nc", Action::discard, 1, {"c"}, "a\nb\n"},
        {"carriage returns", "a\r\nb\r\nc\r\n", {}, "a\r\nb\r\nN\r\nc\r\nM\r\n", Action::stage, 3, {"N"},
         "a\r\nb\r\nN\r\nc\r\n"},
        {"form feed and Unicode separators", "\f\nx\n", {}, QString::fromUtf8("\f\nx\ny\u2028z\n").toUtf8(),
         Action::stage, 3, {QString::fromUtf8("y\u2028z")}, QString::fromUtf8("\f\nx\ny\u2028z\n").toUtf8()},
        // Without context lines git places a hunk by its numbers alone; an earlier hunk shifts the lines.
        {"new lines without context", tens, {}, shiftedTop + numbered(1, 10) + "n1\nn2\n" + numbered(11, 20),
         Action::stage, 0, {"n1", "n2"}, numbered(1, 10) + "n1\nn2\n" + numbered(11, 20)},
        {"new lines without context at the top", tens, {}, "n1\n" + tens, Action::stage, 0, {"n1"}, "n1\n" + tens},
        {"deleted line without context", tens, {}, shiftedTop + numbered(1, 14) + numbered(16, 20), Action::stage, 0,
         {"15"}, numbered(1, 14) + numbered(16, 20)},
        {"unstaged new lines without context", tens, shiftedTop + numbered(1, 10) + "n1\nn2\n" + numbered(11, 20),
         shiftedTop + numbered(1, 10) + "n1\nn2\n" + numbered(11, 20), Action::unstage, 0, {"n1", "n2"},
         shiftedTop + tens},
        {"unstaged deleted line without context", tens, shiftedTop + numbered(1, 14) + numbered(16, 20),
         shiftedTop + numbered(1, 14) + numbered(16, 20), Action::unstage, 0, {"15"},
         shiftedTop + numbered(1, 20)},
        {"discarded deleted line without context", tens, {}, shiftedTop + numbered(1, 14) + numbered(16, 20),
         Action::discard, 0, {"15"}, shiftedTop + tens},
        {"discarded new line without context", tens, {}, shiftedTop + numbered(1, 10) + "n\n" + numbered(11, 20),
         Action::discard, 0, {"n"}, shiftedTop + tens},
        {"every hunk, last first", tens, {}, "t\n" + numbered(1, 4) + numbered(6, 10) + "n\n" + numbered(11, 19) + "e\n",
         Action::stage, 0, {"t", "5", "n", "20", "e"}, "t\n" + numbered(1, 4) + numbered(6, 10) + "n\n" +
                                                           numbered(11, 19) + "e\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRepo repo;
        repo.commitFile("file.txt", c.committed, "base");
        // An empty staged text leaves the index as committed. The working text is written after
        // staging, so that index and file can differ.
        if (!c.staged.isEmpty()) {
            repo.writeFile("file.txt", c.staged);
            repo.stage({"file.txt"});
        }
        repo.writeFile("file.txt", c.working);
        // Discarding must change the file alone, so the index is compared with this earlier state.
        const QByteArray indexBefore = indexContent(repo, "file.txt");
        applyChosenLines(repo, "file.txt", c.action, c.contextLines, c.chosen);
        if (c.action == Action::discard) {
            EXPECT_EQ(repo.readFile("file.txt"), c.expected);
            EXPECT_EQ(indexContent(repo, "file.txt"), indexBefore);
        } else {
            EXPECT_EQ(indexContent(repo, "file.txt"), c.expected);
            EXPECT_EQ(repo.readFile("file.txt"), c.working);
        }
    }
}

TEST(PatchBuilderOnRealGit, NamesAwkwardFilesSoGitFindsThem) {
    // The names hold what git quotes (tab, line feed, quote, backslash, carriage return, bytes
    // beyond ASCII), blanks that need the tab after the name, and a leading dash. git has to find
    // each file through the name in the patch, so a quoting slip makes the apply fail.
    const QStringList names = {"with space.txt", "trailing space ", "tab\there", "new\nline", "quote\"d",
                               "back\\slash", QString::fromUtf8("ünïcødé ✓"), "-dash", "cr\rname"};
    TempRepo repo;
    for (const QString& name : names) repo.writeFile(name, "a\nb\n");
    repo.stageAll();
    repo.commit("names");
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Two lines are added and one is chosen: "Y" must stay out of the index.
        repo.writeFile(name, "a\nX\nb\nY\n");
        applyChosenLines(repo, name, Action::stage, 1, {"X"});
        EXPECT_EQ(indexContent(repo, name), "a\nX\nb\n");
    }
}

TEST(PatchBuilderOnRealGit, StagesChosenLinesOfAnIntentToAddFile) {
    TempRepo repo;
    repo.commitFile("other.txt", "o\n", "base");
    repo.writeFile("new.txt", "l1\nl2\nl3");
    // -N records the path without its content, so git diff shows the whole file as added.
    repo.git({"add", "-N", "--", "new.txt"});
    // l1 is dropped, being an unchosen addition, and l3 brings its missing line feed along, so the
    // index gets "l2\nl3".
    applyChosenLines(repo, "new.txt", Action::stage, 3, {"l2", "l3"});
    EXPECT_EQ(indexContent(repo, "new.txt"), "l2\nl3");
}

TEST(UnifiedDiffParserOnRealGit, ReadsColouredOutputAsPlain) {
    TempRepo repo;
    repo.commitFile("f.c", "int a;\nint b;  \nint c;\n", "base");
    // The blanks before the line feed matter: git colours trailing whitespace in added lines on
    // its own, which puts escapes in the middle of the line. Once these are removed the blanks
    // must still be there.
    repo.writeFile("f.c", "int a;\nint B;\t \nint c;\nint d;");
    const QStringList arguments{"diff", "--no-ext-diff", "--", "f.c"};
    const QList<DiffHunk> plain =
        GitParsers::parseUnifiedDiff(repo.runGit(QStringList{"--no-pager"} + arguments).standardOutput, false);
    const QByteArray colouredText = repo.runGit(QStringList{"-c", "color.diff=always"} + arguments).standardOutput;
    // Makes sure that there are colours to remove; without them both parses would read the same
    // text.
    ASSERT_TRUE(colouredText.contains('\x1b'));
    const QList<DiffHunk> coloured = GitParsers::parseUnifiedDiff(colouredText, false);
    ASSERT_EQ(plain.size(), 1);
    ASSERT_EQ(coloured.size(), 1);
    EXPECT_EQ(coloured[0].header, plain[0].header);
    EXPECT_EQ(linesOf(coloured[0]), linesOf(plain[0]));
    EXPECT_EQ(coloured[0].newHasNoNewlineAtEnd, plain[0].newHasNoNewlineAtEnd);
    EXPECT_TRUE(plain[0].newHasNoNewlineAtEnd);
    EXPECT_EQ(linesOf(plain[0]).value(1), (Line{LineKind::deletion, 2, {}, "int b;  "}));
}

// A parsed line's id comes from its hunk, drawn once per hunk rather than once per line: it must still tell
// every line of every hunk apart, and no line from any hunk. The lines' texts and bytes stay as git wrote
// them, whatever the plane of their characters.
TEST(UnifiedDiffParser, GivesEveryLineOfEveryHunkItsOwnID) {
    QByteArray diff = kFileHeader;
    QList<QByteArray> texts;
    for (char32_t plane = 0; plane <= 16; ++plane) {
        // Plane 0 gives "é", two bytes in UTF-8; the others give a character past U+FFFF, four
        // bytes in UTF-8 and two QChars in the text. Byte offsets and text positions thus drift
        // apart, and a length taken from the wrong one shows up in bytesOf. Odd planes end in a
        // carriage return.
        const char32_t character = plane == 0 ? U'\u00e9' : plane * 0x10000 + 0x41;
        texts.append(QString::fromUcs4(&character, 1).toUtf8() + (plane % 2 ? "\r" : ""));
    }
    for (qsizetype hunk = 0; hunk < 3; ++hunk) {
        diff += "@@ -" + QByteArray::number(hunk * 100 + 1) + ",17 +" + QByteArray::number(hunk * 100 + 1) + ",17 @@\n";
        for (qsizetype index = 0; index < texts.size(); ++index)
            diff += (index % 3 == 0 ? "-" : index % 3 == 1 ? "+" : " ") + texts[index] + '\n';
    }
    diff += "\\ No newline at end of file\n";

    const QList<DiffHunk> hunks = GitParsers::parseUnifiedDiff(diff, false);
    ASSERT_EQ(hunks.size(), 3);
    QSet<QUuid> ids;
    // The hunk ids go in before any line is looked at, so a line that shares an id with a hunk,
    // even a later one, is caught.
    for (const DiffHunk& hunk : hunks) ids.insert(hunk.id);
    for (const DiffHunk& hunk : hunks) {
        ASSERT_EQ(hunk.lines.size(), texts.size());
        for (qsizetype index = 0; index < hunk.lines.size(); ++index) {
            const DiffLine& line = hunk.lines[index];
            EXPECT_FALSE(line.id.isNull());
            EXPECT_FALSE(ids.contains(line.id)) << "hunk line " << index;
            ids.insert(line.id);
            // Both the raw bytes and the text are expected without the carriage return, which the
            // line's flag records instead.
            const QByteArray text = texts[index].endsWith('\r') ? texts[index].chopped(1) : texts[index];
            EXPECT_EQ(hunk.bytesOf(line), text);
            EXPECT_EQ(line.content, QString::fromUtf8(text));
            EXPECT_EQ(line.endsWithCarriageReturn, texts[index].endsWith('\r'));
        }
    }
    // The marker follows the last text, index 16, which is an addition (16 % 3 is 1); the check
    // accepts either side.
    EXPECT_TRUE(hunks.last().newHasNoNewlineAtEnd || hunks.last().oldHasNoNewlineAtEnd);
    EXPECT_NE(GitParsers::parseUnifiedDiff(diff, false)[0].lines[0].id, hunks[0].lines[0].id)
        << "the same diff read again is another record";
}
