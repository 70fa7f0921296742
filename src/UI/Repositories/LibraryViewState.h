#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QSettings;

// What the library screen remembers besides the store: the sort order and the grouping (kept in the user's
// settings) and the collapsed folder sections (for as long as the screen is shown). The header bar writes it; the content follows it.
class LibraryViewState final : public QObject {
    Q_OBJECT

public:
    explicit LibraryViewState(QObject* parent = nullptr);

    const QString& sortOrderText() const { return m_sortOrderText; }
    void setSortOrderText(const QString& text);
    bool groupByFolder() const { return m_groupByFolder; }
    void setGroupByFolder(bool grouped);

    const QSet<QString>& collapsedGroupKeys() const { return m_collapsedGroupKeys; }
    void toggleCollapsed(const QString& sectionID);

Q_SIGNALS:
    void sortOrderTextChanged();
    void groupByFolderChanged();
    void collapsedGroupKeysChanged();

private:
    QSettings* m_settings;  // kept for the screen's life: see LibraryDisplaySettings
    QString m_sortOrderText;
    bool m_groupByFolder;
    QSet<QString> m_collapsedGroupKeys;
};
