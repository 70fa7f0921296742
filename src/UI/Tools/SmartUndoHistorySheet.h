#pragma once

#include "Core/Models/UndoIdentityModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>

class QListView;
class QStackedLayout;
class WorkspaceStore;

// The session's undoable git actions, newest first, following the store's stack while open: "Undo Now"
// on the newest reverses it and closes the sheet, "Open Full Reflog…" hands over to the reflog sheet.
class SmartUndoHistorySheet final : public QDialog {
    Q_OBJECT

public:
    explicit SmartUndoHistorySheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    void showStack();

    WorkspaceStore& m_store;
    RecordListModel<GitUndoAction> m_model;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_emptyView = nullptr;
    QListView* m_list = nullptr;
};
