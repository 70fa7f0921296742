/*
 * Checks the models behind three rich previews: Markdown split into blocks and inline runs, JSON
 * and YAML flattened into key paths and compared, and CSV parsed and compared row by row. The
 * parsing tests mostly run tables of small inputs and hold each result against a literal, with the
 * helpers in the unnamed namespace turning results into values that compare in one step. The
 * comparison tests build two versions, compare them and look at kinds, order, filters and counts.
 * The tests share no state, so each can run alone or in any order.
 */
#include "UI/DiffViewer/MarkdownDocumentRenderer.h"
#include "UI/DiffViewer/StructuredKeyValueDiff.h"
#include "UI/DiffViewer/TabularCSVDiff.h"

#include <gtest/gtest.h>

namespace {

using Block = MarkdownDocumentRenderer::Block;
using BK = Block::Kind;

// Turns a block list into one string, so a whole document compares in a single expectation.
// Newlines inside code become "|", so an unclosed fence over A and B reads "code[]:A|B". Block ids
// are not part of the string and need their own check.
QString describe(const QList<Block>& blocks) {
    QStringList parts;
    for (const Block& block : blocks) {
        switch (block.kind) {
        case BK::heading: parts << QStringLiteral("h%1:%2").arg(block.level).arg(block.text); break;
        // The two-string arg() fills both places in one pass, so a "%2" inside the language is not
        // taken for a marker. The text is copied first because replace() changes the string it is
        // called on.
        case BK::codeBlock: parts << QStringLiteral("code[%1]:%2").arg(block.lang, QString(block.text).replace("\n", "|")); break;
        case BK::quote: parts << "quote:" + block.text; break;
        case BK::bullet: parts << "bullet:" + block.text; break;
        case BK::divider: parts << "rule"; break;
        case BK::paragraph: parts << "p:" + block.text; break;
        }
    }
    return parts.join(" / ");
}

// A JSON text's flat map; none when it does not parse.
std::optional<StructuredKeyValueDiff::FlatMap> flattenJSON(QStringView text) {
    // The state decides, not the map: "{}" parses to an empty map, while broken text gives
    // nullopt, and the tests tell the two apart.
    const StructuredKeyValueDiff::Version version = StructuredKeyValueDiff::readJSON(text);
    if (version.state != StructuredKeyValueDiff::Version::State::parsed) return std::nullopt;
    return version.map;
}

// Takes the map without looking at how the read ended, so a test notices trouble only as a map
// that differs from the expected one.
StructuredKeyValueDiff::FlatMap parseYAMLMap(QStringView text) { return StructuredKeyValueDiff::readYAML(text).map; }

// Compares first and filters the result, so the filter and the query work on entries that already
// know their kind.
QList<StructuredKeyValueDiff::Entry> entries(const StructuredKeyValueDiff::FlatMap& before,
                                             const StructuredKeyValueDiff::FlatMap& after, bool showUnchanged,
                                             const QString& query) {
    return StructuredKeyValueDiff::filtered(StructuredKeyValueDiff::compared(before, after), showUnchanged, query);
}

}  // namespace

TEST(MarkdownBlocks, ReadsOneBlockPerLine) {
    struct Case { const char* markdown; const char* blocks; };
    for (const Case& c : {
             // The cases fix the edges of each block rule: the space after "#" is optional, three
             // leading spaces are allowed, and six hashes still give level 4. A fence left open
             // runs to the end of the text. Three dashes make a rule but four make a paragraph,
             // and "- - -" is a bullet whose text is "- -".
             Case{"# Title\n#Title\n   # Title", "h1:Title / h1:Title / h1:Title"},
             Case{"###### Deep", "h4:Deep"},
             Case{"```js\nlet a\n```\nafter", "code[js]:let a / p:after"},
             Case{"```\nA\nB", "code[]:A|B"},
             Case{"```\n```", "code[]:"},
             Case{"----\n1. item\n- - -", "p:---- / p:1. item / bullet:- -"},
             Case{">quoted\n> quoted\n>> nested", "quote:quoted / quote:quoted / quote:> nested"},
             Case{"  indented", "p:  indented"},
             Case{"one\ntwo", "p:one / p:two"},
             Case{"a\r\nb", "p:a / p:b"},
             Case{"```\nx\r\ny\n```", "code[]:x|y"},
             Case{"-  two spaces\n***\n___", "bullet: two spaces / rule / rule"},
             Case{" \t \n\n", ""},
         }) {
        EXPECT_EQ(describe(MarkdownDocumentRenderer::blocks(QString::fromUtf8(c.markdown))), QString::fromUtf8(c.blocks))
            << c.markdown;
    }
    // Ids count blocks, not lines: the blank line yields no block and uses no id, so the rule on
    // the fourth line gets id 2.
    const QList<Block> blocks = MarkdownDocumentRenderer::blocks(u"# A\n\ntext\n---");
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[2].id, 2);
}

