#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The colours, orders and icons a library folder can take. Tints and the sort order are persisted in the
// workspace file by their raw values, so those texts never change.

enum class FolderTint { ocean, sky, teal, mint, emerald, lime, yellow, amber, coral, crimson, pink, purple, indigo, slate };

QString rawValue(FolderTint);                                 // the case name, e.g. "yellow"
std::optional<FolderTint> folderTintFromRawValue(QStringView);
QString label(FolderTint);                                    // the shown name, e.g. "Gold"
const QList<FolderTint>& allFolderTints();                    // declaration order

struct FolderTintRGB {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const FolderTintRGB&) const = default;
};
FolderTintRGB rgb(FolderTint);
QColor color(FolderTint);                                     // sRGB, fully opaque

enum class FolderSortOrder { manual, nameAscending, nameDescending, repoCountDescending, recentActivity };

// The raw value is also the shown title, and the JSON form is that same string. The name orders use an
// en dash (U+2013): "Name (A–Z)".
QString rawValue(FolderSortOrder);
std::optional<FolderSortOrder> folderSortOrderFromRawValue(QStringView);
QString symbolName(FolderSortOrder);
const QList<FolderSortOrder>& allFolderSortOrders();

enum class FolderIconCategory { all, dev, food, health, science, finance, business, nature, media };

QString rawValue(FolderIconCategory);                         // the filter tab's text, e.g. "Dev"
std::optional<FolderIconCategory> folderIconCategoryFromRawValue(QStringView);
const QList<FolderIconCategory>& allFolderIconCategories();   // `all` is a filter only, no entry has it

struct FolderIconEntry {
    QString symbol;                                           // the value a folder's symbolName takes
    QString label;
    FolderIconCategory category = FolderIconCategory::dev;
    QString keywords;                                         // lower-case words, single spaces

    const QString& id() const { return symbol; }
    // True for a blank query; otherwise when the label, symbol, category or keywords contain the trimmed
    // query, case-insensitively.
    bool matches(QStringView query) const;
    bool operator==(const FolderIconEntry&) const = default;
};
size_t qHash(const FolderIconEntry&, size_t seed = 0);

namespace FolderIconCatalog {
const QList<FolderIconEntry>& allEntries();                   // 96 icons grouped by category
const QList<FolderIconEntry>& quickMenuEntries();             // the 20 icons of the folder context menu
}
