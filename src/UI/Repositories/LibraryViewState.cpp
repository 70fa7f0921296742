#include "UI/Repositories/LibraryViewState.h"

#include "UI/Repositories/LibraryDisplaySettings.h"

LibraryViewState::LibraryViewState(QObject* parent)
    : QObject(parent), m_sortOrderText(LibraryDisplaySettings::sortOrderText()),
      m_groupByFolder(LibraryDisplaySettings::groupByFolder()) {}

void LibraryViewState::setSortOrderText(const QString& text) {
    if (text == m_sortOrderText) return;
    m_sortOrderText = text;
    LibraryDisplaySettings::setSortOrderText(text);
    Q_EMIT sortOrderTextChanged();
}

void LibraryViewState::setGroupByFolder(bool grouped) {
    if (grouped == m_groupByFolder) return;
    m_groupByFolder = grouped;
    LibraryDisplaySettings::setGroupByFolder(grouped);
    Q_EMIT groupByFolderChanged();
}

void LibraryViewState::toggleCollapsed(const QString& sectionID) {
    if (!m_collapsedGroupKeys.remove(sectionID)) m_collapsedGroupKeys.insert(sectionID);
    Q_EMIT collapsedGroupKeysChanged();
}
