#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSettings>

#include "UI/SoftwareUpdate/UpdateAlerts.h"
#include "support/WaitFor.h"

namespace {

using Kind = UpdateCheckOutcome::Kind;
using BuildSettings = KelvoUpdaterController::BuildSettings;

class UpdateAlertsTest : public testing::Test {
protected:
    // Automatic checks off, so that no controller of these tests reaches for the network by itself.
    void SetUp() override { QSettings().setValue(KelvoUpdaterController::autoCheckSettingKey.toString(), false); }
    void TearDown() override { QSettings().remove(KelvoUpdaterController::autoCheckSettingKey.toString()); }
};

QStringList buttonTexts(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons()) texts.append(button->text().remove(u'&'));
    return texts;
}

} // namespace

TEST_F(UpdateAlertsTest, UnconfiguredBuildSaysPlainlyThatItDoesNotCheck) {
    KelvoUpdaterController controller(BuildSettings{"", "0.1.0", "1"});
    const auto box = UpdateAlerts::makeAlert({Kind::notConfigured, true}, controller);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->text(), "Update checks are not configured in this build.");
    EXPECT_EQ(box->informativeText(), "KelvoGit 0.1.0-beta (1) cannot look for a newer version. Install updates "
                                      "through your system's package manager.");
    EXPECT_EQ(buttonTexts(*box), QStringList{"OK"});
}

TEST_F(UpdateAlertsTest, ShowsTextsAsWrittenAndNeverAFeedsCredentials) {
    KelvoUpdaterController controller(BuildSettings{"http://deploy:s3cr3t@feed.test/<b>appcast</b>.xml", "0.1.0", "1"});
    const auto box = UpdateAlerts::makeAlert({Kind::failed, true, {}, "<b>bold</b> & more"}, controller);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    const auto* informative = box->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);

    const auto note = UpdateAlerts::makeAlert({Kind::notConfigured, true}, controller);
    EXPECT_FALSE(note->informativeText().contains("s3cr3t"));
}

TEST_F(UpdateAlertsTest, AutomaticChecksReportOnlyAnAvailableUpdate) {
    KelvoUpdaterController controller(BuildSettings{"https://feed.test/appcast.xml", "0.1.0", "1"});
    struct Case { UpdateCheckOutcome outcome; bool shown; const char* mentions; };
    const Case cases[] = {
        {{Kind::upToDate, false, "0.1.0", {}}, false, ""},
        {{Kind::failed, false, {}, "offline"}, false, ""},
        {{Kind::updateAvailable, false, "0.4.0", {}}, true, "0.4.0"},
        {{Kind::updateAvailable, true, "0.4.0", {}}, true, "package manager"},
        {{Kind::upToDate, true, "0.1.0", {}}, true, "0.1.0-beta (1)"},
        {{Kind::failed, true, {}, "offline"}, true, "offline"},
    };
    for (const Case& c : cases) {
        const auto box = UpdateAlerts::makeAlert(c.outcome, controller);
        ASSERT_EQ(box != nullptr, c.shown) << c.mentions;
        if (box) {
            EXPECT_TRUE(box->informativeText().contains(c.mentions)) << box->informativeText().toStdString();
        }
    }
}

TEST_F(UpdateAlertsTest, InstalledAlertsOpenApplicationModalWhenTheUserChecks) {
    KelvoUpdaterController controller(BuildSettings{"", "0.1.0", "1"});
    UpdateAlerts::install(controller);
    controller.checkForUpdates();

    QMessageBox* shown = nullptr;
    waitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "updateAlert" && widget->isVisible()) shown = qobject_cast<QMessageBox*>(widget);
        return shown != nullptr;
    });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(shown->text(), "Update checks are not configured in this build.");
    QPointer<QMessageBox> alive(shown);
    shown->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());   // dismissed alerts do not pile up
}
