/*
 * Repairs desktop palettes and checks the result by contrast ratios between text and background
 * roles. Enabled texts must read, disabled ones must stay apart from them and be fainter, and a
 * light palette that already reads must keep its colours. The last test leaves the repair aside
 * and looks at the pixels of a real button, enabled and then disabled.
 */
#include <gtest/gtest.h>

#include "UI/AppearancePalettes.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ReadablePalette.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QImage>

namespace {

struct Desktop {
    const char* name;
    QPalette palette;
};

// A dark desktop whose hint colours are the text colour faded to a third: placeholders and the labels
// drawn in them all but vanish, and its link blue is made for white pages.
QPalette fadedDarkDesktop() {
    QPalette palette = AppearancePalettes::darkDesktop();
    // Alpha 80 of 255 is about 0.31, so most of what is seen is the background, however light the
    // colour itself is.
    palette.setColor(QPalette::PlaceholderText, QColor(232, 232, 234, 80));
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    return palette;
}

QList<Desktop> desktops() {
    return {{"light", AppearancePalettes::lightDesktop()},
            {"dark", AppearancePalettes::darkDesktop()},
            {"dark with faded hints", fadedDarkDesktop()}};
}

// Groups and roles print as their QPalette enum numbers, which is how a failure message has to be
// read.
std::string described(const char* desktop, QPalette::ColorGroup group, QPalette::ColorRole text,
                      QPalette::ColorRole background) {
    return std::string(desktop) + ": group " + std::to_string(group) + ", role " + std::to_string(text) + " on " +
           std::to_string(background);
}

}  // namespace

TEST(ReadablePalette, EveryTextReadsOnItsBackground) {
    for (const Desktop& desktop : desktops()) {
        const QPalette palette = ReadablePalette::repaired(desktop.palette);
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            // The pairs come from ReadablePalette's own list, so one added there is tested here
            // without a change. The disabled group is left to the next test, which asks something
            // else of it.
            for (const auto& pair : ReadablePalette::textRoles) {
                EXPECT_GE(TextContrast::ratio(palette.color(group, pair.text), palette.color(group, pair.background)),
                          TextContrast::minimumForText)
                    << described(desktop.name, group, pair.text, pair.background);
            }
            // The toned-down texts views draw with, on the window and on lists.
            for (const QColor& tone : {ForegroundStyle::secondary(palette), ForegroundStyle::tertiary(palette)}) {
                // A tone is worked out from the palette as a whole, not per group, so the same
                // colour has to read on the active and the inactive backgrounds.
                for (const auto background : {QPalette::Window, QPalette::Base})
                    EXPECT_GE(TextContrast::ratio(tone, palette.color(group, background)), TextContrast::minimumForText)
                        << desktop.name << " tone " << tone.name().toStdString() << " on " << background;
            }
        }
    }
}

TEST(ReadablePalette, DisabledTextsStandApartFromEnabledOnes) {
    for (const Desktop& desktop : desktops()) {
        const QPalette palette = ReadablePalette::repaired(desktop.palette);
        for (const auto& pair : ReadablePalette::disabledTextRoles) {
            const QColor enabled = palette.color(QPalette::Active, pair.text);
            const QColor disabled = palette.color(QPalette::Disabled, pair.text);
            const QColor background = palette.color(QPalette::Disabled, pair.background);
            const std::string where = described(desktop.name, QPalette::Disabled, pair.text, pair.background);
            // The ratio is used here between two text colours, to tell how far apart they are. It
            // does not say which is the fainter, so the next check compares each against the same
            // disabled background.
            EXPECT_GE(TextContrast::ratio(disabled, enabled), ReadablePalette::disabledDistance) << where;
            EXPECT_LT(TextContrast::ratio(disabled, background), TextContrast::ratio(enabled, background))
                << where << ": fainter than enabled";
        }
    }
}

TEST(ReadablePalette, KeepsTheDesktopsColoursThatAlreadyRead) {
    const QPalette desktop = AppearancePalettes::lightDesktop();
    const QPalette palette = ReadablePalette::repaired(desktop);
    // Hint and link colours are not among the roles compared, so this says nothing about them.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Window,
                                QPalette::Base, QPalette::Button, QPalette::HighlightedText})
            EXPECT_EQ(palette.color(group, role), desktop.color(group, role)) << group << " " << role;
    // Palette equality covers every group and role, so this is wider than the loop above: a second
    // repair must change nothing at all.
    EXPECT_EQ(ReadablePalette::repaired(palette), palette) << "a repaired palette needs nothing more";
}

// A disabled prominent button in the dark appearance: no longer filled with the accent colour.
TEST(ReadablePalette, DisabledProminentButtonLosesItsColour) {
    const QPalette palette = AppearancePalettes::dark();
    CompactButton button(QStringLiteral("Commit"), CompactButton::Look::prominent, CompactButton::Size::small);
    button.setPalette(palette);
    // The button is never shown or laid out, so it needs its size set before it is grabbed.
    button.resize(button.sizeHint());
    // Grabs afresh on each call, so the second call sees the disabled state. The probe sits three
    // pixels in at mid height, on the fill and left of the label.
    const auto fillAtEdge = [&button] { return button.grab().toImage().pixelColor(3, button.height() / 2); };
    const QColor enabledFill = fillAtEdge();
    button.setEnabled(false);
    const QColor disabledFill = fillAtEdge();
    // HSV saturation tells a colour from a grey: an accent of 40, 110, 230 has (230 - 40) / 230,
    // about 0.83, while a grey of 60, 60, 64 has about 0.06.
    EXPECT_GT(enabledFill.hsvSaturationF(), 0.4) << "enabled, the accent colour fills it";
    EXPECT_LT(disabledFill.hsvSaturationF(), 0.1) << disabledFill.name().toStdString();
}
