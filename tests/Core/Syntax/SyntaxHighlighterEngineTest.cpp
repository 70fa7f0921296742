/*
 * Pins the two results of highlighting a single line: coloured runs by token class, and the spans
 * that differ from an opposite line. The small helpers turn offsets back into something readable,
 * so the tables can name a token or a bracketed excerpt instead of positions. Colouring and
 * marking have separate length limits, and a line can be coloured yet unmarked. Offsets are UTF-16
 * units, whereas the limit on colouring counts characters as a reader sees them, so several tests
 * use an accent stored as its own unit.
 */
#include "Core/Syntax/SyntaxHighlighterEngine.h"
#include "support/UnreadableTail.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using C = SyntaxTokenClass;

// The class of the character at `offset`, none when it keeps the text colour.
std::optional<SyntaxTokenClass> classAt(const HighlightedLine& line, qsizetype offset) {
    // A run covers its start but not its end: start 4 with length 3 answers for offsets 4, 5 and
    // 6. An offset in no run falls through to none.
    for (const SyntaxRun& run : line.runs)
        if (offset >= run.start && offset < run.start + run.length) return run.tokenClass;
    return std::nullopt;
}

// The class of the first occurrence of `needle` in `text`, checked over its whole length.
std::optional<SyntaxTokenClass> classOf(const HighlightedLine& line, const QString& text, const QString& needle) {
    const qsizetype at = text.indexOf(needle);
    // ASSERT_GE cannot be used in a function that returns a value, so a missing needle is recorded
    // as a failure and the function carries on.
    EXPECT_GE(at, 0) << needle.toStdString();
    const auto first = classAt(line, at);
    for (qsizetype i = at; i < at + needle.size(); ++i)
        EXPECT_EQ(classAt(line, i), first) << "'" << needle.toStdString() << "' is not one class in " << text.toStdString();
    return first;
}

// Brackets the text of each span and leaves out what lies between, so two separate spans would
// read "[a][b]" and an empty result means no marks.
QString marked(const QString& text, const QList<TextSpan>& spans) {
    QString result;
    for (const TextSpan& span : spans) result += "[" + text.mid(span.start, span.length) + "]";
    return result;
}

}  // namespace

