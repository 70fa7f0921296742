/*
 * Checks that texts can be read against their grounds in light and dark, first on colours computed
 * by TextContrast, then on pixels grabbed from real widgets. The painted checks take the text and
 * fill that measurePaintedContrast finds in part of an image and hold their ratio against a
 * minimum. Palettes reach the widgets in two ways: set on a widget or its parent, or set on the
 * whole application before the widgets are built. A disabled button and the designed tints serve
 * as yardsticks, so that a readable title must also look enabled and keep its hue.
 */
#include <gtest/gtest.h>

#include "Core/Models/KelvoTheme.h"
#include "support/PaintedContrast.h"
#include "Core/Platform/StandardColors.h"
#include "UI/About/ReleaseChannelBadge.h"
#include "UI/AppearancePalettes.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ButtonTitleColor.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/ReadablePalette.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/ConflictBannerView.h"
#include "UI/DiffViewer/DiffHunkCanvas.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/History/BisectStatusBannerView.h"
#include "UI/WorkingCopy/OperationBannerView.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/TabStrip/StripColors.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// The name only labels failures, so that a message tells which of the two palettes was in use.
struct Appearance {
    const char* name;
    QPalette palette;
};

QList<Appearance> appearances() { return {{"light", AppearancePalettes::light()}, {"dark", AppearancePalettes::dark()}}; }

// A button as the eye gets it from the pixels painted, clear of its rounded corners and border.
using PaintedButton = PaintedContrast;

// The rectangle has to be in the coordinates of the image: rect() for a button grabbed alone, its
// place in the banner for one grabbed with its banner. Three pixels go from each side, so a button
// of 60 by 20 is measured over 54 by 14.
PaintedButton paintedButton(const QImage& painted, const QRect& button) {
    return measurePaintedContrast(painted, button.adjusted(3, 3, -3, -3));
}

// Keeps the application palette of an appearance while it lives: the views read it as they are built.
class ApplicationPalette {
public:
    // The old palette is saved in the initialiser list, before the body replaces it; saved any
    // later, it would be the new one.
    explicit ApplicationPalette(const QPalette& palette) : m_previous(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    // Runs also when a failed ASSERT leaves the test early, so a later test does not inherit this
    // palette.
    ~ApplicationPalette() { QApplication::setPalette(m_previous); }

private:
    QPalette m_previous;
};

// The smallest hunk that holds a change both ways: one line deleted, one added, no context. The
// staged flag goes on the hunk and on both of its lines, so the two levels never disagree.
DiffHunk hunk(bool staged) {
    DiffHunk hunk{.header = "@@ -1 +1 @@", .isStaged = staged};
    hunk.lines = {DiffLine{.kind = DiffLine::Kind::deletion, .oldLineNumber = 1, .content = "old", .isStaged = staged},
                  DiffLine{.kind = DiffLine::Kind::addition, .newLineNumber = 1, .content = "new", .isStaged = staged}};
    return hunk;
}

}  // namespace

