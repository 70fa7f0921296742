#pragma once

// One row of the sheet table: which store property presents a sheet, how the sheet is built, and what
// closing it writes back. Three kinds of property present sheets:
//   - a flag (bool): the sheet is up while it is true; closing writes false;
//   - an item (optional record): the sheet is up while it holds a record and is built with that record;
//     closing writes none; another record (another id) builds the sheet afresh;
//   - a path (optional text): as an item, the path being the identity.

#include "Core/State/WorkspaceStore.h"

#include <QDialog>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>

struct SheetRoute {
    // The sheet's name, as the class that builds it is called ("PullOptionsSheet").
    QString sheetName;
    // What the store asks for now: none, or the identity of what to show ("" for a flag, an item's id,
    // a path).
    std::function<std::optional<QString>(const WorkspaceStore&)> request;
    // Builds the sheet for what the store asks for now, as a child of the window.
    std::function<QDialog*(WorkspaceStore&, QWidget* window)> build;
    // Writes the property back: false or none.
    std::function<void(WorkspaceStore&)> clear;
    // Calls `onChange` (in `context`) whenever the property changes.
    std::function<QMetaObject::Connection(WorkspaceStore&, QObject* context, std::function<void()> onChange)>
        watch;
};

// A store property's getter, setter and change signal, taken together.
template <typename T>
struct SheetProperty {
    const T& (WorkspaceStore::*get)() const;
    void (WorkspaceStore::*set)(T);
    void (WorkspaceStore::*changed)();
};

template <typename T>
SheetProperty<T> sheetProperty(const T& (WorkspaceStore::*get)() const, void (WorkspaceStore::*set)(T),
                               void (WorkspaceStore::*changed)()) {
    return {get, set, changed};
}

// KELVO_SHEET_PROPERTY(isPullSheetPresented, IsPullSheetPresented): the members of one store property.
#define KELVO_SHEET_PROPERTY(name, Name)                                                                       \
    sheetProperty(&WorkspaceStore::name, &WorkspaceStore::set##Name, &WorkspaceStore::name##Changed)

namespace SheetRouteDetail {

template <typename T>
std::function<QMetaObject::Connection(WorkspaceStore&, QObject*, std::function<void()>)> watcher(
    SheetProperty<T> property) {
    return [changed = property.changed](WorkspaceStore& store, QObject* context, std::function<void()> onChange) {
        return QObject::connect(&store, changed, context, std::move(onChange));
    };
}

template <typename Item>
QString identityOf(const Item& item) {
    if constexpr (std::is_same_v<Item, QString>) {
        return item;
    } else {
        return item.id.toString(QUuid::WithoutBraces);
    }
}

}  // namespace SheetRouteDetail

// `build(store, window)` makes the sheet.
template <typename Build>
SheetRoute flagSheetRoute(QString sheetName, SheetProperty<bool> flag, Build build) {
    return SheetRoute{
        .sheetName = std::move(sheetName),
        .request = [get = flag.get](const WorkspaceStore& store) -> std::optional<QString> {
            return (store.*get)() ? std::optional<QString>(QString()) : std::nullopt;
        },
        .build = std::move(build),
        .clear = [set = flag.set](WorkspaceStore& store) { (store.*set)(false); },
        .watch = SheetRouteDetail::watcher(flag),
    };
}

// `build(store, window, item)` makes the sheet for the item the property holds. Paths are items too.
template <typename Item, typename Build>
SheetRoute itemSheetRoute(QString sheetName, SheetProperty<std::optional<Item>> item, Build build) {
    return SheetRoute{
        .sheetName = std::move(sheetName),
        .request = [get = item.get](const WorkspaceStore& store) -> std::optional<QString> {
            const auto& held = (store.*get)();
            return held ? std::optional<QString>(SheetRouteDetail::identityOf(*held)) : std::nullopt;
        },
        .build = [get = item.get, build = std::move(build)](WorkspaceStore& store, QWidget* window) -> QDialog* {
            const auto held = (store.*get)();
            return held ? build(store, window, *held) : nullptr;
        },
        .clear = [set = item.set](WorkspaceStore& store) { (store.*set)(std::nullopt); },
        .watch = SheetRouteDetail::watcher(item),
    };
}