TEST(SyntaxHighlighter, ColoursTokensPerLanguage) {
    struct Case { const char* file; const char* line; const char* token; std::optional<SyntaxTokenClass> tokenClass; };
    // Holds no class, which is how a case says that its token keeps the text colour.
    const std::optional<SyntaxTokenClass> plain;
    // Only the first occurrence of a token is checked, so a new case needs a token that does not
    // appear earlier in its line. Several rows come in contrasting pairs: "String" is a type name
    // but the all-capitals "URL" and "MAX_SIZE" stay plain; "yes" is a YAML keyword but "Yes" is
    // not; "SELECT" is an SQL keyword but "Select" counts as a type name. Tokens such as " # note"
    // begin with a space because the comment run includes it.
    for (const Case& c : {
             Case{"a.swift", R"(let s = "a // b" // note)", R"("a // b")", C::string},
             Case{"a.swift", R"(let s = "a // b" // note)", "// note", C::comment},
             Case{"a.swift", "let x = foo(1)", "let", C::keyword},
             Case{"a.swift", "let x = foo(1)", "foo", C::function},
             Case{"a.swift", "let x = foo(1)", "1", C::number},
             Case{"a.swift", "if (x) { }", "if", C::keyword},
             Case{"a.swift", "var s: String = URL + MAX_SIZE", "String", C::typeName},
             Case{"a.swift", "var s: String = URL + MAX_SIZE", "URL", plain},
             Case{"a.swift", "var s: String = URL + MAX_SIZE", "MAX_SIZE", plain},
             Case{"a.swift", "let c = 'x' // it", "'x'", plain},
             Case{"a.py", "x = 1  # note", " # note", C::comment},
             Case{"a.py", "@dataclass", "@dataclass", C::attribute},
             Case{"a.rb", R"(puts "Hello #{name}")", R"( #{name}")", C::comment},
             Case{"a.rb", R"(puts "Hello"#{name})", R"("Hello")", C::string},
             Case{"a.yml", "- item: 3 # count", "item", C::property},
             Case{"a.yml", "- item: 3 # count", "3", C::number},
             Case{"a.yml", "- item: 3 # count", " # count", C::comment},
             Case{"a.yml", "a: yes", "yes", C::keyword},
             Case{"a.yml", "a: Yes", "Yes", plain},
             Case{"a.json", R"(  "name": "kelvo",)", R"("name")", C::property},
             Case{"a.json", R"(  "name": "kelvo",)", R"("kelvo")", C::string},
             Case{"a.json", R"(  "on": true, "n": null)", "true", C::keyword},
             Case{"a.json", R"(  "on": true, "n": null)", "null", C::keyword},
             Case{"a.md", "Use `git status` now", "`git status`", C::property},
             Case{"a.html", R"(<a href="x">)", "<a", C::typeName},
             Case{"a.html", R"(<a href="x">)", "href", C::attribute},
             Case{"a.html", R"(<a href="x">)", R"("x")", C::string},
             Case{"a.html", R"(<a href="x">)", ">", C::typeName},
             Case{"a.css", ".btn { color: red; }", ".btn", C::typeName},
             Case{"a.css", ".btn { color: red; }", "color", C::property},
             Case{".env", "API_URL=value", "API_URL", C::property},
             Case{"a.sql", "SELECT * FROM t -- note", "SELECT", C::keyword},
             Case{"a.sql", "SELECT * FROM t -- note", "FROM", C::keyword},
             Case{"a.sql", "SELECT * FROM t -- note", "-- note", C::comment},
             Case{"a.sql", "Select 1", "Select", C::typeName},
             Case{"a.c", "#include <stdio.h>", "#include", C::attribute},
             Case{"notes.txt", "Hello world (again)", "Hello", C::typeName},
             Case{"notes.txt", "Hello world (again)", "world", C::function},
             Case{"a.ts", "const t = `x ${y}`", "`x ${y}`", C::string},
             Case{"a.rs", "fn f<'a>(x: &'a str)", "'a>(x: &'", plain},
         }) {
        const QString text = QString::fromUtf8(c.line);
        // The second argument is a file name here and a bare extension such as "swift" in other
        // tests; both select the language.
        const HighlightedLine line = SyntaxHighlighterEngine::highlight(text, QString::fromUtf8(c.file));
        EXPECT_EQ(classOf(line, text, QString::fromUtf8(c.token)), c.tokenClass) << c.file << ": " << c.line;
    }
}

TEST(SyntaxHighlighter, WholeLineRules) {
    struct Case { const char* file; const char* line; SyntaxTokenClass tokenClass; bool bold; };
    // Each line must be a single run from offset 0 to its end, leading spaces included. Only the
    // two Markdown headings are bold, and "#hashtag" shows that a heading needs no space after the
    // hash.
    for (const Case& c : {Case{"a.py", "    # note", C::comment, false}, Case{"a.py", "#!/usr/bin/env python", C::comment, false},
                          Case{"a.md", "## Title", C::keyword, true}, Case{"a.md", "#hashtag", C::keyword, true},
                          Case{"a.md", "> quoted", C::comment, false}, Case{"a.md", "```swift", C::attribute, false},
                          Case{"a.html", "<!-- gone -->", C::comment, false}, Case{"a.json", "// c", C::comment, false},
                          Case{"a.swift", " * doc line", C::comment, false}, Case{"a.swift", "*/", C::comment, false},
                          Case{".env", "# note", C::comment, false}, Case{"a.sql", "-- all", C::comment, false}}) {
        const QString text = QString::fromUtf8(c.line);
        const HighlightedLine line = SyntaxHighlighterEngine::highlight(text, QString::fromUtf8(c.file));
        // Stops here on a wrong count, since the next check reads the first run and would go out
        // of range on an empty list.
        ASSERT_EQ(line.runs.size(), 1) << c.line;
        EXPECT_EQ(line.runs[0], (SyntaxRun{0, int(text.size()), c.tokenClass})) << c.line;
        EXPECT_EQ(line.isBold, c.bold) << c.line;
    }
    // A block-comment line without the leading asterisk is code.
    const QString code = "   continued text here";
    EXPECT_NE(SyntaxHighlighterEngine::highlight(code, u"swift").runs.size(), 1);
}

TEST(SyntaxHighlighter, LengthLimitCountsUserPerceivedCharacters) {
    EXPECT_TRUE(SyntaxHighlighterEngine::highlight(u"", u"swift").runs.isEmpty());
    const auto stringLine = [](qsizetype characters, const QString& letter) {
        // `let s = "` and the closing quote are ten characters.
        return "let s = \"" + letter.repeated(characters - 10) + "\"";
    };
    // The limit is inclusive: 1,200 characters are coloured, 1,201 are not.
    EXPECT_FALSE(SyntaxHighlighterEngine::highlight(stringLine(1200, "a"), u"swift").runs.isEmpty());
    EXPECT_TRUE(SyntaxHighlighterEngine::highlight(stringLine(1201, "a"), u"swift").runs.isEmpty());
    // 1,200 characters, each an "e" and a combining acute accent: twice as many UTF-16 units, still coloured.
    const QString decomposed = QString::fromUtf8("e\xCC\x81");
    // The line has 10 + 1,190 × 2 = 2,390 units, so counting units instead of characters would
    // leave it uncoloured.
    const QString accented = stringLine(1200, decomposed);
    ASSERT_GT(accented.size(), 2000);
    const HighlightedLine line = SyntaxHighlighterEngine::highlight(accented, u"swift");
    // The needle spans three units, the quote, the "e" and its accent, and they must share the
    // string class.
    EXPECT_EQ(classOf(line, accented, "\"" + decomposed), C::string);
    EXPECT_TRUE(SyntaxHighlighterEngine::highlight(stringLine(1201, decomposed), u"swift").runs.isEmpty());
}

TEST(SyntaxHighlighter, ALineBeyondTheLimitsIsNotReadPastItsStart) {
    // Twenty million units, of which only the start can be read: a minified line, which the limits leave
    // uncoloured and unmarked, costs what a short line costs, alone or paired.
    const UnreadableTail longLine(u"let s = \"", 20'000'000), otherLongLine(u"let t = \"", 20'000'000);
    const QString shortLine = "let s = 1";
    struct Case {
        const char* what;
        QStringView line;
        std::optional<QStringView> opposite;
        bool coloured;
    };
    // Colouring depends on the line itself: the short line keeps its colours beside a huge
    // partner. Marking depends on both, so no case has changed spans, although the short line does
    // differ from its partner.
    for (const Case& c : {Case{"alone", longLine.text(), std::nullopt, false},
                          Case{"paired with another", longLine.text(), otherLongLine.text(), false},
                          Case{"paired with a short line", longLine.text(), QStringView(shortLine), false},
                          Case{"a short line paired with it", shortLine, longLine.text(), true}}) {
        SCOPED_TRACE(c.what);
        const HighlightedLine line =
            SyntaxHighlighterEngine::highlightWithInlineDiff(c.line, c.opposite, SyntaxLanguage::swift, true);
        EXPECT_EQ(line.runs.isEmpty(), !c.coloured);
        EXPECT_TRUE(line.changedSpans.isEmpty());
    }
}

TEST(SyntaxHighlighter, NeverSplitsACharacter) {
    // The word expression stops before the combining accent; colouring "e" alone would split "é".
    const QString text = QString::fromUtf8("Caf") + QString::fromUtf8("e\xCC\x81") + "(x)";
    const HighlightedLine line = SyntaxHighlighterEngine::highlight(text, u"txt");
    // The units are C 0, a 1, f 2, e 3, accent 4 and the parenthesis 5. A run ending at 4 would
    // cover the "e" without its accent.
    for (const SyntaxRun& run : line.runs) {
        EXPECT_FALSE(run.start + run.length == 4) << "a run ends between e and its accent";
    }
}

TEST(ChangedWordMarks, MarksTheTokensThatDiffer) {
    struct Case { const char* line; const char* opposite; const char* marks; };
    // Whole tokens are compared, so "1" against "10" is marked although the longer number starts
    // with it, and "wörld" is marked entirely for one letter. A stretch of spaces is one token,
    // which is why two spaces against one marks both. Neighbouring tokens that differ join into
    // one span, as in ", baz". For "a b" against "b a" only one token can be kept in order; "b"
    // is, so "a " is marked.
    for (const Case& c : {Case{"let x = 1", "let x = 2", "[1]"}, Case{"count += 1", "count += 10", "[1]"},
                          Case{"foo(bar, baz)", "foo(bar)", "[, baz]"}, Case{"a b", "b a", "[a ]"},
                          Case{"a  b", "a b", "[  ]"}, Case{"héllo wörld", "héllo world", "[wörld]"}}) {
        const QString text = QString::fromUtf8(c.line);
        const HighlightedLine line = SyntaxHighlighterEngine::highlightWithInlineDiff(
            text, QString::fromUtf8(c.opposite), SyntaxLanguage::plain, true);
        EXPECT_EQ(marked(text, line.changedSpans), QString::fromUtf8(c.marks)) << c.line;
    }
}

TEST(ChangedWordMarks, NoMarksWithoutAPartnerOrBeyondTheLimits) {
    const auto marks = [](const QString& line, std::optional<QString> opposite, bool enabled = true) {
        // The view passed on points into the `opposite` parameter, which stays alive until the
        // call has returned its spans.
        return SyntaxHighlighterEngine::highlightWithInlineDiff(
                   line, opposite ? std::optional<QStringView>(*opposite) : std::nullopt, SyntaxLanguage::swift, enabled)
            .changedSpans;
    };
    EXPECT_TRUE(marks("let x = 1", "let x = 1").isEmpty());
    EXPECT_TRUE(marks("let x = 1", std::nullopt).isEmpty());
    // An empty partner counts as no partner; otherwise the whole line would be marked.
    EXPECT_TRUE(marks("let x = 1", "").isEmpty());
    EXPECT_TRUE(marks("let x = 1", "let x = 2", false).isEmpty());
    // Both lines are exactly 800 characters, a length that is still marked.
    EXPECT_FALSE(marks("a" + QString("b").repeated(799), "c" + QString("b").repeated(799)).isEmpty());
    // 9 + 792 + 1 gives 802 characters, too long for marking but well under the 1,200 allowed for
    // colouring, so the runs remain while the spans are empty.
    const HighlightedLine tooLong = SyntaxHighlighterEngine::highlightWithInlineDiff(
        "let s = \"" + QString("b").repeated(792) + "\"", u"let", SyntaxLanguage::swift, true);
    EXPECT_TRUE(tooLong.changedSpans.isEmpty());
    EXPECT_FALSE(tooLong.runs.isEmpty());
}

TEST(ChangedWordMarks, ManyTokensMarkOneMiddleStretch) {
    QString before, after;
    for (int i = 0; i < 50; ++i) before += QString("w%1 ").arg(i);
    after = before;
    // Each line has about a hundred tokens, counting the spaces. At that size the shared start and
    // end are cut off and the middle is marked as one span, so the unchanged "w21" lies inside it;
    // a token-by-token comparison would have left it out.
    after.replace("w20 w21", "x20 w21 y");
    const QList<TextSpan> spans = SyntaxHighlighterEngine::changedSpans(after, before);
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(after.mid(spans[0].start, spans[0].length), "x20 w21 y");
    // One line is the other plus a tail: only the tail of the longer one.
    const QString tail = before + "extra";
    EXPECT_EQ(marked(tail, SyntaxHighlighterEngine::changedSpans(tail, before)), "[extra]");
    // The first argument is the line being marked. With the arguments swapped, the shorter line is
    // wholly contained in the other and has nothing left to mark.
    EXPECT_TRUE(SyntaxHighlighterEngine::changedSpans(before, tail).isEmpty());
}
