#include "UI/Repositories/LibraryDisplaySettings.h"

#include "UI/Repositories/RepositorySortOrder.h"

#include <QSettings>

namespace LibraryDisplaySettings {

QString sortOrderText() {
    return QSettings().value(sortOrderKey, rawValue(RepositorySortOrder::nameAscending)).toString();
}

void setSortOrderText(const QString& text) { QSettings().setValue(sortOrderKey, text); }

bool groupByFolder() { return QSettings().value(groupByFolderKey, true).toBool(); }

void setGroupByFolder(bool grouped) { QSettings().setValue(groupByFolderKey, grouped); }

}
