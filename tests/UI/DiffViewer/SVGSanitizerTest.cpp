// What is left of an SVG document from a repository once its external references are removed.

#include "UI/DiffViewer/SVGSanitizer.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

QByteArray svgWithStyle(const char* styleContent) {
    return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><style>)") + styleContent +
           R"(</style><rect width="8" height="8"/></svg>)";
}

}  // namespace

TEST(SVGSanitizer, JudgesAStyleElementByItsWholeText) {
    struct Case {
        const char* what;
        const char* style;
        bool keepsStyleText;
    };
    const QList<Case> cases{
        {"url split by a CDATA section", "rect{fill:ur<![CDATA[l(http://x/a.css)]]>}", false},
        {"@import split by a CDATA section", "@imp<![CDATA[ort 'http://x/a.css';]]>", false},
        {"url split by a comment", "rect{fill:ur<!-- -->l(http://x/a.css)}", false},
        {"url inside a child element's text", "rect{fill:ur<b>l(http://x/a.css)</b>}", false},
        {"a local reference split by a CDATA section", "rect{fill:ur<![CDATA[l(#paint)]]>}", true},
        {"plain rules in pieces", "rect{fill:<![CDATA[#00f]]>}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray cleaned = SVGSanitizer::withoutExternalReferences(svgWithStyle(c.style));
        ASSERT_FALSE(cleaned.isEmpty());
        EXPECT_FALSE(cleaned.contains("http://x")) << cleaned.toStdString();
        EXPECT_FALSE(cleaned.contains("a.css")) << cleaned.toStdString();
        EXPECT_EQ(cleaned.contains("rect{fill:"), c.keepsStyleText) << cleaned.toStdString();
        EXPECT_TRUE(cleaned.contains("rect width=\"8\"")) << "the drawing stays";
    }
}
