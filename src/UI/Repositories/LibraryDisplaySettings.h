#pragma once

#include <QString>

// The library's two display choices kept in the user's settings across launches: the repository sort order
// (as its menu title; a text that names no order is kept as stored and sorts A to Z) and whether the
// library is shown in folder sections.
namespace LibraryDisplaySettings {

inline constexpr char sortOrderKey[] = "kelvo.library.sortOrder";
inline constexpr char groupByFolderKey[] = "kelvo.library.groupByFolder";

QString sortOrderText();
void setSortOrderText(const QString& text);
bool groupByFolder();
void setGroupByFolder(bool grouped);

}
