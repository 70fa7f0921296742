// Renders each menu of the menu bar open, with a repository active, in light and dark. With
// KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include <gtest/gtest.h>

#include "Core/Platform/KelvoUpdaterController.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/Menus/ApplicationMenus.h"
#include "UI/ScreenshotSupport.h"
#include "support/TempRepo.h"
#include "support/WaitFor.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// Installs the application's menus on a window with stub services, then walks the menu bar inside
// the appearance loop, so an added menu gets its pictures without a change here. Each menu is
// popped up, waited for, saved and closed before the next. A failed ASSERT in the loop leaves only
// the lambda, not the test.
TEST(ApplicationMenusScreenshots, EveryMenuOpen) {
    TempRepo repo;
    repo.commitFile("README.md", "hello\n", "Initial commit");
    WorkspaceStore store;
    const RepositoryItem repository{.name = "repo", .localPath = repo.path()};
    store.setRepositories({repository});
    store.setActiveRepositoryID(repository.id);
    // The services carry only a pointer to the updater; declared before the window, it is
    // destroyed after it.
    KelvoUpdaterController updater(KelvoUpdaterController::BuildSettings{"", "0.1.0", "1"});
    QMainWindow window;
    ApplicationMenus::install(window, store,
                              ApplicationMenuServices{.showSettings = [] {},
                                                      .isSidebarVisible = [] { return true; },
                                                      .setSidebarVisible = [](bool) {},
                                                      .installCommandLineTool = [] { return CommandLineToolInstallation{}; },
                                                      .updater = &updater});
    window.resize(900, 600);
    window.show();
    inEachAppearance([&](const QString& suffix) {
        for (QAction* entry : window.menuBar()->actions()) {
            QMenu* menu = entry->menu();
            ASSERT_NE(menu, nullptr);
            menu->popup(window.mapToGlobal(QPoint(40, 30)));
            ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
            // An entry text "&File" gives "file", so the picture is named "menu-file" plus the
            // appearance's suffix.
            const QString title = entry->text().remove(u'&').toLower();
            ScreenshotSupport::save(*menu, "menu-" + title + suffix);
            menu->close();
        }
    });
}
