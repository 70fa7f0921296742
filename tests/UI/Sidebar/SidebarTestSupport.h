#pragma once

// A store whose active repository is set directly (no git runs unless a test makes a real repository),
// the sidebar over it, the toasts the store shows, and readers of the sidebar's rows and menus.

#include "Core/State/StoreTestSupport.h"
#include "UI/Sidebar/RepoSidebarListView.h"
#include "UI/Sidebar/RepoSidebarModel.h"
#include "UI/Sidebar/RepoSidebarView.h"

#include <QStringList>

#include <memory>

class SidebarTest : public StoreWithToastsTest {
protected:
    void TearDown() override {
        sidebar.reset();
        StoreWithToastsTest::TearDown();
    }

    static RepositoryItem repositoryNamed(const QString& name, QList<Branch> branches = {}) {
        return RepositoryItem{.name = name,
                              .localPath = "/nonexistent/kelvo/" + name,
                              .currentBranch = QStringLiteral("main"),
                              .branches = std::move(branches)};
    }

    // Makes `repository` the active one on the workspace screen and builds the sidebar over it.
    void show(const RepositoryItem& repository, const QList<GitRemote>& remotes = {}) {
        store->setRepositories({repository});
        store->setActiveRepositoryID(repository.id);
        store->setScreenMode(AppScreenMode::repositoryWorkspace);
        store->setActiveRemotes(remotes);
        sidebar = std::make_unique<RepoSidebarView>(*store);
        sidebar->resize(260, 900);
    }

    RepoSidebarListView& list() const { return sidebar->list(); }
    RepoSidebarModel& model() const { return list().sidebarModel(); }

    // The row of that kind whose name (its accessible text) is `name`; -1 when there is none.
    int rowOf(SidebarRow::Kind kind, const QString& name = {}) const {
        for (int row = 0; row < model().rowCount(); ++row) {
            if (model().row(row).kind != kind) continue;
            if (name.isEmpty() || model().index(row).data(Qt::AccessibleTextRole).toString() == name) return row;
        }
        return -1;
    }

    // Clicks the middle of a row, as a click on its label or on its empty middle does.
    void click(int row) {
        ASSERT_GE(row, 0);
        list().activate(list().visualRect(model().index(row)).center());
    }

    // A menu as lines: "-" for a divider, "title" for an item ("!" in front when destructive), "=title"
    // for a text line, and a submenu as "title >" followed by its lines indented by two spaces.
    static QStringList describe(const QList<SidebarMenuEntry>& entries, const QString& indent = {}) {
        QStringList lines;
        for (const SidebarMenuEntry& entry : entries) {
            switch (entry.kind) {
            case SidebarMenuEntry::Kind::divider: lines.append(indent + "-"); break;
            case SidebarMenuEntry::Kind::text: lines.append(indent + "=" + entry.title); break;
            case SidebarMenuEntry::Kind::action:
                lines.append(indent + (entry.isDestructive ? "!" : "") + entry.title);
                break;
            case SidebarMenuEntry::Kind::submenu:
                lines.append(indent + entry.title + " >");
                lines += describe(entry.children, indent + "  ");
                break;
            }
        }
        return lines;
    }

    // The item with that title, looking into submenus too; none when there is no such item.
    static const SidebarMenuEntry* find(const QList<SidebarMenuEntry>& entries, const QString& title) {
        for (const SidebarMenuEntry& entry : entries) {
            if (entry.kind == SidebarMenuEntry::Kind::action && entry.title == title) return &entry;
            if (entry.kind != SidebarMenuEntry::Kind::submenu) continue;
            if (const SidebarMenuEntry* found = find(entry.children, title)) return found;
        }
        return nullptr;
    }

    // Runs the item with that title.
    static void choose(const QList<SidebarMenuEntry>& entries, const QString& title) {
        const SidebarMenuEntry* entry = find(entries, title);
        if (!entry) {
            ADD_FAILURE() << "no item " << title.toStdString();
            return;
        }
        entry->action();
    }

    std::unique_ptr<RepoSidebarView> sidebar;
};
