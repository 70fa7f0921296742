/*
 * Puts each piece on each ground, grabs the host widget and measures the contrast of text against
 * fill inside the piece. Grounds, tints and pieces are held as functions, so colours are worked
 * out from a given palette and every combination gets a fresh widget. Each combination runs twice
 * per appearance: built in it, and built in the other one, then switched while shown. The
 * application palette found when the test starts is the appearance under test, and each switched
 * run puts it back.
 */
#include <gtest/gtest.h>

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/CountBadge.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/ProminentButton.h"
#include "UI/DesignSystem/RefPillView.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/ScreenshotSupport.h"
#include "support/PaintedContrast.h"

#include <QApplication>
#include <QHBoxLayout>

#include <functional>

// The design system's pieces that put text on a fill of their own (the sheet's confirming button, ref pills,
// status, count and capsule badges), each on the grounds views place them on, measured in the pixels
// painted: every text reads at 4.5:1 in light and dark, also after the appearance switched under it.

namespace {

using ColorOf = std::function<QColor(const QPalette&)>;

struct PieceGround {
    const char* name;
    ColorOf color;
};

QList<PieceGround> pieceGrounds() {
    return {{"window", [](const QPalette& p) { return p.color(QPalette::Window); }},
            {"list", [](const QPalette& p) { return p.color(QPalette::Base); }},
            {"selected row",
             [](const QPalette& p) {
                 // The translucent accent is flattened onto the list's own colour, because the
                 // ground is later set as the host's window colour and has to be the finished
                 // shade.
                 return TextContrast::laidOver(KelvoTheme::withOpacity(StandardColors::accent(p), 0.15), p.color(QPalette::Base));
             }},
            {"orange panel", [](const QPalette& p) {
                 return TextContrast::laidOver(
                     KelvoTheme::withOpacity(StandardColors::color(StandardColors::Name::orange, p), 0.1), p.color(QPalette::Window));
             }}};
}

// Only the name and kind matter here; other members keep their defaults.
CommitRefBadge refBadge(const char* name, CommitRefBadge::Kind kind) { return {.name = name, .kind = kind}; }

// The name is captured by value, so the returned function stays valid after this call ends.
ColorOf standard(StandardColors::Name name) {
    return [name](const QPalette& palette) { return StandardColors::color(name, palette); };
}

// The piece is made as a child of the host, which owns it; the returned pointer must not be used
// once the host is gone.
struct PieceCase {
    const char* name;
    std::function<QWidget*(QWidget& host)> make;
    // How far inside the piece its fill and text are measured, clear of rounded ends and borders.
    QMargins inset;
};

QList<PieceCase> pieceCases() {
    QList<PieceCase> cases;
    // The titles are string literals, so the captured pointers stay valid after the list is
    // returned.
    for (const char* title : {"Push", "Reset (Mixed)", "Group 17 Repos"})
        cases.append({title, [title](QWidget& host) { return new ProminentButton(QString::fromUtf8(title), &host); }, {3, 3, 3, 3}});
    using Kind = CommitRefBadge::Kind;
    // Each badge is copied into its lambda, since the braced list it comes from is gone when the
    // loop ends.
    for (const CommitRefBadge& badge : {refBadge("HEAD", Kind::head), refBadge("main", Kind::localBranch),
                                        refBadge("origin/main", Kind::remoteBranch), refBadge("v1.0", Kind::tag)})
        cases.append({"pill", [badge](QWidget& host) { return new RefPillView(badge, &host); }, {3, 2, 3, 2}});
    for (const FileStatus status : {FileStatus::modified, FileStatus::added, FileStatus::deleted, FileStatus::renamed,
                                    FileStatus::untracked, FileStatus::conflicted})
        cases.append({"status badge", [status](QWidget& host) { return new FileStatusBadge(status, false, &host); }, {2, 2, 2, 2}});
    cases.append({"count badge",
                  [](QWidget& host) {
                      auto* badge = new CountBadge({DesignFonts::system(10.5, QFont::DemiBold), 5.5, 1, 0.07}, &host);
                      badge->setCount(1234);
                      return badge;
                  },
                  {8, 1, 8, 1}});
    // The first four tints depend on the palette, while the last two give the same colour in light
    // and dark. Those two are wrapped in ColorOf so that all the pairs have one type, which the
    // braced list needs.
    for (const auto& [title, tint] : {std::pair{"Critical", standard(StandardColors::Name::red)},
                                      std::pair{"Warning", standard(StandardColors::Name::orange)},
                                      std::pair{"Merged", standard(StandardColors::Name::purple)},
                                      std::pair{"Open", standard(StandardColors::Name::green)},
                                      std::pair{"Has Conflicts", ColorOf([](const QPalette&) { return KelvoTheme::coralSignal(); })},
                                      std::pair{"3.5.1", ColorOf([](const QPalette&) { return KelvoTheme::aquamarine(); })}}) {
        cases.append({"capsule",
                      [title, tint](QWidget& host) {
                          auto* badge = new CapsuleBadge(DesignFonts::system(10, QFont::Bold), QMarginsF(6, 1.5, 6, 1.5), &host);
                          // The tint is passed as a function and not as a colour, so it can be
                          // evaluated again for another palette.
                          badge->setBadge(QString::fromUtf8(title), tint);
                          return badge;
                      },
                      {8, 1, 8, 1}});
    }
    return cases;
}

// Adds nothing to the base; it gives these tests a suite name of their own to be instantiated
// under.
class PiecesReadAsPainted : public AppearanceScreenshots {};

}  // namespace

