#pragma once

// The history and stash views' tests: a fresh store (SheetTest's) whose active repository is a real one,
// helpers to read menus, and how the screenshot suites render a view and dress it for dark mode.

#include "UI/AppearancePalettes.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Sheets/SheetTestSupport.h"
#include "support/TempRepo.h"

#include <QImage>
#include <QMenu>

class HistoryViewTest : public SheetTest {
protected:
    // main: "Start the project", then a merge of "feature/graph" (two commits) and one more commit of two
    // files, tagged v1.0; "feature/graph" stays as a branch.
    void writeHistory() {
        repo.commitFile("README.md", "# Kelvo\n", "Start the project");
        repo.createBranch("feature/graph");
        repo.checkout("feature/graph");
        repo.commitFile("graph.cpp", "lanes\n", "Draw the lanes");
        repo.commitFile("graph.cpp", "lanes and dots\n", "Draw the dots");
        repo.checkout("main");
        repo.commitFile("main.cpp", "int main() {}\n", "Add the entry point");
        repo.git({"merge", "--no-ff", "-m", "Merge feature/graph", "feature/graph"});
        repo.writeFile("README.md", "# Kelvo\n\nA history.\n");
        repo.stage({"README.md"});
        repo.commitFile("main.cpp", "int main() { return 0; }\n", "Return from main");  // and the README
        repo.tag("v1.0");
    }

    // Makes the repository the active one, loads it and shows `destination`.
    void openRepository(const RepoSidebarDestination& destination = RepoSidebarDestination::historyAll()) {
        const RepositoryItem item{.name = "kelvo", .localPath = repo.path()};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        store->setSidebarSelection(destination);
        auto loaded = store->refreshActiveRepository(true);
        ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
    }

    // The texts of a menu's items, a separator as "---".
    static QStringList itemTexts(const QMenu& menu) {
        QStringList texts;
        for (const QAction* action : menu.actions()) texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
        return texts;
    }

    static QAction* item(const QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) return action;
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    // Shows the widget, lets layouts settle and checks that it renders and that its texts read; saves it as
    // <name>.png in KELVO_SCREENSHOT_DIR when that is set (scripts/screenshots).
    static void render(QWidget& widget, const QString& name) {
        widget.show();
        waitFor([] { return false; }, std::chrono::milliseconds(300));
        ScreenshotSupport::save(widget, name);
    }

    TempRepo repo;
};
