#include <gtest/gtest.h>

#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LineLimitedLabel.h"

#include <QLabel>

// The height the label asks for holds the lines it shows, as a plain label of those lines lays them out, in
// every size and weight the design uses: a label whose font's whole-pixel spacing rounds down would cut
// its last line's descenders.
TEST(LineLimitedLabel, AsksForTheHeightItsShownLinesTake) {
    for (const qreal size : {10.5, 11.0, 11.5, 12.0, 12.5, 13.0, 14.0, 14.5, 16.0}) {
        for (const QFont::Weight weight : {QFont::Normal, QFont::DemiBold}) {
            const QFont font = DesignFonts::system(size, weight);
            LineLimitedLabel label(3, font, "label", nullptr);
            label.setFullText("One\nTwo\nThree\nFour");
            label.resize(400, 200);
            QLabel plain(label.text());
            plain.setFont(font);
            SCOPED_TRACE(testing::Message() << size << " " << weight);
            ASSERT_EQ(label.text().count(u'\n'), 2);
            EXPECT_GE(label.heightForWidth(400), plain.sizeHint().height());
            EXPECT_GE(label.sizeHint().height(), plain.sizeHint().height());
        }
    }
}
