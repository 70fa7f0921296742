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

void LibraryViewState::setGithubVisibilityFilter(int filter) {
    if (filter == m_githubVisibilityFilter) return;
    m_githubVisibilityFilter = filter;
    Q_EMIT remoteTabOptionsChanged();
}

void LibraryViewState::setGithubUseSSH(bool useSSH) {
    if (useSSH == m_githubUseSSH) return;
    m_githubUseSSH = useSSH;
    Q_EMIT remoteTabOptionsChanged();
}

void LibraryViewState::toggleCollapsed(const QString& sectionID) {
    if (!m_collapsedGroupKeys.remove(sectionID)) m_collapsedGroupKeys.insert(sectionID);
    Q_EMIT collapsedGroupKeysChanged();
}
