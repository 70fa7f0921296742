#pragma once

#include "UI/CommandPalette/PaletteItem.h"
#include "UI/CommandPalette/PaletteNarrowing.h"

#include <QDialog>
#include <QList>

class ContentUnavailableView;
class QLineEdit;
class QListView;
class QuickActionListModel;
class QuickActionRowDelegate;
class WorkspaceStore;

// The command palette: a search field over a keyboard-driven list of every git action, tool, library
// action, repository and local branch the store offers now (PaletteItems). Typing narrows the list and
// highlights its first row; the arrow keys move the highlight, which is always scrolled into view so Return
// never runs a row the user cannot see; Return or a click runs an entry and closes the palette; Escape
// closes it. The list follows the store while the palette is open. It owns no application state: each
// entry calls a store operation or sets a store flag.
class QuickActionModal final : public QDialog {
    Q_OBJECT
public:
    explicit QuickActionModal(WorkspaceStore& store, QWidget* parent = nullptr);

    // The entries the list shows, in its order: every entry narrowed by the query.
    QList<PaletteItem> filteredItems() const;
    // The highlight's position as the keys left it; the row shown highlighted is the last one when the list
    // has since grown shorter.
    int selectedIndex() const { return m_selectedIndex; }
    // Runs the highlighted entry and closes the palette; with no entry it does nothing and stays open.
    void executeSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSearchRow();
    // Builds the entries from the store and narrows them by the query, keeping `m_selectedIndex`.
    void rebuild();
    // Narrows the entries by the query as it is now.
    void narrow();
    // Fits the list to its rows, or says nothing matches, and shows the highlight.
    void showRows();
    void setSelectedIndex(int index);
    // Marks the highlighted row and scrolls it into view.
    void showHighlight();
    void run(int row);

    WorkspaceStore& m_store;
    QLineEdit* m_search = nullptr;
    QWidget* m_listArea = nullptr;
    QListView* m_list = nullptr;
    QuickActionListModel* m_model = nullptr;
    QuickActionRowDelegate* m_delegate = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    PaletteNarrowing m_narrowing;
    int m_selectedIndex = 0;
};
