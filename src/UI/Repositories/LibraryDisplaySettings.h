#pragma once

#include <QString>

class QSettings;

// The library's two display choices kept in the user's settings across launches: the repository sort order
// (as its menu title; a text that names no order is kept as stored and sorts A to Z) and whether the
// library is shown in folder sections. They are read and written through the screen's own settings object:
// a written choice reaches the disk when the event loop next syncs (or the object goes), so choosing an order
// paints the new list without first waiting for the disk, and every other settings object reads the choice
// at once.
namespace LibraryDisplaySettings {

inline constexpr char sortOrderKey[] = "kelvo.library.sortOrder";
inline constexpr char groupByFolderKey[] = "kelvo.library.groupByFolder";

QString sortOrderText(const QSettings& settings);
void setSortOrderText(QSettings& settings, const QString& text);
bool groupByFolder(const QSettings& settings);
void setGroupByFolder(QSettings& settings, bool grouped);

}
