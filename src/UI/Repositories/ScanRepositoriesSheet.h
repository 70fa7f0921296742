#pragma once

#include "Core/Library/LocalRepositoryScanner.h"
#include "Core/Library/ScanFolderAssignmentMode.h"

#include <QDialog>
#include <QSet>

class ContentUnavailableView;
class ElidedLabel;
class LinkButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class ScanRepositoriesSheetModel;
class WorkspaceStore;

// Finds the git repositories in a folder tree and adds the chosen ones to the library in one step, into
// one folder, no folder, or folders named after the first subfolder below the scanned folder. The sheet
// scans its start folder as soon as it opens; each new scan (another folder or depth, rescan) replaces the
// running one, whose hits are then dropped, as are those of a scan still running when the sheet closes.
class ScanRepositoriesSheet final : public QDialog {
    Q_OBJECT
public:
    explicit ScanRepositoriesSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    // The hits of the last completed scan and the ids selected among them, for tests.
    const QList<DiscoveredRepository>& discovered() const { return m_discovered; }
    const QSet<QString>& selectedIDs() const { return m_selectedIDs; }
    bool isScanning() const { return m_isScanning; }
    // Scans `folder` from now on; the folder chooser calls it with the folder chosen.
    void scanFolder(const QString& folder);

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The buttons' symbols are drawn in the palette's colours: again whenever it changes.
    void showSymbols();
    QWidget* makeHeader();
    QWidget* makeControls();
    QWidget* makeFilterBar();
    QWidget* makeResults();
    QWidget* makeFooter();

    void startScan();
    void chooseRootFolder();
    void addSelected();
    void selectAllNew();
    void deselect();
    void toggle(const QModelIndex& index);

    bool isAlreadyAdded(const DiscoveredRepository& hit) const { return m_alreadyAddedIDs.contains(hit.id); }
    QString trimmedQuery() const;
    QList<DiscoveredRepository> filteredDiscovered() const;
    QList<DiscoveredRepository> filteredNewDiscovered() const;
    QList<DiscoveredRepository> selectedNewRepositories() const;
    void showState();

    WorkspaceStore& m_store;
    QString m_rootPath;
    int m_maxDepth = 3;
    ScanFolderAssignmentMode m_assignment = ScanFolderAssignmentMode::ungrouped();
    QList<DiscoveredRepository> m_discovered;
    QSet<QString> m_selectedIDs;
    QSet<QString> m_existingPaths;
    QSet<QString> m_alreadyAddedIDs;  // hits whose folder (or its link-resolved form) is in the library
    bool m_isScanning = false;
    quint64 m_scanGeneration = 0;  // a scan writes its hits only while it is still the latest one

    ElidedLabel* m_rootLabel = nullptr;
    QComboBox* m_depthPicker = nullptr;
    QComboBox* m_assignmentPicker = nullptr;
    QToolButton* m_rescanButton = nullptr;
    QLineEdit* m_searchField = nullptr;
    QToolButton* m_clearSearchButton = nullptr;
    QLabel* m_countsLabel = nullptr;
    LinkButton* m_selectAllNewButton = nullptr;
    LinkButton* m_deselectButton = nullptr;
    QStackedWidget* m_results = nullptr;
    QLabel* m_scanningLabel = nullptr;
    ContentUnavailableView* m_emptyView = nullptr;
    QListView* m_list = nullptr;
    ScanRepositoriesSheetModel* m_model = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_addButton = nullptr;
};
