// Every view that moves along a spring, driven by a clock the test holds: where it starts, where it is on
// the way, and that it ends exactly where the same change leaves a view that does not move.

#include "HeldMotionClock.h"

#include "Core/State/StoreTestSupport.h"
#include "UI/DesignSystem/Spring.h"
#include "UI/MainWindow/MainSplitView.h"
#include "UI/Repositories/LibraryContentListView.h"
#include "UI/Repositories/LibraryContentModel.h"
#include "UI/Repositories/LibraryViewState.h"
#include "UI/Repositories/RepositoriesLibraryView.h"
#include "UI/Sidebar/RepoSidebarView.h"
#include "UI/Sidebar/SidebarTransferCardView.h"
#include "UI/Terminal/KelvoBottomDockView.h"
#include "UI/Toast/ToastOverlayView.h"
#include "UI/WorkingCopy/CommitDescriptionEditor.h"
#include "UI/WorkingCopy/WorkingCopyListModel.h"
#include "UI/WorkingCopy/WorkingCopyListView.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "support/WaitFor.h"

#include <functional>
#include <memory>

namespace {

// One view on screen over its own store, the change that sets it moving, and what moves: a length in
// pixels, measured once pending layouts have run (a new height asks its parent for a layout in turn, one
// turn of the event loop per level).
struct Scene {
    std::unique_ptr<WorkspaceStore> store = std::make_unique<WorkspaceStore>();
    std::unique_ptr<QWidget> view{};
    std::function<void()> change{};
    std::function<int()> length{};
    QPointer<QWidget> panel{};  // a panel that fades as it moves, if any
    bool fades = false;         // the change brings a panel in or takes it out, fading
    int spotDepth = 0;          // how far below the panel's top edge a plain spot of its own colour lies

