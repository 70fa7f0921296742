#pragma once

#include "Core/Models/FolderCatalog.h"
#include "Core/Models/LibraryModels.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <optional>

class CategoryChipButton;
class FolderIconGridView;
class FolderPreviewTile;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class SymbolButton;
class TintSwatchButton;
class WorkspaceStore;

// Creates a library folder, or edits or deletes one: its name, a short description, a tint and an icon out
// of the searchable, category-filtered catalogue. The choices stay in the sheet until Create/Save or
// Delete hands them to one store operation, which reports with its toast; then the sheet closes.
class FolderEditorSheet final : public QDialog {
public:
    // A new folder.
    explicit FolderEditorSheet(WorkspaceStore& store, QWidget* parent = nullptr);
    // Edits `editingFolder` as it is now; none makes a new folder.
    FolderEditorSheet(WorkspaceStore& store, std::optional<LogicalFolder> editingFolder, QWidget* parent = nullptr);

    bool isEditing() const { return m_editingFolder.has_value(); }
    // The icons the grid shows: the search's matches while a search is typed, else the chosen category's
    // icons, in catalogue order.
    QList<FolderIconEntry> filteredIcons() const;
    // The catalogue label of the chosen icon, or its symbol name when the catalogue lacks it.
    QString selectedIconLabel() const;

private:
    QLayout* buildHeader();
    QLayout* buildColorSection();
    QLayout* buildIconSection();
    void chooseTint(FolderTint tint);
    void chooseSymbol(const QString& symbolName);
    void chooseCategory(FolderIconCategory category);
    void showChoices();
    void showIcons();
    void save();
    void deleteFolder();

    WorkspaceStore& m_store;
    const std::optional<LogicalFolder> m_editingFolder;
    FolderTint m_selectedTint;
    QString m_selectedSymbol;
    FolderIconCategory m_selectedCategory = FolderIconCategory::all;

    FolderPreviewTile* m_preview = nullptr;
    QLabel* m_summary = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_subtitleField = nullptr;
    QLabel* m_tintLabel = nullptr;
    QList<TintSwatchButton*> m_swatches;
    QLineEdit* m_searchField = nullptr;
    SymbolButton* m_clearSearchButton = nullptr;
    QWidget* m_chipRow = nullptr;
    QList<CategoryChipButton*> m_chips;
    QStackedWidget* m_iconArea = nullptr;
    FolderIconGridView* m_grid = nullptr;
    QLabel* m_noMatches = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_saveButton = nullptr;
};
