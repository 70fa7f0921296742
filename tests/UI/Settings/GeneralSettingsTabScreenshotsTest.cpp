// Renders the General tab alone, in light and dark, with one editor and one diff tool installed and the
// launcher installed; with KELVO_SCREENSHOT_DIR set the images are saved to be looked at.

#include "GeneralSettingsTabTestSupport.h"

#include "UI/AppearancePalettes.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/ScreenshotSupport.h"

class GeneralSettingsTabScreenshots : public GeneralSettingsTabTest {};

TEST_F(GeneralSettingsTabScreenshots, LightAndDark) {
    programs.addProgram("code");
    programs.addProgram("meld");
    for (const auto& [name, palette] : {std::pair{"light", AppearancePalettes::light()}, std::pair{"dark", AppearancePalettes::dark()}}) {
        GeneralSettingsTab& tab = makeTab();
        tab.setPalette(palette);
        tab.setAutoFillBackground(true);
        tab.show();
        ScreenshotSupport::save(tab, QStringLiteral("general-settings-%1").arg(QString::fromUtf8(name)));
        tab.findChild<CompactButton*>("cliInstallButton")->click();
        const QImage installed =
            ScreenshotSupport::save(tab, QStringLiteral("general-settings-installed-%1").arg(QString::fromUtf8(name)));
        EXPECT_EQ(installed.size(), QSize(610, 450) * installed.devicePixelRatio());
        KelvoCLIToolInstaller::uninstall();
    }
}
