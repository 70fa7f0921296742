// Where a text's lines end: at line feeds only for a file's lines as git reads them, and also at a carriage
// return for the document grammars that say so (Markdown, YAML); never at a form feed, a vertical tab or a
// Unicode separator.

#include "Core/GitEngine/TextLines.h"

#include <gtest/gtest.h>

namespace {

QStringList strings(const QList<QStringView>& lines) {
    QStringList result;
    for (const QStringView line : lines) result.append(line.toString());
    return result;
}

}  // namespace

TEST(TextLines, SplitsWhereTheTextsKindEndsALine) {
    struct Case {
        const char* what;
        QString text;
        QStringList gitLines;
        QStringList documentLines;
    };
    const QList<Case> cases{
        {"an empty text", "", {""}, {""}},
        {"a final line feed", "a\nb\n", {"a", "b", ""}, {"a", "b", ""}},
        {"a form feed line", "a\n\f\nb\n", {"a", "\f", "b", ""}, {"a", "\f", "b", ""}},
        {"CR LF", "a\r\nb", {"a\r", "b"}, {"a", "b"}},
        {"a lone carriage return", "a\rb", {"a\rb"}, {"a", "b"}},
        {"a vertical tab", "a\vb", {"a\vb"}, {"a\vb"}},
        {"next line, line and paragraph separators", QStringLiteral("a\u0085b\u2028c\u2029d"), {QStringLiteral("a\u0085b\u2028c\u2029d")},
         {QStringLiteral("a\u0085b\u2028c\u2029d")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(strings(TextLines::split(c.text)), c.gitLines);
        EXPECT_EQ(strings(TextLines::splitAtLineEnds(c.text)), c.documentLines);
    }
}
