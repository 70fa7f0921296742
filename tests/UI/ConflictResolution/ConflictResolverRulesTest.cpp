/*
 * Checks the resolver's rules on plain values, without a window: conflict text is parsed into
 * segments, which alternate between unchanged runs and conflict blocks, choices are set on the
 * blocks, and the assembled file is compared with what it should be. One test takes its expected
 * results from git itself, over generated files. Others cover the line numbers of the merged file,
 * ribbon clicks, navigation, custom edits, AI merges and the folding of long runs. Block positions
 * are indexes into the whole segment list, unchanged runs included.
 */
#include "UI/ConflictResolution/ConflictResolverRules.h"
#include "UI/ConflictResolution/ResolvedOutputIndex.h"

#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace ConflictResolverRules;
using Choice = ConflictResolutionChoice;

namespace {

// Segments of a working text with conflict blocks, each block given `choices` in order.
Segments segmentsOf(const QString& text, const QList<Choice>& choices = {}) {
    // Choices are matched to blocks and not to segments: an unchanged run uses none up, and blocks
    // beyond the end of the list stay as the parser left them.
    Segments segments = GitParsers::parseConflictMarkers(text);
    int next = 0;
    for (auto& segment : segments)
        if (auto* block = std::get_if<ConflictBlock>(&segment.content); block && next < choices.size())
            block->choice = choices[next++];
    return segments;
}

// Parses to three segments: the run "a" at 0, the block at 1 and the run "b" at 2. Tests that edit
// "the block" therefore pass index 1.
const QString oneBlock = QStringLiteral("a\n<<<<<<< HEAD\nx\n=======\ny\n>>>>>>> other\nb\n");

}  // namespace

