// Renders the toolbar's terminal menu, open, in light and dark; with KELVO_SCREENSHOT_DIR set (see
// scripts/screenshots) the images are saved there to be looked at.

#include <gtest/gtest.h>

#include "Core/State/WorkspaceStore.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Toolbar/MainToolbar.h"
#include "support/WaitFor.h"

#include <QMenu>

namespace {

class MainToolbarScreenshots : public AppearanceScreenshots {};

TEST_P(MainToolbarScreenshots, TheTerminalMenuOpen) {
    WorkspaceStore store;
    MainToolbar toolbar(store, nullptr);
    toolbar.resize(1200, 44);
    toolbar.show();
    auto* menu = toolbar.findChild<QMenu*>(QStringLiteral("terminalMenu"));
    ASSERT_NE(menu, nullptr);
    menu->popup(toolbar.mapToGlobal(QPoint(900, 44)));
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    ScreenshotSupport::save(*menu, QStringLiteral("toolbar-terminal-menu") + suffix());
    menu->close();
}

INSTANTIATE_TEST_SUITE_P(Appearances, MainToolbarScreenshots, testing::Bool());

}  // namespace
