#include <gtest/gtest.h>

#include "UI/DesignSystem/DesignFonts.h"

#include <QFontDatabase>
#include <QFontInfo>

// A desktop with no fixed-width font set may hand a proportional face as its fixed one; code and diffs are
// then drawn in a face that really is of fixed pitch, and a real fixed face is kept as it is.
TEST(DesignFonts, TheMonospacedFaceIsOfFixedPitchWhateverTheDesktopNames) {
    QFont proportional(QStringLiteral("DejaVu Sans"));
    proportional.setPixelSize(12);
    ASSERT_FALSE(QFontInfo(proportional).fixedPitch()) << "the fixture needs a proportional face";
    const QFont chosen = DesignFonts::fixedPitchFace(proportional);
    EXPECT_TRUE(QFontInfo(chosen).fixedPitch()) << QFontInfo(chosen).family().toStdString();
    EXPECT_EQ(chosen.pixelSize(), 12) << "the desktop's size stays";

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(fixed).fixedPitch()) {
        EXPECT_EQ(DesignFonts::fixedPitchFace(fixed), fixed);
    }
    EXPECT_TRUE(QFontInfo(DesignFonts::monospaced(12)).fixedPitch());
}