TEST(TextContrast, MeasuresAsTheEyeSeesIt) {
    // The two ends of the scale: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // on itself gives 1.
    EXPECT_NEAR(TextContrast::ratio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(TextContrast::ratio(Qt::white, Qt::white), 1.0, 0.01);
    // A grey just past the 4.5 limit: its relative luminance is about 0.181, and 1.05 / 0.231 is
    // 4.54. A formula that skipped the gamma curve would miss this value while still getting both
    // ends right.
    EXPECT_NEAR(TextContrast::ratio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.02);
    // Half-transparent black over white is the mid grey.
    EXPECT_NEAR(TextContrast::ratio(QColor(0, 0, 0, 128), Qt::white),
                TextContrast::ratio(QColor(127, 127, 127), Qt::white), 0.05);
}

TEST(TextContrast, ReadableColoursMoveOnlyAsFarAsNeeded) {
    struct Case {
        QColor foreground;
        QColor background;
    };
    // The grounds force both directions: on a grey of 239 no lighter text can reach the minimum,
    // on one of 40 no darker text can. Two foregrounds have an alpha of 77, about 0.3, so their
    // starting contrast is that of a blend with the ground.
    for (const Case& c : {Case{KelvoTheme::aquamarine(), Qt::white}, Case{KelvoTheme::coralSignal(), QColor(239, 239, 239)},
                          Case{QColor(0, 0, 0, 77), QColor(239, 239, 239)}, Case{QColor(232, 232, 234, 77), QColor(40, 40, 42)},
                          Case{KelvoTheme::cobalt(), QColor(30, 30, 32)}, Case{KelvoTheme::cobalt(), QColor(35, 38, 41)}}) {
        const QColor readable = TextContrast::readable(c.foreground, c.background);
        EXPECT_GE(TextContrast::ratio(readable, c.background), TextContrast::minimumForText) << c.foreground.name().toStdString();
        // What is measured is what is painted, with 8 bits a channel, so the painted text reads as well.
        EXPECT_EQ(QColor(readable.rgb()), readable) << c.foreground.name().toStdString();
        // Without an upper limit, answering black or white each time would pass the minimum as
        // well. The 0.1 above the target leaves room for the steps between 8-bit colours.
        EXPECT_LT(TextContrast::ratio(readable, c.background), TextContrast::targetForText + 0.1)
            << c.foreground.name().toStdString() << " moved further than reading takes";
    }
    EXPECT_EQ(TextContrast::readable(Qt::black, Qt::white), QColor(Qt::black)) << "readable already";
    // Against a grey of 128, black reaches about 5.3 and white about 3.9, so 30 is out of reach
    // and black is the farther end.
    EXPECT_EQ(TextContrast::readable(QColor(128, 128, 128), QColor(128, 128, 128), 30), QColor(Qt::black))
        << "an unreachable contrast gives the farthest end";
}

// A text on a translucent fill (a chosen pane tinted in its colour) reads against the fill as painted, whose
// channels the painter rounds to 8 bits.
TEST(TextContrast, ReadableOnATranslucentFillAsPainted) {
    for (const QColor& base : {QColor(35, 38, 41), QColor(30, 30, 32), QColor(Qt::white)}) {
        const QColor fill = KelvoTheme::withOpacity(KelvoTheme::cobalt(), 0.08);
        // One pixel is enough, since the fill is even. The format has no alpha, so the pixel holds
        // the blend of fill and base as an opaque colour.
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(base);
        // The temporary painter is gone at the end of this statement, so painting has finished
        // before the pixel is read.
        QPainter(&image).fillRect(image.rect(), fill);
        const QColor paintedFill = image.pixelColor(0, 0);
        // The text colour is chosen from the computed blend but judged against the painted pixel.
        // Over white at 0.08, the ground's share of a channel is 0.92 × 255 = 234.6, which a pixel
        // cannot hold exactly; a colour chosen with no margin could fall below the minimum through
        // such rounding.
        const QColor readable = TextContrast::readable(KelvoTheme::cobalt(), TextContrast::laidOver(fill, base));
        EXPECT_GE(TextContrast::ratio(readable, paintedFill), TextContrast::minimumForText) << base.name().toStdString();
    }
}

// The secondary texts of the window: tab branches and names, the release badge, the confirming button and
// coloured button titles, in light and dark.
TEST(TextContrast, SecondaryTextsReadInLightAndDark) {
    // A sheet's secondary label follows a switch of appearance while it is open.
    QWidget sheet;
    QLabel* subtitle = SheetStyle::secondaryLabel(QStringLiteral("Starting from main in kelvo"), 12, &sheet);

    for (const Appearance& appearance : appearances()) {
        const QPalette& palette = appearance.palette;
        // The palette is set on the sheet alone, so the label has to pick up the change from its
        // parent. The light pass runs first, and the dark one therefore meets a label already
        // coloured for light.
        sheet.setPalette(palette);
        EXPECT_GE(TextContrast::ratio(subtitle->palette().color(QPalette::WindowText), palette.color(QPalette::Window)), 4.5)
            << appearance.name;
        // Reading well is not enough: text at full strength would pass the check above, so the
        // label must also stay below the contrast of the main text.
        EXPECT_LT(TextContrast::ratio(subtitle->palette().color(QPalette::WindowText), palette.color(QPalette::Window)),
                  TextContrast::ratio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)))
            << appearance.name << ": still secondary";

        // The tertiary tone gets no lower limit than the secondary one, and each must read on both
        // grounds with the same colour.
        for (const auto tone : {StripButton::Tone::secondary, StripButton::Tone::tertiary}) {
            const QColor text = StripColors::tone(tone, palette);
            EXPECT_GE(TextContrast::ratio(text, palette.color(QPalette::Window)), 4.5) << appearance.name;
            EXPECT_GE(TextContrast::ratio(text, StripColors::controlBackground(palette)), 4.5) << appearance.name;
        }

        // The palette arrives after the badge is built, and the same goes for the button below, so
        // both are asked for their colours as they stand after a change.
        ReleaseChannelBadge badge(QStringLiteral("Beta"));
        badge.setPalette(palette);
        EXPECT_GE(TextContrast::ratio(badge.textColor(), badge.fillColor()), 4.5) << appearance.name;

        ProminentButton confirm(QStringLiteral("Create Branch"));
        confirm.setPalette(palette);
        EXPECT_GE(TextContrast::ratio(confirm.titleColor(), confirm.fillColor()), 4.5) << appearance.name;

        for (const QColor& signal : {KelvoTheme::coralSignal(), StandardColors::color(StandardColors::Name::red, palette)}) {
            QWidget surroundings;
            surroundings.setPalette(palette);
            QPushButton button(QStringLiteral("Delete"), &surroundings);
            // The callback returns the raw signal whatever palette it is given. The title is
            // therefore read back from the button's palette, where any adjustment for reading has
            // to show.
            keepButtonTitleColor(button, [signal](const QPalette&) { return signal; });
            const QColor title = button.palette().color(QPalette::ButtonText);
            // One title colour must serve both grounds, so the harder of the two decides.
            for (const auto ground : {QPalette::Button, QPalette::Window})
                EXPECT_GE(TextContrast::ratio(title, palette.color(ground)), 4.5) << appearance.name << " " << signal.name().toStdString();
        }
    }
}

