// Renders each settings tab in light and dark; with KELVO_SCREENSHOT_DIR set (see scripts/screenshots)
// the images are saved there to be looked at.

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Sheets/SheetTestSupport.h"

#include "Core/AI/AIProviderSettings.h"
#include "UI/App/SettingsWindow.h"
#include "UI/Settings/SettingsView.h"

#include <QComboBox>
#include <QPainter>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

namespace {

// The bool parameter picks the appearance, true for dark, so a test body never names a palette
// itself.
class SettingsViewScreenshots : public SheetTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // Stored settings outlive a test, so they are emptied before and after: what an earlier
        // test stored cannot change the pictures.
        QSettings().clear();
        // The palette belongs to the whole application, so the one in force is kept here and put
        // back in TearDown.
        m_previous = QApplication::palette();
        QApplication::setPalette(GetParam() ? AppearancePalettes::dark() : AppearancePalettes::light());
    }
    void TearDown() override {
        QApplication::setPalette(m_previous);
        QSettings().clear();
        SheetTest::TearDown();
    }
    // Keeps the two runs of a test from overwriting each other's pictures.
    QString suffix() const { return GetParam() ? QStringLiteral("-dark") : QStringLiteral("-light"); }

    // Goes by index, so a new tab is pictured without a change here. The ASSERT ends only this
    // helper, not the test that called it.
    void saveEachTab(SettingsView& view, const QString& prefix) {
        view.show();
        auto* tabs = view.findChild<QTabWidget*>("settingsTabs");
        ASSERT_NE(tabs, nullptr);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();  // lets the shown tab lay out its scroll area
            // A tab's text doubles a literal ampersand: "AI && Templates" becomes "aitemplates" in
            // the file name.
            const QString name = tabs->tabText(tab).remove("&&").remove(' ').toLower();
            ScreenshotSupport::save(view, prefix + name + suffix());
        }
    }

private:
    QPalette m_previous;
};

} // namespace

TEST_P(SettingsViewScreenshots, EveryTabWithItsDefaults) {
    SettingsView view(*store);
    saveEachTab(view, "settings-");
}

TEST_P(SettingsViewScreenshots, AnEndpointPresetWithTemplatesToChooseFrom) {
    // Stored before the view is built, so it opens already configured.
    QSettings().setValue(AIProviderSettings::providerKey.toString(), "OpenAI API");
    QSettings().setValue(AIProviderSettings::endpointKey.toString(), "https://api.openai.com/v1/chat/completions");
    QSettings().setValue("kelvo.diffFontSize", 15.0);
    store->addCommitTemplate("Jira Ticket", "Jira Ticket", "Write a commit message following the Jira Ticket format.");
    SettingsView view(*store);
    saveEachTab(view, "settings-configured-");
}

// The terminal picker open over the window (what this machine has first), then the window that Escape
// left open when it closed the drop-down.
TEST_P(SettingsViewScreenshots, EscapeInAnOpenDropDownClosesOnlyTheDropDown) {
    SettingsWindow window(*store);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* picker = window.findChild<QComboBox*>("preferredTerminalPicker");
    ASSERT_NE(picker, nullptr);
    picker->showPopup();
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget* popup = QApplication::activePopupWidget();
    // The drop-down is a window of its own and is missing from this grab, so it is painted on
    // below.
    QImage open = window.grab().toImage();
    {
        // The inner scope ends the painter before the image is saved. The popup's corner goes
        // through global coordinates: at (300, 240) over a window at (100, 100) it is drawn at
        // (200, 140).
        QPainter painter(&open);
        painter.drawImage(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
    }
    ScreenshotSupport::save(open, "settings-dropdown-open" + suffix());

    // Sent to the window's handle; Qt passes the key on to the open popup.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    ASSERT_TRUE(window.isVisible());
    ScreenshotSupport::save(window, "settings-after-escape" + suffix());
}

// Bool() gives false and true, so each test runs in light, then in dark.
INSTANTIATE_TEST_SUITE_P(Appearances, SettingsViewScreenshots, testing::Bool());
