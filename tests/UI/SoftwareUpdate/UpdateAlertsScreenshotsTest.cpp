// Renders each alert an update check the user asked for can end in, in light and dark. With
// KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTest>

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/SoftwareUpdate/UpdateAlerts.h"

namespace {

using Kind = UpdateCheckOutcome::Kind;

// Automatic checks off, so that the controller never reaches for the network by itself.
class UpdateAlertsScreenshots : public testing::Test {
protected:
    void SetUp() override { QSettings().setValue(KelvoUpdaterController::autoCheckSettingKey.toString(), false); }
    void TearDown() override { QSettings().remove(KelvoUpdaterController::autoCheckSettingKey.toString()); }
};

}  // namespace

TEST_F(UpdateAlertsScreenshots, EveryOutcome) {
    const KelvoUpdaterController controller(
        KelvoUpdaterController::BuildSettings{"https://feed.test/appcast.xml", "0.1.0", "1"});
    const std::pair<UpdateCheckOutcome, const char*> outcomes[] = {
        {{Kind::notConfigured, true}, "update-not-configured"},
        {{Kind::upToDate, true, "0.1.0"}, "update-up-to-date"},
        {{Kind::updateAvailable, true, "0.4.0"}, "update-available"},
        {{Kind::failed, true, {}, "Could not resolve host: feed.test"}, "update-failed"},
    };
    inEachAppearance([&](const QString& suffix) {
        for (const auto& [outcome, name] : outcomes) {
            const auto alert = UpdateAlerts::makeAlert(outcome, controller);
            ASSERT_TRUE(alert) << name;
            alert->show();
            QTest::qWait(30);
            ScreenshotSupport::save(*alert, name + suffix);
        }
    });
}
