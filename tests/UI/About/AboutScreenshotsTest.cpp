// Renders the About window in light and dark. With KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the
// images are saved there, to be looked at.

#include <gtest/gtest.h>

#include "UI/About/KelvoAboutView.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"

#include <QTest>

class AboutScreenshots : public AppearanceScreenshots {};

TEST_P(AboutScreenshots, TheAboutWindow) {
    KelvoAboutView view;
    view.show();
    QTest::qWait(30);
    ScreenshotSupport::save(view, "about" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Appearances, AboutScreenshots, testing::Bool());
