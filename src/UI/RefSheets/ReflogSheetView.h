#pragma once

#include "Core/Models/RefModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>
#include <QTimer>

class ContentUnavailableView;
class QListView;
class QMenu;
class QPushButton;
class QStackedLayout;
class WorkspaceStore;

// The movements of HEAD in the active repository, newest first, as the store holds them, with two ways
// back: each row's "Restore" menu resets the current branch to that entry (mixed, soft or hard), and
// "Undo Last Action" takes back the latest move. Both close the sheet; the store reports the outcome.
class ReflogSheetView final : public QDialog {
public:
    explicit ReflogSheetView(WorkspaceStore& store, QWidget* parent = nullptr);

    // The menu a row's "Restore" button opens; the caller owns it.
    QMenu* restoreMenu(const ReflogEntry& entry);

private:
    void showEntries();
    void restore(const ReflogEntry& entry, GitResetMode mode);
    void undoLastAction();

    WorkspaceStore& m_store;
    RecordListModel<ReflogEntry> m_model;
    QStackedLayout* m_pages;
    ContentUnavailableView* m_emptyView;
    QListView* m_list;
    QPushButton* m_undoButton;
    // Repaints the rows now and then, so "5 minutes ago" keeps counting while the sheet is open.
    QTimer m_relativeDateTimer;
};
