/*
 * Reads and writes the two display choices through the caller's settings object. Where nothing is
 * stored, the sort order reads as name ascending and the grouping as on.
 */
#include "UI/Repositories/LibraryDisplaySettings.h"

#include "UI/Repositories/RepositorySortOrder.h"

#include <QSettings>

namespace LibraryDisplaySettings {

QString sortOrderText(const QSettings& settings) {
    return settings.value(sortOrderKey, rawValue(RepositorySortOrder::nameAscending)).toString();
}

void setSortOrderText(QSettings& settings, const QString& text) { settings.setValue(sortOrderKey, text); }

bool groupByFolder(const QSettings& settings) { return settings.value(groupByFolderKey, true).toBool(); }

void setGroupByFolder(QSettings& settings, bool grouped) { settings.setValue(groupByFolderKey, grouped); }

}