    int measure() const {
        for (int pass = 0; pass < 8; ++pass) QCoreApplication::processEvents();
        return length();
    }
    // The colour painted at the panel's plain spot.
    QColor paintedOnPanel() const {
        const QPoint spot = panel->mapTo(view.get(), QPoint(panel->width() * 3 / 4, spotDepth));
        return view->grab().toImage().pixelColor(spot);
    }
};

void showView(Scene& scene, QWidget* view, QSize size) {
    scene.view.reset(view);
    view->resize(size);
    view->show();
    QCoreApplication::processEvents();
}

RepositoryItem repositoryWith(const QString& name, QList<FileChange> files = {}, std::optional<QUuid> folder = {}) {
    return RepositoryItem{.name = name, .localPath = "/nonexistent/kelvo/" + name, .logicalFolderID = folder,
                          .currentBranch = QStringLiteral("main"), .workingCopyFiles = std::move(files)};
}

// Inside the dock's console list, under its tab bar and header, and within the part shown half-way.
constexpr int consoleListDepth = 75;

// How far the bottom dock reaches up from the bottom edge of the window's content.
int dockReach(const MainSplitView& split) {
    const auto* dock = split.findChild<KelvoBottomDockView*>();
    if (!dock || !dock->isVisible()) return 0;
    return split.height() - dock->mapTo(&split, QPoint()).y();
}

Scene dockComingIn() {
    Scene scene;
    auto* split = new MainSplitView(*scene.store);
    showView(scene, split, QSize(900, 600));
    scene.change = [&store = *scene.store] { store.toggleBottomGitConsole(); };
    scene.length = [split] { return dockReach(*split); };
    scene.fades = true;
    scene.spotDepth = consoleListDepth;
    return scene;
}

Scene dockHiddenByItsButton() {
    Scene scene;
    auto* split = new MainSplitView(*scene.store);
    scene.store->toggleBottomGitConsole();
    showView(scene, split, QSize(900, 600));
    scene.fades = true;
    scene.spotDepth = consoleListDepth;
    scene.change = [split] {
        QTest::mouseClick(split->findChild<QWidget*>("hideDockButton"), Qt::LeftButton);
    };
    scene.length = [split] { return dockReach(*split); };
    return scene;
}

// The sidebar of a repository whose transfer card `change` brings in or changes.
Scene transferCard(const std::optional<GitTransferOperationState::Status>& before, GitTransferOperationState::Status after) {
    Scene scene;
    const RepositoryItem repository = repositoryWith("kelvo");
    scene.store->setRepositories({repository});
    scene.store->setActiveRepositoryID(repository.id);
    scene.store->setScreenMode(AppScreenMode::repositoryWorkspace);
    const auto transfer = [id = repository.id, transferID = QUuid::createUuid()](GitTransferOperationState::Status status) {
        const bool failed = status == GitTransferOperationState::Status::failed;
        return GitTransferOperationState{.id = transferID, .repositoryID = id, .title = "Fetching remotes", .status = status,
                                         .phaseText = failed ? "fatal: could not read from remote repository, "
                                                               "please make sure you have the correct access rights"
                                                             : "Receiving objects: 37%"};
    };
    if (before) scene.store->setActiveTransferOperation(transfer(*before));
    auto* sidebar = new RepoSidebarView(*scene.store);
    showView(scene, sidebar, QSize(260, 700));
    auto* card = sidebar->findChild<SidebarTransferCardView*>();
    scene.fades = !before;
    scene.spotDepth = 12;  // the card's tinted ground beside its title
    scene.change = [&store = *scene.store, next = transfer(after)] { store.setActiveTransferOperation(next); };
    // From the top of the card, with the divider over it, down to the bottom of the sidebar.
    scene.length = [sidebar, block = card->parentWidget()] { return sidebar->height() - block->mapTo(sidebar, QPoint()).y(); };
    return scene;
}

Scene transferCardComingIn() { return transferCard(std::nullopt, GitTransferOperationState::Status::running); }

// A succeeded transfer has no progress bar and no output button: the card shrinks.
Scene transferCardSucceeding() {
    return transferCard(GitTransferOperationState::Status::running, GitTransferOperationState::Status::succeeded);
}

// The sidebar's card of a succeeded transfer, going once its moment is over: the store's own expiry.
Scene succeededTransferCardExpiring() {
    Scene scene = transferCard(std::nullopt, GitTransferOperationState::Status::running);
    WorkspaceStore& store = *scene.store;
    store.runTrackedTransfer(QStringLiteral("Fetching remotes"), QStringLiteral("git fetch --all"),
                             QStringLiteral("arrow.down.circle"), QStringLiteral("Fetched"),
                             [](const RepositoryActor::ProgressHandler&) { return std::optional<QString>(); });
    EXPECT_TRUE(waitFor([&store] {
        return store.activeTransferOperation()
               && store.activeTransferOperation()->status == GitTransferOperationState::Status::succeeded;
    }));
    scene.measure();  // the succeeded card asks for its smaller height
    MotionClock::shared().advance(2);
    // The record lingers a moment on the real clock; the test waits for its removal, motion standing still.
    scene.change = [&store] { EXPECT_TRUE(waitFor([&store] { return !store.activeTransferOperation(); })); };
    return scene;
}

// A window showing the store's toasts; `present` has one shown before the change.
Scene toastScene(bool present) {
    Scene scene;
    auto* window = new QWidget;
    auto* overlay = new ToastOverlayView(*scene.store, window);
    showView(scene, window, QSize(900, 600));
    // How far down the pill reaches: its bottom edge, from above the window's top edge to its resting place.
    scene.length = [overlay, window] {
        if (!overlay->isVisible()) return 0;
        const QWidget* pill = overlay->findChild<QWidget*>(QStringLiteral("toastPill"));
        return pill->mapTo(window, QPoint(0, pill->height())).y();
    };
    if (present) {
        scene.store->showToast(QStringLiteral("Fetched all remotes"), QStringLiteral("checkmark.circle.fill"));
        scene.measure();
        MotionClock::shared().advance(2);
        scene.change = [&store = *scene.store] {
            // The toast's lifetime runs on the real clock; the test waits for it with motion standing still.
            EXPECT_TRUE(waitFor([&store] { return !store.toast(); }));
        };
    } else {
        scene.change = [&store = *scene.store] {
            store.showToast(QStringLiteral("Fetched all remotes"), QStringLiteral("checkmark.circle.fill"));
        };
    }
    return scene;
}

Scene toastArriving() { return toastScene(false); }
Scene toastLeaving() { return toastScene(true); }

Scene librarySectionClosing() {
    Scene scene;
    const LogicalFolder work{.name = "Work", .symbolName = "briefcase"};
    scene.store->setLogicalFolders({work});
    scene.store->setRepositories({repositoryWith("alpha", {}, work.id), repositoryWith("beta", {}, work.id),
                                  repositoryWith("gamma", {}, work.id), repositoryWith("loose")});
    auto* library = new RepositoriesLibraryView(*scene.store);
    showView(scene, library, QSize(1000, 700));
    scene.change = [library] {
        library->viewState().toggleCollapsed(library->contentList().contentModel().section(0).id);
    };
    // Where the next section's header stands: the closing body pulls it up.
    scene.length = [library] { return library->contentList().sectionHeaderRect(1).top(); };
    return scene;
}

Scene workingCopySectionClosing() {
    Scene scene;
    const RepositoryItem repository = repositoryWith(
        "kelvo", {FileChange{.path = "src/a.cpp", .isStaged = true}, FileChange{.path = "src/b.cpp", .isStaged = true},
                  FileChange{.path = "README.md", .isStaged = true}, FileChange{.path = "notes.txt"}});
    scene.store->setRepositories({repository});
    scene.store->setActiveRepositoryID(repository.id);
    auto* list = new WorkingCopyListView(*scene.store);
    showView(scene, list, QSize(360, 600));
    scene.change = [list] { list->setSectionExpanded(/*staged*/ true, false); };
    // Where the unstaged section's header stands, under the closing staged body.
    scene.length = [list] {
        for (int row = 0; row < list->listModel().rowCount(); ++row) {
            const WorkingCopyListRow& shown = list->listModel().row(row);
            if (shown.kind == WorkingCopyListRow::Kind::sectionHeader && !shown.isStagedSection)
                return list->rowRect(row).top();
        }
        return -1;
    };
    return scene;
}

Scene descriptionGrowing() {
    Scene scene;
    auto* editor = new CommitDescriptionEditor;
    showView(scene, editor, QSize(360, CommitDescriptionEditor::defaultHeight));
    scene.change = [editor] { editor->textEdit().setPlainText("one\ntwo\nthree\nfour\nfive\nsix\nseven"); };
    scene.length = [editor] { return editor->height(); };
    return scene;
}

// The panel's own colour `shown` of the way in, over the window colour it stands on.
QColor blended(const QColor& panel, const QColor& window, double shown) {
    const auto mix = [shown](int a, int b) { return int(std::lround(a * shown + b * (1 - shown))); };
    return QColor(mix(panel.red(), window.red()), mix(panel.green(), window.green()), mix(panel.blue(), window.blue()));
}

int colourDistance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

QWidget* fadingPanel(const QWidget& view) {
    if (auto* dock = view.findChild<KelvoBottomDockView*>()) return dock;
    if (auto* card = view.findChild<SidebarTransferCardView*>()) return card->parentWidget();
    return nullptr;
}

class SpringTransitions : public StoreTest {};

TEST_F(SpringTransitions, EachStartsWhereItStoodFollowsItsSpringAndEndsWhereTheChangeLeavesIt) {
    struct Case {
        const char* name;
        Scene (*build)();
        Spring spring;
        double easeOutSeconds = 0;  // above 0 where the change eases out over that time instead

        double covered(double seconds) const {
            if (easeOutSeconds <= 0) return spring.progress(seconds);
            const double remaining = 1 - std::min(1.0, seconds / easeOutSeconds);
            return 1 - remaining * remaining * remaining;
        }
    };
    constexpr double midway = 0.05;
    for (const Case& c : {Case{"dock comes in", dockComingIn, Springs::panel},
                          Case{"dock hidden by its button", dockHiddenByItsButton, Springs::panel},
                          Case{"transfer card comes in", transferCardComingIn, Springs::panel},
                          Case{"transfer card shrinks as the transfer succeeds", transferCardSucceeding, Springs::panel},
                          Case{"succeeded transfer card goes by itself", succeededTransferCardExpiring, {}, 0.22},
                          Case{"toast arrives", toastArriving, Springs::toast},
                          Case{"toast leaves", toastLeaving, {}, 0.25},
                          Case{"library section closes", librarySectionClosing, Springs::section},
                          Case{"working-copy section closes", workingCopySectionClosing, Springs::section},
                          Case{"description grows", descriptionGrowing, Springs::fieldHeight}}) {
        SCOPED_TRACE(c.name);
        int end = 0;
        QColor panelAtRest;
        {  // The same change on a view that does not move.
            Scene still = c.build();
            still.change();
            end = still.measure();
            still.panel = fadingPanel(*still.view);
            if (still.fades && still.panel && still.panel->isVisible()) panelAtRest = still.paintedOnPanel();
        }
        HeldMotionClock clock;
        Scene scene = c.build();
        const int start = scene.measure();
        ASSERT_GE(std::abs(end - start), 10) << "the change moves something visibly";
        const bool comesIn = end > start;
        if (scene.fades && !comesIn) {
            scene.panel = fadingPanel(*scene.view);
            panelAtRest = scene.paintedOnPanel();
        }
        scene.change();
        EXPECT_EQ(scene.measure(), start) << "no jump when the change is made";

        clock.advance(midway);
        const double covered = c.covered(midway);
        const int middle = scene.measure();
        EXPECT_NEAR(middle, start + (end - start) * covered, 1.5) << start << " to " << end;
        EXPECT_GT(std::abs(middle - start), std::abs(end - start) / 5) << "on its way";
        EXPECT_GT(std::abs(end - middle), std::abs(end - start) / 5) << "not there yet";
        scene.panel = fadingPanel(*scene.view);
        if (panelAtRest.isValid()) {
            ASSERT_TRUE(scene.panel);
            const QColor window = scene.view->palette().color(QPalette::Window);
            EXPECT_GE(colourDistance(panelAtRest, window), 6) << "a spot where the fade shows";
            const QColor expected = blended(panelAtRest, window, comesIn ? covered : 1 - covered);
            EXPECT_LE(colourDistance(scene.paintedOnPanel(), expected), 3)
                << scene.paintedOnPanel().name().toStdString() << " for " << expected.name().toStdString();
        }

        clock.advance(2);
        EXPECT_EQ(scene.measure(), end);
        if (panelAtRest.isValid() && comesIn) {
            EXPECT_EQ(scene.paintedOnPanel(), panelAtRest) << "at rest the panel shows its own colours";
        }
    }
}

}  // namespace
