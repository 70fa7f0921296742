/*
 * Holds the library's display choices, loading the lasting ones from the settings at construction
 * and storing each real change before it is signalled.
 */
#include "UI/Repositories/LibraryViewState.h"

#include "UI/Repositories/LibraryDisplaySettings.h"

#include <QSettings>

// m_settings is declared first in the class, so it exists when the other two initialisers read
// through it.
LibraryViewState::LibraryViewState(QObject* parent)
    : QObject(parent), m_settings(new QSettings(this)), m_sortOrderText(LibraryDisplaySettings::sortOrderText(*m_settings)),
      m_groupByFolder(LibraryDisplaySettings::groupByFolder(*m_settings)) {}

void LibraryViewState::setSortOrderText(const QString& text) {
    if (text == m_sortOrderText) return;
    m_sortOrderText = text;
    LibraryDisplaySettings::setSortOrderText(*m_settings, text);
    Q_EMIT sortOrderTextChanged();
}

void LibraryViewState::setGroupByFolder(bool grouped) {
    if (grouped == m_groupByFolder) return;
    m_groupByFolder = grouped;
    LibraryDisplaySettings::setGroupByFolder(*m_settings, grouped);
    Q_EMIT groupByFolderChanged();
}

void LibraryViewState::toggleCollapsed(const QString& sectionID) {
    // remove() returns false when the key was absent, so one call both tests and expands; only
    // then is the section added as collapsed.
    if (!m_collapsedGroupKeys.remove(sectionID)) m_collapsedGroupKeys.insert(sectionID);
    Q_EMIT collapsedGroupKeysChanged();
}
