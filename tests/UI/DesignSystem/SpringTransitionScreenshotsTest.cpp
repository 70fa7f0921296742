// Renders the bottom dock and the sidebar's transfer card on their way in and at rest, light and dark.

#include "HeldMotionClock.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"

#include "Core/State/StoreTestSupport.h"
#include "UI/MainWindow/MainSplitView.h"
#include "UI/Sidebar/RepoSidebarView.h"

#include <QCoreApplication>

namespace {

class SpringTransitionScreenshots : public StoreTest {
protected:
    // Shows `view`, makes the change, and saves it a little way in and at rest.
    static void render(QWidget& view, const QString& name, bool dark, const std::function<void()>& change) {
        HeldMotionClock clock;
        const AppearanceInForce inForce(dark);
        view.show();
        QCoreApplication::processEvents();
        change();
        const QString appearance = dark ? "-dark" : "-light";
        clock.advance(0.05);
        QCoreApplication::processEvents();
        // On its way in the view is faded on purpose: only at rest are its texts measured.
        ScreenshotSupport::save(view.grab().toImage(), name + "-midway" + appearance);
        clock.advance(2);
        QCoreApplication::processEvents();
        ScreenshotSupport::save(view, name + "-at-rest" + appearance);
    }
};

TEST_F(SpringTransitionScreenshots, DockAndTransferCardOnTheirWayInAndAtRest) {
    for (const bool dark : {false, true}) {
        {
            WorkspaceStore store;
            MainSplitView split(store);
            split.resize(900, 520);
            render(split, "spring-bottom-dock", dark, [&store] { store.toggleBottomGitConsole(); });
        }
        WorkspaceStore store;
        const RepositoryItem repository{.name = "kelvo", .localPath = "/nonexistent/kelvo", .currentBranch = "main"};
        store.setRepositories({repository});
        store.setActiveRepositoryID(repository.id);
        store.setScreenMode(AppScreenMode::repositoryWorkspace);
        RepoSidebarView sidebar(store);
        sidebar.resize(260, 520);
        render(sidebar, "spring-transfer-card", dark, [&store, &repository] {
            store.setActiveTransferOperation(GitTransferOperationState{.repositoryID = repository.id,
                                                                       .title = "Fetching remotes",
                                                                       .progressFraction = 0.37,
                                                                       .phaseText = "Receiving objects: 37% (370/1000)"});
        });
    }
}

}  // namespace
