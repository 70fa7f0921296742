#pragma once

#include "Core/Models/LibraryModels.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>

class WorkspaceStore;

// One row of the library sidebar: a section header, one of the four library filters, a folder, or the
// GitHub service.
struct LibrarySidebarRow {
    enum class Kind { header, filter, folder, github };
    Kind kind = Kind::filter;
    QString title{};                     // header, filter and folder rows
    LibraryFilter filter = LibraryFilter::all();  // what choosing the row selects
    std::optional<LogicalFolder> folder{};
    int folderPosition = -1;             // in the displayed order
    int count = 0;
    QString detail{};                    // a folder's subtitle, or the GitHub account line
    bool isSignedIn = false;             // GitHub
    bool isFoldersHeader = false;        // the header that carries the folder controls
};

// What the Folders header offers besides its title.
struct LibrarySidebarFolderControls {
    bool showsSortMenu = false;   // two folders or more
    bool showsAutoGroup = false;  // the library holds a repository
    FolderSortOrder sortOrder = FolderSortOrder::manual;
};

// The rows of the library sidebar, rebuilt from the store whenever what they show changes. Counts are taken
// over the whole library, whatever the search text.
class LibrarySidebarModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit LibrarySidebarModel(WorkspaceStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const LibrarySidebarRow& row(int index) const { return m_rows.at(index); }
    const LibrarySidebarFolderControls& folderControls() const { return m_folderControls; }
    const LibraryFilter& selectedFilter() const { return m_selectedFilter; }
    int folderCount() const { return m_folderCount; }
    // The row of a folder, or of a filter; -1 when none.
    int rowOfFolder(const QUuid& folderID) const;
    int rowOfFilter(const LibraryFilter& filter) const;

    void reload();

private:
    WorkspaceStore& m_store;
    QList<LibrarySidebarRow> m_rows;
    LibrarySidebarFolderControls m_folderControls;
    LibraryFilter m_selectedFilter = LibraryFilter::all();
    int m_folderCount = 0;
};