// Besides the order of the sides, the cases pin down line ends: CR LF stays CR LF, a file without
// a final line feed gains none, and a block that resolves to nothing takes its line end with it.
TEST(ConflictResolverRules, AssemblesTheResolvedFile) {
    struct Case { QString text; QList<Choice> choices; QString expected; };
    const QList<Case> cases{
        {oneBlock, {Choice::ours}, "a\nx\nb\n"},
        {oneBlock, {Choice::both}, "a\nx\ny\nb\n"},
        {oneBlock, {Choice::bothReverse}, "a\ny\nx\nb\n"},
        // Resolved to nothing: no empty line where the block stood, the final line feed kept.
        {oneBlock, {Choice::base}, "a\nb\n"},
        {"a\n<<<<<<< HEAD\n=======\ny\n>>>>>>> other\nb", {Choice::ours}, "a\nb"},
        {"a\n<<<<<<< HEAD\n=======\ny\n>>>>>>> other\nb", {Choice::both}, "a\ny\nb"},
        {"<<<<<<< HEAD\nx\n=======\ny\n>>>>>>> other", {Choice::theirs}, "y"},
        {"a\r\n<<<<<<< HEAD\r\nx\r\n=======\r\ny\r\n>>>>>>> other\r\nb\r\n", {Choice::ours}, "a\r\nx\r\nb\r\n"},
        {"", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(assembledOutput(segmentsOf(c.text, c.choices)), c.expected) << c.text.toStdString();

    Segments custom = segmentsOf(oneBlock, {Choice::custom});
    // A custom text with no content removes the block's lines, yet the block still counts as
    // resolved: emptying it is a decision too.
    setCustomContent(custom, 1, {});
    EXPECT_EQ(assembledOutput(custom), "a\nb\n");
    EXPECT_EQ(resolvedCount(custom), 1);
}

// Joined into one string, a side of one empty line and a side of no lines are both empty, so the
// text alone can't tell them apart. The first must write a blank line ("a\n\nb\n"), the second
// nothing ("a\nb\n").
TEST(ConflictResolverRules, ASideOfOneEmptyLineIsNotAnEmptySide) {
    // The ours side holds one empty line, then no line at all; the theirs side "y".
    const QString blankOurs = QStringLiteral("a\n<<<<<<< HEAD\n\n=======\ny\n>>>>>>> other\nb\n");
    const QString emptyOurs = QStringLiteral("a\n<<<<<<< HEAD\n=======\ny\n>>>>>>> other\nb\n");
    // The base section between ||||||| and ======= holds one empty line, so the same rule is
    // checked for the base choice.
    const QString blankBase = QStringLiteral("a\n<<<<<<< HEAD\nx\n||||||| base\n\n=======\ny\n>>>>>>> other\nb\n");
    struct Case { QString text; Choice choice; QString expected; };
    for (const Case& c : {Case{blankOurs, Choice::ours, "a\n\nb\n"}, Case{blankOurs, Choice::both, "a\n\ny\nb\n"},
                          Case{blankOurs, Choice::bothReverse, "a\ny\n\nb\n"}, Case{blankOurs, Choice::theirs, "a\ny\nb\n"},
                          Case{emptyOurs, Choice::ours, "a\nb\n"}, Case{emptyOurs, Choice::both, "a\ny\nb\n"},
                          Case{blankBase, Choice::base, "a\n\nb\n"}}) {
        const QString output = assembledOutput(segmentsOf(c.text, {c.choice}));
        EXPECT_EQ(output, c.expected) << c.text.toStdString() << " / " << rawValue(c.choice).toStdString();
        EXPECT_FALSE(hasUnresolvedMarkers(output));
    }
    // Left unresolved, each block gives back exactly the text it was read from.
    for (const QString& text : {blankOurs, emptyOurs})
        EXPECT_EQ(assembledOutput(segmentsOf(text)), text);
}

// Takes git merge-file as the reference, so the expected text is computed and not written by hand.
TEST(ConflictResolverRules, EachChoiceOverGitsOwnMergeWritesWhatGitWritesWithIt) {
    // Generated sides (few distinct lines, so they conflict; each with or without a final line ending,
    // in LF or CR LF) merged by git; every block given one choice must give git's own merge with it.
    TempRepo scratch(TempRepo::Kind::empty);
    // A fixed seed gives the same 120 rounds on each run, so a failure can be repeated. Adding,
    // removing or reordering a draw changes all the cases after it.
    QRandomGenerator random(59);
    // Makes a variant of the given lines with one to three random edits, the upper bound of
    // bounded being exclusive. Base, ours and theirs are each made this way from the same lines,
    // so they overlap enough to merge and differ enough to conflict.
    const auto side = [&](const QStringList& from, const QString& ending) {
        QStringList lines = from;
        for (int edit = random.bounded(1, 4); edit > 0; --edit) {
            // The position may be one past the last line: an insert there appends, while a removal
            // or replacement has no line to act on and is skipped.
            const int at = int(random.bounded(lines.size() + 1));
            const QString line(QStringLiteral("xyz").at(random.bounded(3)));
            switch (random.bounded(3)) {
            case 0: lines.insert(at, line); break;
            case 1: if (at < lines.size()) lines.removeAt(at); break;
            default: if (at < lines.size()) lines[at] = line; break;
            }
        }
        QString text = lines.join(ending);
        // A text without lines gets no ending, which would turn it into a file of one blank line.
        if (!text.isEmpty() && random.bounded(2)) text += ending;
        return text;
    };
    int conflictsAtTheEnd = 0;
    for (int round = 0; round < 120; ++round) {
        const QString ending = random.bounded(2) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QStringList baseLines;
        for (int line = random.bounded(1, 6); line > 0; --line) baseLines.append(QString(QStringLiteral("abc").at(random.bounded(3))));
        const QString base = side(baseLines, ending);
        const QString ours = side(baseLines, ending);
        const QString theirs = side(baseLines, ending);
        scratch.writeFile("base", base.toUtf8());
        scratch.writeFile("ours", ours.toUtf8());
        scratch.writeFile("theirs", theirs.toUtf8());
        // With -p git prints the merge and leaves the three files alone, so they can be merged
        // again for each option. An empty favour gives the text with conflict markers. The order
        // of the names matters: ours, base, theirs.
        const auto merged = [&](const char* favour) {
            QStringList arguments{"merge-file", "-p"};
            if (*favour) arguments << QString::fromLatin1(favour);
            return scratch.runGit(arguments << "ours" << "base" << "theirs").standardOutput;
        };
        const QString conflicted = QString::fromUtf8(merged(""));
        // Git puts a line end before a marker even where the side had none, so the conflicted text
        // can't show how a side ends. The three whole texts are passed along to settle it.
        const Segments parsed = GitParsers::parseConflictMarkers(conflicted, {.base = base, .ours = ours, .theirs = theirs});
        if (!parsed.isEmpty() && std::holds_alternative<ConflictBlock>(parsed.last().content)) ++conflictsAtTheEnd;
        const std::string sides = (base + " | " + ours + " | " + theirs).toStdString();
        struct Case { Choice choice; const char* favour; };
        // Custom is compared with --ours because a block nobody has decided yet starts its custom
        // text from ours.
        for (const Case& c : {Case{Choice::ours, "--ours"}, Case{Choice::theirs, "--theirs"}, Case{Choice::both, "--union"},
                              Case{Choice::custom, "--ours"}}) {
            // A fresh copy for each choice; a custom text seeded after another choice would start
            // from that choice instead of ours.
            Segments segments = parsed;
            applyChoiceToAll(segments, c.choice);
            EXPECT_EQ(assembledOutput(segments).toUtf8(), merged(c.favour)) << rawValue(c.choice).toStdString() << ": " << sides;
        }
    }
    // Guards the generator: if its cases seldom ended in a conflict, the final line ending, the
    // hardest part, would go nearly untested.
    EXPECT_GT(conflictsAtTheEnd, 20) << "the cases reach the end of the file";
}

TEST(ConflictResolverRules, NumbersTheMergedFileAcrossBlocks) {
    // a | block (x / y) | b | block (x / y) | c
    const QString twoBlocks = QStringLiteral("a\n<<<<<<< HEAD\nx\n=======\ny\n>>>>>>> o\nb\n<<<<<<< HEAD\nx\n=======\ny\n>>>>>>> o\nc");
    struct Case { QList<Choice> choices; QList<int> firstLines; };
    for (const Case& c : {Case{{Choice::ours, Choice::ours}, {1, 2, 3, 4, 5}},
                          Case{{Choice::both, Choice::theirs}, {1, 2, 4, 5, 6}},
                          Case{{Choice::base, Choice::both}, {1, 2, 2, 3, 5}},  // no base: the block adds no line
                          Case{{Choice::unresolved, Choice::ours}, {1, 2, 7, 8, 9}}}) {
        const Segments segments = segmentsOf(twoBlocks, c.choices);
        ResolvedOutputIndex output;
        // The index is built from the segments as they are now, so the choices have to be set
        // before reset.
        output.reset(segments);
        QList<int> firstLines;
        for (int index = 0; index < segments.size(); ++index) firstLines.append(output.firstLine(index));
        EXPECT_EQ(firstLines, c.firstLines) << rawValue(c.choices[0]).toStdString();
        // The numbers are those of the assembled file: the last segment's first line is its last line.
        EXPECT_EQ(assembledOutput(segments).count(u'\n') + 1, c.firstLines.last());
    }
}

TEST(ConflictResolverRules, UnresolvedBlocksKeepMarkers) {
    const Segments segments = segmentsOf(oneBlock);
    EXPECT_TRUE(hasUnresolvedMarkers(assembledOutput(segments)));
    EXPECT_EQ(resolvedCount(segments), 0);
    struct Case { const char* text; bool markers; };
    // Seven angle brackets in a row count anywhere in a line, even inside a longer run or a
    // string. Seven equals signs alone do not, as ordinary text may use them to underline a
    // heading.
    for (const Case& c : {Case{"s = \"<<<<<<<<\"", true}, Case{"x >>>>>>> y", true}, Case{"=======", false},
                          Case{"<<<<<< six", false}})
        EXPECT_EQ(hasUnresolvedMarkers(QString::fromUtf8(c.text)), c.markers) << c.text;
}

TEST(ConflictResolverRules, RibbonsTakeAndGiveBackSides) {
    struct Case { Choice current; Choice fromOurs; Choice fromTheirs; };
    // A ribbon adds its side after the one already taken, so ours on top of theirs gives
    // bothReverse, and a second click on the same side takes it back. From both, base or custom it
    // leaves that side alone.
    for (const Case& c : {Case{Choice::unresolved, Choice::ours, Choice::theirs}, Case{Choice::ours, Choice::unresolved, Choice::both},
                          Case{Choice::theirs, Choice::bothReverse, Choice::unresolved}, Case{Choice::both, Choice::ours, Choice::theirs},
                          Case{Choice::bothReverse, Choice::ours, Choice::theirs}, Case{Choice::base, Choice::ours, Choice::theirs},
                          Case{Choice::custom, Choice::ours, Choice::theirs}}) {
        EXPECT_EQ(choiceAfterOursRibbon(c.current), c.fromOurs) << rawValue(c.current).toStdString();
        EXPECT_EQ(choiceAfterTheirsRibbon(c.current), c.fromTheirs) << rawValue(c.current).toStdString();
    }
}

TEST(ConflictResolverRules, NavigationWrapsBothWays) {
    struct Case { int current, delta, count, expected; };
    // Stepping back from 0 among three conflicts lands on 2, and forward from 2 on 0. With no
    // conflicts the result is 0.
    for (const Case& c : {Case{0, -1, 3, 2}, Case{2, 1, 3, 0}, Case{1, 1, 3, 2}, Case{0, 1, 1, 0}, Case{0, -1, 0, 0}})
        EXPECT_EQ(wrappedConflictIndex(c.current, c.delta, c.count), c.expected);
}

TEST(ConflictResolverRules, BulkAndBlockEdits) {
    const QString twoBlocks = oneBlock + "<<<<<<< HEAD\np\n=======\nq\n>>>>>>> other\n";
    Segments segments = segmentsOf(twoBlocks, {Choice::custom});
    // The bulk choice also replaces a block already set to custom, so both blocks count as
    // resolved by theirs.
    applyChoiceToAll(segments, Choice::theirs);
    EXPECT_EQ(resolvedCount(segments), 2);
    EXPECT_EQ(assembledOutput(segments), "a\ny\nb\nq\n");

    // Edit seeds from what the block resolves to now; a custom block keeps its text.
    Segments edits = segmentsOf(oneBlock);
    // The block is still unresolved here, and its edit starts from ours, "x".
    beginCustomEdit(edits, 1);
    EXPECT_EQ(std::get<ConflictBlock>(edits[1].content).customContent, "x");
    setBlockChoice(edits, 1, Choice::both);
    beginCustomEdit(edits, 1);
    EXPECT_EQ(std::get<ConflictBlock>(edits[1].content).customContent, "x\ny");
    setCustomContent(edits, 1, "typed");
    beginCustomEdit(edits, 1);
    EXPECT_EQ(std::get<ConflictBlock>(edits[1].content).customContent, "typed");
    // Positions that hold no block change nothing.
    const Segments before = edits;
    // Before the list, on an unchanged run, and past the end.
    for (int index : {-1, 0, 99}) setBlockChoice(edits, index, Choice::ours);
    EXPECT_EQ(edits, before);
}

// Opening a block for editing must not change the file by itself, not even its last line end. The
// marker line's own line feed says nothing about the sides, so the stage texts carry that: ours
// ends in "x", theirs in "y" and a line feed.
TEST(ConflictResolverRules, EditingABlockThatEndsTheFileKeepsHowTheFileEnds) {
    // The sides disagree on the final line feed: ours and the base have none, theirs has one.
    const QString text = QStringLiteral("a\n<<<<<<< HEAD\nx\n||||||| base\nb\n=======\ny\n>>>>>>> other\n");
    const GitParsers::ConflictStageTexts stages{.base = u"a\nb", .ours = u"a\nx", .theirs = u"a\ny\n"};
    for (const Choice choice : {Choice::unresolved, Choice::ours, Choice::theirs, Choice::both, Choice::bothReverse, Choice::base}) {
        Segments segments = GitParsers::parseConflictMarkers(text, stages);
        // An undecided block is edited from ours, so its reference is the file with ours chosen;
        // the real choice is put back before the edit begins.
        setBlockChoice(segments, 1, choice == Choice::unresolved ? Choice::ours : choice);
        const QString chosen = assembledOutput(segments);
        setBlockChoice(segments, 1, choice);
        beginCustomEdit(segments, 1);
        EXPECT_EQ(assembledOutput(segments), chosen) << "editing after " << rawValue(choice).toStdString();
    }
}

TEST(ConflictResolverRules, AnAIMergeReachesOnlyTheUnchangedBlockItWasAskedFor) {
    Segments segments = segmentsOf(oneBlock);
    // A copy of the block as it was when the merge was requested; the answer is applied if the
    // block still equals it.
    const ConflictBlock asked = std::get<ConflictBlock>(segments[1].content);
    EXPECT_FALSE(applyAIMerge(segments, 0, asked, "merged")) << "a common run";
    setBlockChoice(segments, 1, Choice::ours);
    EXPECT_FALSE(applyAIMerge(segments, 1, asked, "merged")) << "resolved meanwhile";
    // The same text parsed again gives a block that is refused, so equal content is not enough to
    // match.
    Segments reloaded = segmentsOf(oneBlock);
    EXPECT_FALSE(applyAIMerge(reloaded, 1, asked, "merged")) << "another load of the file";
    // Back to unresolved, the block equals the copy again and takes the merge.
    setBlockChoice(segments, 1, Choice::unresolved);
    EXPECT_TRUE(applyAIMerge(segments, 1, asked, "merged"));
    EXPECT_EQ(assembledOutput(segments), "a\nmerged\nb\n");
}

TEST(ConflictResolverRules, FoldsLongUnchangedRuns) {
    const auto linesText = [](int count) {
        QStringList lines;
        for (int index = 1; index <= count; ++index) lines.append(QString::number(index));
        return lines.join(u'\n');
    };
    EXPECT_EQ(displayLines(linesText(10), true).size(), 10);
    const auto folded = displayLines(linesText(11), true);
    ASSERT_EQ(folded.size(), 7);
    EXPECT_EQ(folded[3], (DisplayLine{std::nullopt, {}, 5}));
    EXPECT_EQ(folded[6], (DisplayLine{11, "11"}));
    EXPECT_EQ(displayLines(linesText(1000), true)[3].hiddenLines, 994);
    EXPECT_EQ(displayLines(linesText(11), false).size(), 11);
    EXPECT_EQ(displayLines(u"a\n", false).size(), 2) << "a final line feed gives a last, empty line";

    // The count the layout uses agrees with the lines painted.
    for (const QString& text : {QString(), QStringLiteral("a\n"), linesText(10), linesText(11), linesText(1000)}) {
        for (const bool fold : {false, true}) {
            // The full list is the reference for the count and for each window below, including
            // windows that start on the fold, run past the end or ask for no rows.
            const QList<DisplayLine> lines = displayLines(text, fold);
            const auto folds = std::count_if(lines.cbegin(), lines.cend(), [](const DisplayLine& line) { return !line.number; });
            // One more than the line feeds, so an empty text still counts as one line, as it does
            // in the painted rows.
            const DisplayLineCount count = displayLineCount(int(text.count(u'\n')) + 1, fold);
            EXPECT_EQ(count.folds, folds) << text.size() << fold;
            EXPECT_EQ(count.numbered, lines.size() - folds) << text.size() << fold;
            // A window of the rows is that slice of them, whatever its bounds.
            for (const auto& [first, rows] : {std::pair{0, 1}, {2, 3}, {3, 1}, {5, 100}, {6, 0}, {999, 5}})
                EXPECT_EQ(displayLines(text, fold, first, rows), lines.mid(first, rows)) << text.size() << fold << first;
        }
    }
}