TEST(MarkdownBlocks, InlineSyntaxBecomesStyledRuns) {
    using Run = MarkdownDocumentRenderer::InlineRun;
    const QList<Run> runs = MarkdownDocumentRenderer::inlineRuns(u"a **b** *c* `d*e` ~~f~~ [g](https://x.y) 2 * 3");
    // After the text, a run's values are bold, italic, strikethrough and code, then the link
    // target. The star in `d*e` stays literal because it is inside code, and the one in "2 * 3"
    // because spaces surround it.
    const QList<Run> expected{{"a "}, {"b", true}, {" "}, {"c", false, true}, {" "}, {"d*e", false, false, false, true},
                              {" "}, {"f", false, false, true}, {" "}, {"g", false, false, false, false, "https://x.y"},
                              {" 2 * 3"}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(MarkdownDocumentRenderer::inlineRuns(u"**unclosed"), (QList<Run>{{"**unclosed"}}));
    // The description is itself read for inline syntax: "the " joins the plain run before it, and
    // "logo" becomes italic.
    EXPECT_EQ(MarkdownDocumentRenderer::inlineRuns(u"see ![the *logo*](/tmp/logo.png)"),
              (QList<Run>{{"see the "}, {"logo", false, true}}))
        << "an image is its description, not a link to what it names";
}

TEST(RichPreviewLines, MarkdownAndYAMLEndALineOnlyWhereTheirGrammarsDo) {
    struct Case {
        const char* what;
        QString character;
        bool endsLine;
    };
    for (const Case& c : {Case{"line feed", "\n", true}, Case{"CR LF", "\r\n", true},
                          Case{"lone carriage return", "\r", true}, Case{"form feed", "\f", false},
                          Case{"vertical tab", "\v", false}, Case{"next line", QStringLiteral("\u0085"), false},
                          Case{"line separator", QStringLiteral("\u2028"), false},
                          Case{"paragraph separator", QStringLiteral("\u2029"), false}}) {
        SCOPED_TRACE(c.what);
        // The character sits between what could be two lines. If it ends a line, a heading and a
        // bullet come out; if not, it stays inside the heading's text together with "- item".
        EXPECT_EQ(describe(MarkdownDocumentRenderer::blocks("# Title" + c.character + "- item")),
                  c.endsLine ? QStringLiteral("h1:Title / bullet:item") : "h1:Title" + c.character + "- item");
        const StructuredKeyValueDiff::FlatMap expected =
            c.endsLine ? StructuredKeyValueDiff::FlatMap{{"a", "x"}, {"b", "y"}}
                       : StructuredKeyValueDiff::FlatMap{{"a", "x" + c.character + "b: y"}};
        EXPECT_EQ(parseYAMLMap("a: x" + c.character + "b: y"), expected);
    }
}

// Keys are joined by dots and list positions go in brackets. Leaves keep their JSON spelling, so a
// string keeps its quotes and "1" as text differs from the number 1. A nested empty object or list
// becomes a leaf of its own, or it would vanish from the comparison.
TEST(StructuredDiff, FlattensJSONIntoKeyPaths) {
    const auto map = flattenJSON(
        uR"({"a": {"b": [1, {"c": true}], "e": {}, "l": []}, "s": "x", "n": null, "f": 1.5})");
    ASSERT_TRUE(map);
    const StructuredKeyValueDiff::FlatMap expected{{"a.b[0]", "1"},  {"a.b[1].c", "true"}, {"a.e", "{}"}, {"a.l", "[]"},
                                                   {"s", "\"x\""},  {"n", "null"},        {"f", "1.5"}};
    EXPECT_EQ(*map, expected);
    EXPECT_EQ(flattenJSON(u"[1, 2]"), (StructuredKeyValueDiff::FlatMap{{"[0]", "1"}, {"[1]", "2"}}));
    // A lone value has no key above it, so its path is empty.
    EXPECT_EQ(flattenJSON(u"\"top\""), (StructuredKeyValueDiff::FlatMap{{"", "\"top\""}}));
    EXPECT_EQ(flattenJSON(u"{}"), StructuredKeyValueDiff::FlatMap());
    // Reading is strict: a trailing comma, a comment, several top-level values, empty text and an
    // unclosed object are each refused.
    for (const char16_t* broken : {u"{\"a\": 1,}", u"// c\n{}", u"1, 2", u"", u"{"})
        EXPECT_FALSE(flattenJSON(broken)) << QString::fromUtf16(broken).toStdString();
}

// Only a whole comment line is dropped; "# note" after a value stays part of it, and quotes stay
// too. The "---" line adds no entry. A key on the same line as a dash opens a mapping, and the
// deeper lines below it join the same index, as in items[1].meta.deep.
TEST(StructuredDiff, ReadsYAMLBlocksAndKeepsListItemsApart) {
    const auto map = parseYAMLMap(u"# c\nname: app # note\nserver:\n  port: 80\n  hosts:\n"
                                                          u"    - a\n    - b\n---\nitems:\n  - name: one\n    value: 1\n"
                                                          u"  - name: two\n    value: 2\n    meta:\n      deep: x\n"
                                                          u"flat:\n- p\n- q\nquoted: \"v\"\n");
    const StructuredKeyValueDiff::FlatMap expected{
        {"name", "app # note"}, {"server.port", "80"},        {"server.hosts[0]", "a"},   {"server.hosts[1]", "b"},
        {"items[0].name", "one"}, {"items[0].value", "1"},    {"items[1].name", "two"},  {"items[1].value", "2"},
        {"items[1].meta.deep", "x"}, {"flat[0]", "p"},       {"flat[1]", "q"},          {"quoted", "\"v\""}};
    EXPECT_EQ(map, expected);
}

TEST(StructuredDiff, AYAMLListAtItsKeysIndentationBelongsToThatKeyAndCountsOnItsOwn) {
    using Map = StructuredKeyValueDiff::FlatMap;
    struct Case {
        const char* what;
        const char16_t* yaml;
        Map expected;
    };
    // Each list starts again at 0 under its own key, so "leek" is veggies[0] and not fruits[2]. A
    // key that follows a list at the same indentation closes it, so "name" does not land under
    // fruits.
    const QList<Case> cases{
        {"two lists at their keys' indentation", u"fruits:\n- apple\n- pear\nveggies:\n- leek\n",
         {{"fruits[0]", "apple"}, {"fruits[1]", "pear"}, {"veggies[0]", "leek"}}},
        {"inside a mapping", u"food:\n  fruits:\n  - apple\n  veggies:\n  - leek\n  - kale\n",
         {{"food.fruits[0]", "apple"}, {"food.veggies[0]", "leek"}, {"food.veggies[1]", "kale"}}},
        {"items with mappings", u"people:\n- name: ann\n  age: 3\n- name: bo\n",
         {{"people[0].name", "ann"}, {"people[0].age", "3"}, {"people[1].name", "bo"}}},
        {"a list under a list item's key", u"- tags:\n  - x\n  - y\n- tags:\n  - z\n",
         {{"[0].tags[0]", "x"}, {"[0].tags[1]", "y"}, {"[1].tags[0]", "z"}}},
        {"lists indented by four spaces", u"a:\n    - 1\n    - 2\nb:\n    - 3\n",
         {{"a[0]", "1"}, {"a[1]", "2"}, {"b[0]", "3"}}},
        {"a key after a list is the parent's again", u"fruits:\n- apple\nname: box\n",
         {{"fruits[0]", "apple"}, {"name", "box"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parseYAMLMap(QString::fromUtf16(c.yaml)), c.expected);
    }
}

TEST(StructuredDiff, ListsChangesInCodePointOrderWithFilters) {
    using Entry = StructuredKeyValueDiff::Entry;
    using K = Entry::Kind;
    // Paths are ordered character by character, not by number: "[10]" comes before "[2]" because
    // "1" is below "2", and both precede "a" because "[" is below the lowercase letters.
    const StructuredKeyValueDiff::FlatMap before{{"a", "1"}, {"b", "2"}, {"[10]", "x"}, {"k", "same"}};
    const StructuredKeyValueDiff::FlatMap after{{"a", "1"}, {"b", "3"}, {"[2]", "y"}, {"k", "same"}, {"new", "v"}};
    const QList<Entry> all = entries(before, after, true, {});
    QStringList paths;
    for (const Entry& entry : all) paths << entry.keyPath;
    EXPECT_EQ(paths, (QStringList{"[10]", "[2]", "a", "b", "k", "new"}));
    EXPECT_EQ(all[0].kind, K::removed);
    EXPECT_EQ(all[1].kind, K::added);
    EXPECT_EQ(all[3].kind, K::modified);
    // Of the six entries, "a" and "k" are equal on both sides and drop out, leaving four.
    EXPECT_EQ(entries(before, after, false, {}).size(), 4);
    // The query is trimmed and ignores case. It matches here through the removed value "x", as no
    // path contains that letter.
    const QList<Entry> filtered = entries(before, after, false, "  X ");
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered[0].keyPath, "[10]");
    // Reordered members and other formatting give nothing.
    EXPECT_TRUE(entries(*flattenJSON(u"{\"a\":1,\"b\":2}"),
                                                *flattenJSON(u"{ \"b\" : 2,\n \"a\" : 1 }"), false, {})
                    .isEmpty());
}

TEST(CSVTable, ParsesRecordsAsRFC4180Says) {
    struct Case { const char* text; QList<QStringList> records; };
    // A blank line gives no record, but a line of spaces gives one with a single field. A
    // separator at the end adds an empty last field, so "3," has two. Inside quotes, separators
    // and newlines are plain text and a doubled quote stands for one.
    for (const Case& c : {Case{"a,b\r\n1,2\n\n3,", {{"a", "b"}, {"1", "2"}, {"3", ""}}},
                          Case{R"("x,y","say ""hi""")", {{"x,y", "say \"hi\""}}},
                          Case{"\"two\nlines\",z\nnext", {{"two\nlines", "z"}, {"next"}}},
                          Case{"solo", {{"solo"}}}, Case{"", {}}, Case{"  ", {{"  "}}}}) {
        EXPECT_EQ(TabularCSVDiff::parseCSV(QString::fromUtf8(c.text), u','), c.records) << c.text;
    }
    EXPECT_EQ(TabularCSVDiff::parseCSV(u"a,b\tc", u'\t'), (QList<QStringList>{{"a,b", "c"}}));
}

// Past the rows a table shows, the rest are counted, not held: the shown ones are the first, in order, and
// "changed rows only" counts only changed rows as left out.
TEST(CSVTable, HoldsNoMoreRowsThanItShowsAndCountsTheRest) {
    struct Case {
        const char* what;
        QString before, after;
        bool changedRowsOnly;
        qsizetype shownRows;
        QList<int> shownIDs;
        qsizetype leftOut;
    };
    // Ids are positions among all data rows from 0, not among those shown. With changed rows only,
    // rows 1, 3 and 4 differ; the bound of 2 shows 1 and 3 and counts the last as left out.
    const QList<Case> cases{
        {"within the bound", "h\n1\n2\n", "h\n1\n3\n", false, 2, {0, 1}, 0},
        {"past the bound", "h\n1\n2\n3\n4\n", "h\n1\n2\n3\n4\n", false, 2, {0, 1}, 2},
        {"added and removed rows past it", "h\n1\n2\n3\n", "h\n1\n", false, 1, {0}, 2},
        {"changed rows only", "h\n1\n2\n3\n4\n5\n", "h\n1\nx\n3\ny\nz\n", true, 2, {1, 3}, 1},
        {"no rows shown", "h\n1\n", "h\n2\n", false, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = TabularCSVDiff::compare(c.before, c.after, u',', c.changedRowsOnly, c.shownRows);
        QList<int> ids;
        for (const TabularCSVDiff::Row& row : table.rows) ids.append(row.id);
        EXPECT_EQ(ids, c.shownIDs);
        EXPECT_EQ(table.rowsLeftOut, c.leftOut);
        EXPECT_EQ(table.headers, QStringList{"h"});
    }
}

TEST(CSVTable, PairsRowsByPosition) {
    using K = TabularCSVDiff::Row::Kind;
    // Where the headers differ, the later version's are shown. The third data row exists only
    // before, so it counts as removed, and row numbers start at 1.
    const auto table = TabularCSVDiff::compare(u"h1,h2\n1,2\n3,4\n5,6", u"h1,h3\n1,2\n3,9\n", u',', false);
    EXPECT_EQ(table.headers, (QStringList{"h1", "h3"}));
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[0].kind, K::unchanged);
    EXPECT_EQ(table.rows[1].kind, K::modified);
    EXPECT_FALSE(table.rows[1].isCellChanged(0));
    EXPECT_TRUE(table.rows[1].isCellChanged(1));
    EXPECT_EQ(table.rows[2].kind, K::removed);
    EXPECT_EQ(table.rows[2].rowNumber(), 3);
    // An extra empty cell is enough to make a row modified, though its first cell is equal. The
    // row keeps number 2 even with the unchanged row before it hidden.
    const auto changed = TabularCSVDiff::compare(u"h\n1\n2", u"h\n1\n2,\n", u',', true);
    ASSERT_EQ(changed.rows.size(), 1);
    EXPECT_EQ(changed.rows[0].kind, K::modified);
    EXPECT_EQ(changed.rows[0].rowNumber(), 2);
    EXPECT_FALSE(changed.rows[0].isCellChanged(0));
    // Two empty texts still give a table one column wide, with no rows.
    const auto empty = TabularCSVDiff::compare(u"", u"", u',', false);
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.columnCount(), 1);
    const auto added = TabularCSVDiff::compare(u"", u"h\n1\n", u',', false);
    ASSERT_EQ(added.rows.size(), 1);
    EXPECT_EQ(added.rows[0].kind, K::added);
}
