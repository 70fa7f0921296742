#include <gtest/gtest.h>

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/Sidebar/CIRunStyle.h"

#include <QGuiApplication>

namespace {

TEST(CIRunStyle, TheConclusionElseTheStatusPicksTheStyle) {
    const QPalette palette = QGuiApplication::palette();
    const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    struct Case {
        const char* status;
        std::optional<QString> conclusion;
        CIRunStyle style;
    };
    for (const Case& c : {
             Case{"completed", "success", {"checkmark.circle.fill", KelvoTheme::aquamarine(), "Passing", "Pass"}},
             Case{"completed", "TIMED_OUT", {"xmark.circle.fill", KelvoTheme::coralSignal(), "Failed", "Fail"}},
             Case{"failed", std::nullopt, {"xmark.circle.fill", KelvoTheme::coralSignal(), "Failed", "Fail"}},
             Case{"queued", std::nullopt, {"clock.arrow.circlepath", orange, "Running", "Live"}},
             Case{"completed", "cancelled", {"minus.circle.fill", secondary, "Cancelled", "Skip"}},
             Case{"skipped", std::nullopt, {"minus.circle.fill", secondary, "Skipped", "Skip"}},
             // An unknown key shows the status, even when the conclusion decided the key.
             Case{"waiting for runner", "action_required",
                  {"circle.dotted", secondary, "Waiting For Runner", "Waiting For Runner"}},
             Case{"manual", std::nullopt, {"circle.dotted", secondary, "Manual", "Manual"}},
         }) {
        const CIPipelineRunInfo run{.status = QString::fromUtf8(c.status), .conclusion = c.conclusion};
        EXPECT_EQ(ciRunStyle(run, palette), c.style) << c.status << " " << c.conclusion.value_or("-").toStdString();
    }
}

}  // namespace
