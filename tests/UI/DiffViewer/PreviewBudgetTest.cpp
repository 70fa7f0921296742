// What a preview of a repository's file may cost: files that would decode or derive beyond the budget are
// refused as too large, before the work is done; files within it preview as before.

#include "support/HostilePreviewInputs.h"
#include "support/WaitFor.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/DiffViewer/MarkdownDocumentRenderer.h"
#include "UI/DiffViewer/MarkdownRichDiffView.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/DiffViewer/SVGDrawing.h"
#include "UI/DiffViewer/StructuredKeyValueDiff.h"
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"
#include "UI/DiffViewer/TabularCSVDiffView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

using namespace HostilePreviewInputs;

// The two sizes sit on either side of the limit: 4096 by 4096 is 16,777,216 pixels and must still
// decode, while one more row, 16,781,312 pixels, must be refused. A change that turns the limit
// from inclusive to exclusive fails the first case.
TEST(PreviewBudget, ARasterSideIsMeasuredByItsHeaderBeforeItIsDecoded) {
    struct Case {
        const char* what;
        QSize size;
        bool tooLarge;
    };
    for (const Case& c : {Case{"within the budget", QSize(4096, 4096), false},
                          Case{"one row past it", QSize(4096, 4097), true}}) {
        SCOPED_TRACE(c.what);
        const ImageComparisonCanvas::Side side = ImageComparisonCanvas::decodedSide(pngOfSize(c.size), false, "png");
        EXPECT_EQ(side.isTooLarge, c.tooLarge);
        // A null QImage reports 0 by 0, which differs from the invalid size QSize() holds, so a
        // missing image is mapped to QSize() by hand to compare equal in the refused case.
        EXPECT_EQ(side.image.isNull() ? QSize() : side.image.size(), c.tooLarge ? QSize() : c.size);
    }
}