TEST_P(PiecesReadAsPainted, EveryPieceReadsOnEveryGround) {
    const QPalette appearance = QApplication::palette();
    // A true parameter stands for dark, so the other appearance is then light.
    const QPalette other = GetParam() ? AppearancePalettes::light() : AppearancePalettes::dark();
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "built in the other appearance, then switched" : "built in this appearance");
        for (const PieceGround& ground : pieceGrounds()) {
            for (const PieceCase& piece : pieceCases()) {
                // Set before the piece is made, so any colour it works out while being built comes
                // from the wrong appearance and must be renewed after the switch.
                if (switched) QApplication::setPalette(other);
                QWidget host;
                // Without this the host would not paint its window colour as the ground.
                host.setAutoFillBackground(true);
                auto* row = new QHBoxLayout(&host);
                row->setContentsMargins(10, 10, 10, 10);
                QWidget* widget = piece.make(host);
                row->addWidget(widget);
                host.show();
                // Comes after show(), so the change reaches a piece already on screen. It also
                // restores the palette for the next round, which relies on finding it in place.
                if (switched) QApplication::setPalette(appearance);
                // The ground the piece stands on: its window its own, every other colour the appearance's.
                QPalette hostColors;
                hostColors.setColor(QPalette::Window, ground.color(appearance));
                host.setPalette(hostColors);
                const QImage image = host.grab().toImage();
                // The piece's geometry is in the host's coordinates, as the grabbed image is.
                // Subtracting the margins shrinks it: a 17 by 17 status badge with 2 on each side
                // is measured over 13 by 13.
                const PaintedContrast painted = measurePaintedContrast(image, widget->geometry() - piece.inset);
                EXPECT_GE(painted.contrast(), TextContrast::minimumForText)
                    << piece.name << " " << widget->accessibleName().toStdString() << " on " << ground.name << ": "
                    << painted.described();
                // Only the first run saves, as the switched one would write to the same name.
                // Spaces become hyphens: "status badge" on "selected row" gives
                // piece-status-badge-selected-row and the suffix.
                if (!switched)
                    ScreenshotSupport::save(image, QStringLiteral("piece-%1-%2%3")
                                                       .arg(QString::fromUtf8(piece.name), QString::fromUtf8(ground.name),
                                                            suffix())
                                                       .replace(u' ', u'-'));
            }
        }
    }
}

// Runs the suite with false and with true, once for light and once for dark.
INSTANTIATE_TEST_SUITE_P(Appearances, PiecesReadAsPainted, testing::Bool());
