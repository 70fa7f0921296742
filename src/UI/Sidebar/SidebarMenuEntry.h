#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

// One item of a sidebar context menu as data, so a menu's texts, order and actions can be read before (or
// without) showing it. Texts are the titles people read; toMenu() escapes the "&" that names may hold.
struct SidebarMenuEntry {
    enum class Kind { action, divider, submenu, text };

    Kind kind = Kind::action;
    QString title{};
    bool isDestructive = false;
    std::function<void()> action{};
    QList<SidebarMenuEntry> children{};  // a submenu's items

    static SidebarMenuEntry item(const QString& title, std::function<void()> action, bool isDestructive = false);
    static SidebarMenuEntry divider();
    static SidebarMenuEntry submenu(const QString& title, QList<SidebarMenuEntry> children);
    // A line of information that does nothing when chosen.
    static SidebarMenuEntry text(const QString& title);
};

namespace SidebarMenuEntries {

// The menu of the entries; the caller owns it. A destructive item's action is named so (its object name
// ends in "Destructive") and drawn in the signal colour where the style allows.
QMenu* toMenu(const QList<SidebarMenuEntry>& entries, QWidget* parent);

}