TEST(PreviewBudget, ADrawingIsRefusedWhenWhatItDecodesOrHowDeepItNestsPassesTheBudget) {
    struct Case {
        const char* what;
        QByteArray svg;
        bool tooLarge;
    };
    // The empty second argument takes the place where other cases pass a width and height or a
    // view box, so the 9000 by 9000 rectangle is the only size this drawing gives. Nested in
    // another, it has to be charged by that extent.
    const QByteArray unsized = drawing(R"(<rect width="9000" height="9000"/>)", "");
    // Costs add up within one drawing: one nested picture of 3000 by 3000 is 9 million pixels and
    // passes, two are 18 million and do not. 50 inches come to 4500 pixels at 90 to the inch and
    // 4800 at 96, so that case is past 4096 by 4096 either way. Uses multiply by ten a level: 10
    // to the power 2 is a hundred squares, to the power 6 a million. The group that uses itself
    // has no finite count, so measuring it must stop at a limit instead of following the
    // reference.
    const QList<Case> cases{
        {"a plain drawing", drawing(R"(<rect width="8" height="8" fill="#0f0"/>)"), false},
        {"one nested drawing of 3000 by 3000", nestedDrawings(1, 3000), false},
        {"two nested drawings of 3000 by 3000", nestedDrawings(2, 3000), true},
        {"a nested drawing sized in inches", drawing(linkedPicture("image/svg+xml", drawing("", R"(width="50in" height="50in")"))), true},
        {"a nested drawing sized by its view box", drawing(linkedPicture("image/svg+xml", drawing("", R"(viewBox="0 0 5000 5000")"))), true},
        {"a nested drawing of no stated size", drawing(linkedPicture("image/svg+xml", unsized)), true},
        // Each nested drawing is charged at the size QtSvg gives it, whatever a stricter reading of its lengths
        // would say.
        {"a nested drawing of 5000 by 5000 with the unit in capitals", nestedDrawingsDeclaring(1, "5000PX"), true},
        {"a nested drawing of 5000 by 5000 with a semicolon after it", nestedDrawingsDeclaring(1, "5000px;"), true},
        {"a nested drawing of 5000 by 5000 followed by another number", nestedDrawingsDeclaring(1, "5000 5000"), true},
        {"forty nested drawings of 5000 by 5000 in capitals", nestedDrawingsDeclaring(40, "5000PX"), true},
        {"a nested drawing of 5000 by 5000 in font units, drawn at its view box", nestedDrawingsDeclaring(1, "5000em"), false},
        {"a nested drawing longer than QtSvg holds, drawn at its view box", nestedDrawingsDeclaring(1, "1e12"), false},
        {"one PNG link of 3000 by 3000", rasterLinks(1, QSize(3000, 3000)), false},
        {"two PNG links of 3000 by 3000", rasterLinks(2, QSize(3000, 3000)), true},
        // The drawing and the shape in the groups are two levels more.
        {"groups nested as deep as allowed", nestedGroups(PreviewBudget::drawingNesting - 2), false},
        {"groups nested deeper", nestedGroups(PreviewBudget::drawingNesting - 1), true},
        {"uses of uses drawing a hundred squares", usesOfUses(2, 10), false},
        {"uses of uses drawing a million squares", usesOfUses(6, 10), true},
        {"a group that uses itself", drawing(R"(<g id="loop"><rect width="8" height="8"/><use href="#loop"/></g>)"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SVGDrawing drawing = SVGDrawing::fromMarkup(c.svg);
        EXPECT_EQ(drawing.isTooLarge(), c.tooLarge);
        // An accepted drawing must also load. Without this check, markup that merely failed to
        // parse would pass as not too large.
        EXPECT_EQ(drawing.isValid(), !c.tooLarge);
    }
}

TEST(PreviewBudget, TheTwoSidesOfAPictureDecodeWithinTheBudgetTogether) {
    const QByteArray deepPNG = deepPNGOfSize(QSize(4096, 4096));
    const QByteArray smallDeepPNG = deepPNGOfSize(QSize(2048, 2048));
    const QByteArray progressiveJPEG = jpegOfSize(QSize(4096, 4096), true);
    // Within the budget as a picture, past it with what decoding it holds besides.
    const QByteArray progressiveMidJPEG = jpegOfSize(QSize(3200, 3200), true);
    // It has the same 10,240,000 pixels as the progressive one, so only the encoding separates the
    // two. A progressive decoder keeps the coefficients of the whole picture until its scans are
    // in, whereas a baseline one can work through a few rows at a time.
    const QByteArray baselineMidJPEG = jpegOfSize(QSize(3200, 3200), false);
    struct Case {
        const char* what;
        const char* path;
        QByteArray before, after;
        bool beforeShown, afterShown;
    };
    // The last case mixes the outcomes on purpose: refusing the before side must leave the after
    // side shown. The two PNG cases differ only in size, the smaller having a quarter of the
    // pixels.
    const QList<Case> cases{
        {"two 16-bit PNGs of 4096 by 4096", "a.png", deepPNG, deepPNG, false, false},
        {"two 16-bit PNGs of 2048 by 2048", "a.png", smallDeepPNG, smallDeepPNG, true, true},
        {"two progressive JPEGs of 4096 by 4096", "a.jpg", progressiveJPEG, progressiveJPEG, false, false},
        {"a progressive and a baseline JPEG of 3200 by 3200", "a.jpg", progressiveMidJPEG, baselineMidJPEG, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageComparisonCanvas canvas;
        canvas.setSides(FileChange{.path = c.path, .isBinaryImage = true}, c.before, c.after);
        // The sides are read only once decoding has ended, since one still being decoded could be
        // mistaken for one without a picture. A timeout here leaves the whole test, not just this
        // case.
        ASSERT_TRUE(waitFor([&] { return !canvas.isDecoding(); }));
        EXPECT_EQ(!canvas.side(0).image.isNull(), c.beforeShown);
        EXPECT_EQ(!canvas.side(1).image.isNull(), c.afterShown);
        // A side without an image must be one refused for its cost. A decode that failed for some
        // other reason would leave isTooLarge false and be caught here.
        EXPECT_EQ(canvas.side(0).isTooLarge, !c.beforeShown);
        EXPECT_EQ(canvas.side(1).isTooLarge, !c.afterShown);
    }
}

TEST(PreviewBudget, StructuredVersionsDeriveNoMoreThanTheBudget) {
    using State = StructuredKeyValueDiff::Version::State;
    // Each level of a YAML key adds its 50-letter name to every path below it.
    QString deepYAML;
    // One more space a level nests each key in the one before. The source stays near 110,000
    // characters, but writing out the path of each level takes 50 * (1 + 2 + ... + 420) =
    // 4,420,500 characters for the names alone.
    for (int level = 0; level < 420; ++level) deepYAML += QString(level, u' ') + QString(50, u'k') + ":\n";
    deepYAML += QString(420, u' ') + "leaf: v\n";
    struct Case {
        const char* what;
        QString text;
        bool isYAML;
        State state;
        qsizetype entries;
    };
    // Only leaves become entries, so three nested YAML keys give one. A refused version has an
    // empty map, not the part read before the limit. With 30000 leaves under 39 outer "[0]" steps,
    // the shared 117 characters of each path already add up to 3,510,000. The overlong JSON is a
    // single digit behind spaces, so its length is all there is to refuse.
    const QList<Case> cases{
        {"JSON 40 deep with a few leaves", deepJSON(40, 100), false, State::parsed, 100},
        {"JSON 40 deep whose paths pass the budget", deepJSON(40, 30000), false, State::tooLarge, 0},
        {"JSON longer than a preview reads", QString(PreviewBudget::documentCharacters + 1, u' ') + "1", false,
         State::tooLarge, 0},
        {"YAML whose nested keys pass the budget", deepYAML, true, State::tooLarge, 0},
        {"YAML of a few nested keys", "a:\n  b:\n    c: 1\n", true, State::parsed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StructuredKeyValueDiff::Version version =
            c.isYAML ? StructuredKeyValueDiff::readYAML(c.text) : StructuredKeyValueDiff::readJSON(c.text);
        EXPECT_EQ(version.state, c.state);
        EXPECT_EQ(version.map.size(), c.entries);
    }
    // A document small enough to spell out pins the form of the paths: one index for each array,
    // the leaf's own index last, and the value kept as text.
    const auto shallow = StructuredKeyValueDiff::readJSON(deepJSON(3, 2));
    EXPECT_EQ(shallow.map, (StructuredKeyValueDiff::FlatMap{{"[0][0][0]", "1"}, {"[0][0][1]", "1"}}));
}

TEST(PreviewBudget, MarkdownReadsManyUnclosedOpenersAsText) {
    using Run = MarkdownDocumentRenderer::InlineRun;
    // Searching the rest of the text afresh for each of the 20,000 openers would take some 200
    // million steps. The first bracket pairs with the closing one, so the other 19,999 stay in the
    // link's text.
    const QString openers(20000, u'[');
    EXPECT_EQ(MarkdownDocumentRenderer::inlineRuns(openers + "a](b)"),
              (QList<Run>{{openers.mid(1) + "a", false, false, false, false, "b"}}));
    // With no target after the closing bracket there is no link, and everything comes back as one
    // plain run, brackets included.
    EXPECT_EQ(MarkdownDocumentRenderer::inlineRuns(openers + "a]"), QList<Run>{{openers + "a]"}});
    // A run ends wherever style or target changes. The bold flag carries into the link and the
    // code inside it, and the spaces between them keep runs of their own.
    EXPECT_EQ(MarkdownDocumentRenderer::inlineRuns(u"**a [b](c) `d` e**"),
              (QList<Run>{{"a ", true}, {"b", true, false, false, false, "c"}, {" ", true}, {"d", true, false, false, true},
                          {" e", true}}));
}

TEST(PreviewBudget, EachRichPreviewSaysAVersionBeyondTheBudgetIsTooLarge) {
    const QString huge(PreviewBudget::documentCharacters + 1, u'a');
    {
        struct Case {
            const char* what;
            QString before, after;
            qsizetype tooLargeColumns;  // of the before and after columns shown (the after-only one renders when picked)
        };
        const qsizetype longest = PreviewBudget::documentLineCharacters;
        // The second case breaks a different limit on each side, line length before and total
        // length after. In the third, each repeat is two characters, so half the limit plus one
        // repeats pass it whether the limit is even or odd, while each line stays short.
        for (const Case& c : {Case{"lines as long as a preview lays out", QString(longest, u'['), "# Small", 0},
                              Case{"a line longer, and a text longer than a preview reads",
                                   "# Title\n" + QString(longest + 1, u'['), huge, 2},
                              Case{"short lines, more of them than a Markdown preview lays out", "# Small",
                                   QString("a\n").repeated(PreviewBudget::markdownCharacters / 2 + 1), 1}}) {
            SCOPED_TRACE(c.what);
            MarkdownRichDiffView view;
            view.setTexts(c.before, c.after);
            ASSERT_TRUE(waitFor([&] { return !view.isRendering(); }));
            const QList<ContentUnavailableView*> pages = view.findChildren<ContentUnavailableView*>("markdownTooLarge");
            ASSERT_EQ(pages.size(), 3);
            EXPECT_EQ(pages[0]->title(), "Too Large to Preview");
            // The view is never shown, so isVisible() would be false for all the pages. Asking
            // relative to the parent tells whether a page has been hidden itself.
            EXPECT_EQ(std::count_if(pages.begin(), pages.end(),
                                    [](ContentUnavailableView* page) { return page->isVisibleTo(page->parentWidget()); }),
                      c.tooLargeColumns);
        }
    }
    {
        StructuredKeyValueDiffView view(false);
        // The first version is small and readable, yet one version past the budget leaves no
        // entries at all: listing the readable one alone would make its keys look removed. The
        // message has to name the side that is too large.
        view.setTexts(R"({"a": 1})", deepJSON(40, 30000));
        ASSERT_TRUE(waitFor([&] { return !view.isReading(); }));
        const auto* empty = view.findChild<ContentUnavailableView*>("structuredEmpty");
        EXPECT_EQ(empty->title(), "Too Large to Preview");
        EXPECT_TRUE(empty->description().startsWith("The current version is larger than the preview reads."));
        EXPECT_TRUE(view.entries().isEmpty());
    }
    {
        TabularCSVDiffView view(u',');
        view.setTexts("a,b\n1,2\n", huge);
        ASSERT_TRUE(waitFor([&] { return !view.isBuilding(); }));
        // Asking relative to the view also covers the widgets in between, so a page inside a
        // hidden container would not count.
        EXPECT_TRUE(view.findChild<ContentUnavailableView*>("csvTooLarge")->isVisibleTo(&view));
        EXPECT_TRUE(view.table().rows.isEmpty());
    }
}

// A table of more rows than the preview holds shows the first of them and says in its summary how many it
// leaves out; "Changed Rows Only" counts only the changed ones.
TEST(PreviewBudget, ATableShowsItsFirstRowsAndSaysHowManyItLeavesOut) {
    const qsizetype rows = PreviewBudget::tableRows + 5;
    const QString before = "a,b,c\n" + repeatedLines("1,1,1", 1, int(rows));
    // The two changed rows come last, at positions tableRows + 3 and tableRows + 4 counted from 0,
    // beyond what the unfiltered table holds.
    const QString after = "a,b,c\n" + repeatedLines("1,1,1", 1, int(rows) - 2) + "2,2,2\n2,2,2\n";
    TabularCSVDiffView view(u',');
    view.setTexts(before, after);
    ASSERT_TRUE(waitFor([&] { return !view.isBuilding(); }));
    EXPECT_EQ(view.table().rows.size(), PreviewBudget::tableRows);
    // Ids count from 0, so this last id together with the row count shows that the table kept the
    // beginning. The header line is not a row, which is why 5 are left out and not 6.
    EXPECT_EQ(view.table().rows.last().id, PreviewBudget::tableRows - 1);
    EXPECT_TRUE(view.summary().endsWith("\u00B7 5 more rows left out")) << view.summary().toStdString();
    view.findChild<QCheckBox*>("csvChangedRowsOnly")->setChecked(true);
    ASSERT_TRUE(waitFor([&] { return !view.isBuilding(); }));
    // Both changed rows lie past the cut, so they appear only if the filter is applied before the
    // row limit. Cutting first would leave this table empty.
    EXPECT_EQ(view.table().rows.size(), 2);
    EXPECT_FALSE(view.summary().contains("left out")) << view.summary().toStdString();
}