// The conflict banner's "3-Way Resolver…" and the hunk headers' buttons, measured in the pixels painted (a
// desktop style may lighten a fill it is given): every title reads at 4.5:1, and none looks disabled: its
// title stands out from its fill at least twice as far as a disabled button's does, or it keeps a coloured
// fill where a disabled button's is grey.
TEST(TextContrast, ConflictAndHunkButtonsReadAsEnabledAsPainted) {
    for (const Appearance& appearance : appearances()) {
        SCOPED_TRACE(appearance.name);
        // Declared before the store and the views: locals go in reverse order, so the views are
        // destroyed before the old palette returns.
        const ApplicationPalette palette(appearance.palette);

        // The yardstick for looking disabled. It has the prominent look, the one with most colour
        // to lose, and since no layout holds it, it is given its size by hand before it is
        // grabbed.
        CompactButton disabled(QStringLiteral("Unstage Hunk"), CompactButton::Look::prominent, CompactButton::Size::small);
        disabled.setEnabled(false);
        disabled.resize(disabled.sizeHint());
        const PaintedButton disabledLook = paintedButton(disabled.grab().toImage(), disabled.rect());
        // The rest of the pass compares against this button, so it stops here if the yardstick is
        // wrong. Grey means a saturation below 0.15 and coloured means at least 0.35; the gap
        // keeps a fill from counting as both.
        ASSERT_LT(disabledLook.fill.hsvSaturationF(), 0.15) << "a disabled button gives up its colour";
        const auto expectReadsAsEnabled = [&](const PaintedButton& button, const QString& title) {
            EXPECT_GE(button.contrast(), TextContrast::minimumForText)
                << title.toStdString() << ": " << button.text.name().toStdString() << " on " << button.fill.name().toStdString();
            const bool coloured = button.fill.hsvSaturationF() >= 0.35;
            // One of the two signs is enough. With a factor of 2 and a disabled contrast of 1.8, a
            // grey button needs 3.6 and the minimum above is stricter; with 2.5 it needs 5.0, and
            // this line decides.
            EXPECT_TRUE(coloured || button.contrast() >= disabledLook.contrast() * ReadablePalette::disabledDistance)
                << title.toStdString() << " looks disabled: " << button.text.name().toStdString() << " on "
                << button.fill.name().toStdString();
        };

        WorkspaceStore store;
        ConflictBannerView banner(store);
        banner.resize(900, 60);
        // Showing the banner lays out its children; before that, the button's geometry need not be
        // its final one.
        banner.show();
        const auto* resolver = banner.findChild<QPushButton*>(QStringLiteral("conflictResolver"));
        ASSERT_NE(resolver, nullptr);
        ASSERT_EQ(resolver->text(), QStringLiteral("3-Way Resolver\u2026"));
        // geometry() is relative to the button's parent, so it fits this image only while the
        // banner itself is that parent. Inside a container the rectangle would have to be mapped
        // first.
        expectReadsAsEnabled(paintedButton(banner.grab().toImage(), resolver->geometry()), resolver->text());

        // The staged hunk comes first, and the expected titles at the end follow that order.
        DiffView view(store, FileChange{.path = "a.txt", .hunks = {hunk(true), hunk(false)}}, DiffSource::workingCopy);
        view.resize(900, 500);
        view.show();
        auto* canvas = view.findChild<DiffHunkCanvas*>(QStringLiteral("diffHunkCanvas"));
        ASSERT_NE(canvas, nullptr);
        // The viewport is grabbed, not the canvas around it, because the button rectangles are
        // applied to this image unchanged and so have to be in viewport coordinates.
        const QImage painted = canvas->viewport()->grab().toImage();
        QStringList titles;
        for (int hunkIndex = 0; hunkIndex < 2; ++hunkIndex) {
            const auto buttons = canvas->hunkButtons(hunkIndex);
            for (int index = 0; index < int(buttons.size()); ++index) {
                titles.append(buttons[index].title);
                expectReadsAsEnabled(paintedButton(painted, canvas->hunkButtonRect(hunkIndex, index)), buttons[index].title);
            }
        }
        // The exact list also rules out an empty pass: had the canvas reported no buttons, the
        // loops above would have measured nothing and still succeeded.
        EXPECT_EQ(titles, (QStringList{"Unstage Hunk", "Discard", "Stage Hunk"}));
    }
}

