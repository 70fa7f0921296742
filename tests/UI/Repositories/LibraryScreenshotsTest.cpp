// Renders the library screen: the welcome view of an empty library, and a library of several folders as a
// list, a grid and folder sections, in light and dark. Each test checks that the screen renders at its size;
// with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include "LibraryTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"

#include <QCoreApplication>

namespace {

// Paints the library view over a store filled by hand and checks each image's size, once per
// appearance. A test fills the store, or leaves it empty for the welcome view, chooses grouping,
// grid or filter, and then calls the render helper. That helper creates the view on its first call
// and keeps it, so a later change to the store in the same test has to reach a view that is
// already shown.
class LibraryScreenshots : public LibraryTest {
protected:
    void fillLibrary() {
        const LogicalFolder work{.name = "Work", .symbolName = "briefcase.fill", .tint = FolderTint::ocean};
        const LogicalFolder clients{.name = "Client Projects", .subtitle = "Billable", .symbolName = "person.2.fill",
                                    .tint = FolderTint::emerald};
        const LogicalFolder side{.name = "Side projects", .symbolName = "sparkles", .tint = FolderTint::coral};
        store->setLogicalFolders({work, clients, side});

        // The conflicts are counted among the changes, not added to them: 5 changes with 3
        // conflicts give f0 to f2 conflicted and f3 and f4 modified.
        const auto make = [](const QString& name, std::optional<QUuid> folder, const QString& branch, int changes,
                             int conflicts, int ahead, int behind, const QString& subject) {
            RepositoryItem item{.name = name, .localPath = "~/src/" + name, .logicalFolderID = folder, .currentBranch = branch,
                                .aheadCount = ahead, .behindCount = behind};
            for (int index = 0; index < changes; ++index)
                item.workingCopyFiles.append(FileChange{.path = QString("f%1").arg(index),
                                                        .status = index < conflicts ? FileStatus::conflicted : FileStatus::modified});
            // An empty subject leaves the repository with no commits at all, as for "blog" and
            // "old-prototype".
            if (!subject.isEmpty()) item.commits.append(Commit{.subject = subject});
            return item;
        };
        RepositoryItem desktop = make("kelvo-desktop", work.id, "feature/library-screen", 5, 3, 2, 1,
                                      "Paint the library rows and cards from one delegate");
        desktop.isFavorite = true;
        RepositoryItem api = make("api-server", work.id, "main", 2, 0, 0, 4, "Retry uploads when the token has expired");
        RepositoryItem shop = make("shop-frontend", clients.id, "release/2.4", 0, 0, 0, 0,
                                   "Checkout: keep the basket when the session ends and the customer signs in again later");
        RepositoryItem blog = make("blog", side.id, "drafts", 1, 0, 3, 0, "");
        RepositoryItem notes = make("notes", std::nullopt, "main", 0, 0, 0, 0, "Weekly notes");
        notes.isFavorite = true;
        // A repository whose folder was missing at start keeps its placeholders.
        const RepositoryItem prototype = make("old-prototype", side.id, "\u2026", 0, 0, 0, 0, "");
        store->setRepositories({desktop, api, shop, blog, notes, make("dotfiles", std::nullopt, "main", 0, 0, 0, 0, "Add tmux config"),
                                prototype});
        // Missing is a state the store keeps by id, beside the items, so this must use the id of
        // the very item stored above.
        store->setMissingRepositoryIDs({prototype.id});
        store->setActiveRepositoryID(desktop.id);
    }

    void render(const QString& name) {
        inEachAppearance([&](const QString& suffix) {
            // The second appearance, and any second render in a test, reuses this window.
            if (!view) show(QSize(1440, 900));
            QCoreApplication::processEvents();
            const QImage image = ScreenshotSupport::save(*view, name + suffix);
            // The image is measured in device pixels: at a ratio of 2 it is 2880 by 1800, which
            // divides back to 1440 by 900.
            EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(1440, 900)) << name.toStdString();
        });
    }
};

TEST_F(LibraryScreenshots, Welcome) { render("library-welcome"); }

TEST_F(LibraryScreenshots, List) {
    fillLibrary();
    // Written before the view exists; the fixture removes the key again after the test.
    QSettings().setValue("kelvo.library.groupByFolder", false);
    render("library-list");
}

TEST_F(LibraryScreenshots, Grid) {
    fillLibrary();
    QSettings().setValue("kelvo.library.groupByFolder", false);
    store->setLibraryUsesGrid(true);
    render("library-grid");
}

TEST_F(LibraryScreenshots, GroupedRowsAndCards) {
    fillLibrary();
    // Nothing is written for grouping here: the fixture's setup cleared the key, so this is the
    // default.
    render("library-grouped");
    store->setLibraryUsesGrid(true);
    render("library-grouped-grid");
}

TEST_F(LibraryScreenshots, SelectedFolder) {
    fillLibrary();
    // The folders are local to the filling helper, so the id is read back from the store.
    store->setLibraryFilter(LibraryFilter::folder(store->logicalFolders()[0].id));
    render("library-folder");
}

}  // namespace
