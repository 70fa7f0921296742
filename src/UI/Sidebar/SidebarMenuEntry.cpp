/*
 * Turns menu descriptions held as plain values into a real QMenu. The static makers set the fields
 * their kind needs and leave the rest at their defaults. toMenu() then walks the list in order and
 * goes into a submenu's children by recursion, so the nesting of the data becomes the nesting of
 * the menu.
 */
#include "UI/Sidebar/SidebarMenuEntry.h"

#include "UI/Support/MenuText.h"

#include <QMenu>

SidebarMenuEntry SidebarMenuEntry::item(const QString& title, std::function<void()> action, bool isDestructive) {
    return {.kind = Kind::action, .title = title, .isDestructive = isDestructive, .action = std::move(action)};
}

SidebarMenuEntry SidebarMenuEntry::divider() { return {.kind = Kind::divider}; }

SidebarMenuEntry SidebarMenuEntry::submenu(const QString& title, QList<SidebarMenuEntry> children) {
    return {.kind = Kind::submenu, .title = title, .children = std::move(children)};
}

SidebarMenuEntry SidebarMenuEntry::text(const QString& title) { return {.kind = Kind::text, .title = title}; }

namespace {

void addEntries(QMenu& menu, const QList<SidebarMenuEntry>& entries) {
    for (const SidebarMenuEntry& entry : entries) {
        switch (entry.kind) {
        case SidebarMenuEntry::Kind::divider:
            menu.addSeparator();
            break;
        case SidebarMenuEntry::Kind::submenu:
            // addMenu() makes the nested menu a child of this one, so deleting the top menu
            // deletes the whole tree.
            addEntries(*menu.addMenu(menuText(entry.title)), entry.children);
            break;
        case SidebarMenuEntry::Kind::text:
            // Shown like any item, but choosing it does nothing.
            menu.addAction(menuText(entry.title));
            break;
        case SidebarMenuEntry::Kind::action: {
            QAction* action = menu.addAction(menuText(entry.title));
            if (entry.isDestructive) action->setObjectName(QStringLiteral("sidebarMenuItemDestructive"));
            // The callback is copied into the connection, so the entries may be gone by the time
            // the item is chosen. An empty one is skipped, as calling it would throw
            // std::bad_function_call.
            QObject::connect(action, &QAction::triggered, action, [run = entry.action] {
                if (run) run();
            });
            break;
        }
        }
    }
}

}  // namespace

namespace SidebarMenuEntries {

QMenu* toMenu(const QList<SidebarMenuEntry>& entries, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("sidebarContextMenu"));
    addEntries(*menu, entries);
    return menu;
}

}  // namespace SidebarMenuEntries