// Every kind of button, in every tint the views give one, and the signal colours used as text: each title
// reads at 4.5:1 in the pixels painted, in light and dark, and a tint keeps its hue (it darkens or lightens,
// it is never swapped for another colour).
TEST(TextContrast, EveryButtonKindAndSignalTextReadsAsPainted) {
    enum class Kind { designProminent, designBordered, compactProminent, compactBordered };
    // The colour is a function because the standard colours differ with the palette; an empty
    // function means no tint.
    struct Tint {
        const char* name;
        std::function<QColor(const QPalette&)> color;
    };
    const auto standard = [](StandardColors::Name name) {
        return [name](const QPalette& palette) { return StandardColors::color(name, palette); };
    };
    const auto fixed = [](QColor color) { return [color](const QPalette&) { return color; }; };
    // The entry without a tint must stay first: the badge and text loops below skip it with
    // mid(1), and calling its empty function would throw.
    const QList<Tint> tints{{"none", {}},
                            {"green", standard(StandardColors::Name::green)},
                            {"red", standard(StandardColors::Name::red)},
                            {"orange", standard(StandardColors::Name::orange)},
                            {"purple", standard(StandardColors::Name::purple)},
                            {"coral", fixed(KelvoTheme::coralSignal())},
                            {"aquamarine", fixed(KelvoTheme::aquamarine())},
                            {"pull-request green", fixed(QColor(0x28, 0xa7, 0x45))},
                            {"pull-request purple", fixed(QColor(0xaf, 0x52, 0xde))}};
    const auto hueOf = [](const QColor& color) { return color.hsvHue(); };
    // Hue is an angle, so the shorter way round counts: 355 and 5 are 350 apart one way and 10 the
    // other, within the limit of 12. Pairs with a colour of low saturation are passed over, since
    // hue says little near grey and is -1 for a colour that has none.
    const auto expectSameHue = [&](const QColor& painted, const QColor& designed, const std::string& what) {
        if (designed.hsvSaturationF() < 0.3 || painted.hsvSaturationF() < 0.3) return;
        const int distance = std::abs(hueOf(painted) - hueOf(designed));
        EXPECT_LE(std::min(distance, 360 - distance), 12) << what << ": " << painted.name().toStdString() << " for "
                                                          << designed.name().toStdString();
    };

    for (const Appearance& appearance : appearances()) {
        SCOPED_TRACE(appearance.name);
        const ApplicationPalette palette(appearance.palette);
        // Four kinds with nine tints make 36 buttons for each appearance.
        for (const Kind kind : {Kind::designProminent, Kind::designBordered, Kind::compactProminent, Kind::compactBordered}) {
            for (const Tint& tint : tints) {
                // No tint is handed on as an empty optional, which keeps it apart from every real
                // colour.
                const std::optional<QColor> color = tint.color ? std::optional(tint.color(appearance.palette)) : std::nullopt;
                // Held by the common base so that one measurement serves both classes. The tint
                // has to be set before the pointer moves here, through the type that offers
                // setTint.
                std::unique_ptr<QPushButton> button;
                if (kind == Kind::designProminent || kind == Kind::designBordered) {
                    auto design = std::make_unique<DesignButton>(
                        QStringLiteral("Mark Good"),
                        kind == Kind::designProminent ? DesignButton::Kind::prominent : DesignButton::Kind::bordered);
                    design->setTint(color);
                    button = std::move(design);
                } else {
                    auto compact = std::make_unique<CompactButton>(
                        QStringLiteral("Mark Good"),
                        kind == Kind::compactProminent ? CompactButton::Look::prominent : CompactButton::Look::bordered,
                        CompactButton::Size::small);
                    compact->setTint(color);
                    button = std::move(compact);
                }
                button->resize(button->sizeHint());
                const PaintedButton painted = paintedButton(button->grab().toImage(), button->rect());
                // The kind is printed as its number in the order declared, so "red kind 2" is the
                // red compact prominent button.
                const std::string what = std::string(tint.name) + " kind " + std::to_string(int(kind));
                EXPECT_GE(painted.contrast(), TextContrast::minimumForText)
                    << what << ": " << painted.text.name().toStdString() << " on " << painted.fill.name().toStdString();
                if (color) {
                    // The tint shows in different places: a prominent button carries it in its
                    // fill, a bordered one in its title, and the hue is checked where it shows.
                    const bool prominent = kind == Kind::designProminent || kind == Kind::compactProminent;
                    expectSameHue(prominent ? painted.fill : painted.text, *color, what);
                }
            }
        }

        // Badges in a signal colour, painted on the window.
        for (const Tint& tint : tints.mid(1)) {
            CapsuleBadge badge(DesignFonts::system(10, QFont::Bold), QMarginsF(6, 1.5, 6, 1.5));
            // The badge is given the function and not a colour, unlike the buttons above, which
            // received a colour already looked up in this palette.
            badge.setBadge(QStringLiteral("Has Conflicts"), tint.color);
            badge.resize(badge.sizeHint());
            const QImage image = badge.grab().toImage();
            // The capsule's middle row, clear of its rounded ends: fill and letters only.
            const PaintedButton painted = measurePaintedContrast(image, QRect(8, 0, image.width() - 16, image.height()));
            EXPECT_GE(painted.contrast(), TextContrast::minimumForText)
                << tint.name << " badge: " << painted.text.name().toStdString() << " on " << painted.fill.name().toStdString();
            // The hue is compared between the colours the badge reports, not in its pixels, where
            // small letters may be blended with the fill.
            expectSameHue(badge.textColor(), badge.tint(), tint.name);
        }

        // Signal colours as text on the window and on a list.
        for (const Tint& tint : tints.mid(1)) {
            // Adjusted once for the palette, without naming a ground, so the same colour then has
            // to read on both grounds below.
            const QColor text = ForegroundStyle::signal(tint.color(appearance.palette), appearance.palette);
            for (const auto ground : {QPalette::Window, QPalette::Base}) {
                QLabel label(QStringLiteral("Failed"));
                label.setFont(DesignFonts::system(14, QFont::Bold));
                // A label does not fill its own ground by default; with this on, the background
                // role set next decides what lies under the text.
                label.setAutoFillBackground(true);
                label.setBackgroundRole(ground);
                QPalette colors = appearance.palette;
                colors.setColor(QPalette::WindowText, text);
                label.setPalette(colors);
                // paintedButton takes 6 pixels off each dimension, so the 8 added here leave the
                // measured area 2 larger than the size hint.
                label.resize(label.sizeHint() + QSize(8, 8));
                const PaintedButton painted = paintedButton(label.grab().toImage(), label.rect());
                EXPECT_GE(painted.contrast(), TextContrast::minimumForText)
                    << tint.name << " text: " << painted.text.name().toStdString() << " on " << painted.fill.name().toStdString();
            }
            expectSameHue(text, tint.color(appearance.palette), tint.name);
        }

        // Banners as the views build them: their tinted grounds under bordered and prominent buttons.
        WorkspaceStore store;
        BisectStatusBannerView bisect(store);
        OperationBannerView operation(store);
        // The casts give the list a single element type, since the two banners are different
        // classes.
        for (QWidget* banner : {static_cast<QWidget*>(&bisect), static_cast<QWidget*>(&operation)}) {
            banner->resize(700, 44);
            banner->show();
            const QImage image = banner->grab().toImage();
            const auto buttons = banner->findChildren<QPushButton*>();
            // A banner without buttons would otherwise pass with nothing measured.
            ASSERT_FALSE(buttons.isEmpty());
            for (const QPushButton* button : buttons) {
                const PaintedButton painted = paintedButton(image, button->geometry());
                EXPECT_GE(painted.contrast(), TextContrast::minimumForText)
                    << button->text().toStdString() << ": " << painted.text.name().toStdString() << " on "
                    << painted.fill.name().toStdString();
            }
        }
    }
}
