#pragma once

// A store with a library set directly (no git runs), the library screen over it, and readers of its menus.

#include "Core/State/StoreTestSupport.h"
#include "UI/Repositories/LibraryContentListView.h"
#include "UI/Repositories/LibraryContentModel.h"
#include "UI/Repositories/LibrarySidebarModel.h"
#include "UI/Repositories/LibrarySidebarView.h"
#include "UI/Repositories/LibraryViewState.h"
#include "UI/Repositories/RepositoriesLibraryView.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QStringList>

#include <memory>

class LibraryTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        QSettings().remove("kelvo.library.sortOrder");
        QSettings().remove("kelvo.library.groupByFolder");
        store = std::make_unique<WorkspaceStore>();
    }
    void TearDown() override {
        view.reset();
        store.reset();
        QSettings().remove("kelvo.library.sortOrder");
        QSettings().remove("kelvo.library.groupByFolder");
        StoreTest::TearDown();
    }

    static RepositoryItem repositoryNamed(const QString& name, std::optional<QUuid> folder = std::nullopt) {
        return RepositoryItem{.name = name, .localPath = "/nonexistent/kelvo/" + name, .logicalFolderID = folder,
                              .currentBranch = QStringLiteral("main")};
    }

    void show(const QSize& size = QSize(1100, 700)) {
        view = std::make_unique<RepositoriesLibraryView>(*store);
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
    }

    LibraryContentListView& list() const { return view->contentList(); }
    LibrarySidebarView& sidebar() const { return view->sidebar(); }

    // A menu as lines: "-" for a divider, "title" for an item ("[x]" in front when checked, "~" when disabled),
    // and a submenu as "title >" followed by its lines indented by two spaces.
    static QStringList describe(const QMenu& menu, const QString& indent = {}) {
        QStringList lines;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) {
                lines.append(indent + "-");
                continue;
            }
            const QString marks = QString(action->isChecked() ? "[x]" : "") + (action->isEnabled() ? "" : "~");
            if (action->menu()) {
                lines.append(indent + marks + action->text() + " >");
                lines += describe(*action->menu(), indent + "  ");
            } else {
                lines.append(indent + marks + action->text());
            }
        }
        return lines;
    }

    // The item of `menu` (or of its submenus) titled `title`.
    static QAction* item(const QMenu& menu, const QString& title) {
        for (QAction* action : menu.actions()) {
            if (action->text() == title) return action;
            if (action->menu())
                if (QAction* found = item(*action->menu(), title)) return found;
        }
        return nullptr;
    }

    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<RepositoriesLibraryView> view;
};
