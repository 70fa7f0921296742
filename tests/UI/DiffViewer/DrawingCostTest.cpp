// A drawing is charged what drawing it costs: each element by the letters, points and style rules it
// draws, and every drawing nested in it against the same budget, so no drawing within it takes QtSvg more
// than about a second.

#include "support/HostilePreviewInputs.h"
#include "UI/DiffViewer/SVGSanitizer.h"

#include <gtest/gtest.h>

using namespace HostilePreviewInputs;

TEST(DrawingCost, ADrawingIsRefusedWhenWhatItsElementsDrawPassesTheBudgetHoweverFewTheyAre) {
    struct Case {
        const char* what;
        QByteArray svg;
        bool tooLarge;
    };
    const QList<Case> cases{
        {"5,800 texts of a letter", texts(5800), false},
        {"6,000 texts of a letter", texts(6000), true},
        {"a text of 24,000 letters", texts(1, 24000), false},
        {"a text of 25,500 letters", texts(1, 25500), true},
        {"a polyline of 19,000 points", lineThrough(19000), false},
        {"a polyline of 20,500 points", lineThrough(20500), true},
        {"a path of 95,000 points", lineThrough(95000, /*isPath*/ true), false},
        {"a path of 105,000 points", lineThrough(105000, /*isPath*/ true), true},
        {"1,000 style rules over 4,000 squares", styleRules(1000, 4000), false},
        {"1,500 style rules over 4,000 squares", styleRules(1500, 4000), true},
        {"two nested drawings of 2,900 texts", nestedDrawingsOfTexts(2, 2900), false},
        {"three nested drawings of 2,900 texts", nestedDrawingsOfTexts(3, 2900), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SVGSanitizer::CleanedDrawing cleaned = SVGSanitizer::withoutExternalReferences(c.svg);
        EXPECT_EQ(cleaned.isTooLarge, c.tooLarge);
        EXPECT_EQ(cleaned.svg.isEmpty(), c.tooLarge);
    }
}
