// Every code view highlights each row it paints through one cache, on every paint: a line is read no further
// than the limits let it change what is drawn, and lines that look alike on a row keep colours of their own.

#include "UI/DesignSystem/DiffSyntaxHighlighter.h"
#include "support/UnreadableTail.h"

#include <gtest/gtest.h>

TEST(DiffSyntaxHighlighter, APaintOfALineBeyondTheLimitsReadsOnlyItsStart) {
    // Twenty million units, of which only the start can be read: neither copied into the cache, hashed nor
    // counted, however it is paired.
    const UnreadableTail longLine(u"int x = 1;", 20'000'000), otherLongLine(u"int x = 2;", 20'000'000);
    const QString shortLine = "int x = 1;";
    const HighlightedLine shortAlone = DiffSyntaxHighlighter::highlight(shortLine, SyntaxLanguage::cLike);
    ASSERT_FALSE(shortAlone.runs.isEmpty());
    struct Case {
        const char* what;
        QStringView line, opposite;
        HighlightedLine drawn;
    };
    for (const Case& c : {Case{"paired with another", longLine.text(), otherLongLine.text(), {}},
                          Case{"paired with a short line", longLine.text(), shortLine, {}},
                          Case{"a short line paired with it", shortLine, longLine.text(), shortAlone}}) {
        SCOPED_TRACE(c.what);
        for (const char* paint : {"the first paint", "a repaint"}) {
            SCOPED_TRACE(paint);
            EXPECT_EQ(DiffSyntaxHighlighter::highlightWithInlineDiff(c.line, c.opposite, DiffLine::Kind::addition,
                                                                     SyntaxLanguage::cLike, true),
                      c.drawn);
        }
    }
}

TEST(DiffSyntaxHighlighter, LinesAlikeOnTheirRowAreColouredEachByAllOfIt) {
    // The same first thousand characters, a row's worth and more; only the last tells whether they are a string.
    const QString start = "s = \"" + QString(1000, u'a');
    const QString closed = start + u'"', open = start + u';';
    const HighlightedLine string = DiffSyntaxHighlighter::highlight(closed, SyntaxLanguage::cLike);
    const HighlightedLine code = DiffSyntaxHighlighter::highlight(open, SyntaxLanguage::cLike);
    ASSERT_EQ(string.runs.size(), 1);
    EXPECT_EQ(string.runs[0].tokenClass, SyntaxTokenClass::string);
    EXPECT_TRUE(code.runs.isEmpty());
}
