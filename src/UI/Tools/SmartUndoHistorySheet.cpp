/*
 * Lists the store's undo stack in a fixed-size dialog, or shows an explanation when the stack is
 * empty. showStack copies the stack into the model and picks the page, once at the start and again
 * at every undoStackChanged. Both actions, undoing and opening the reflog, are carried out by the
 * store and close the sheet.
 */
#include "UI/Tools/SmartUndoHistorySheet.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/ScreenFit.h"
#include "UI/RefSheets/PaintedRowList.h"
#include "UI/Support/ShortcutText.h"
#include "UI/Sheets/ToolSheetFrame.h"
#include "UI/Tools/UndoActionRowDelegate.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStackedLayout>

SmartUndoHistorySheet::SmartUndoHistorySheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("smartUndoHistorySheet"));
    setWindowTitle(QStringLiteral("Smart Git Undo"));
    // Blocks only the window this sheet belongs to, not the application's other windows.
    setWindowModality(Qt::WindowModal);
    ScreenFit::fixedSize(*this, QSize(580, 420));

    const ToolSheetFrame::Header header = ToolSheetFrame::header(
        QStringLiteral("arrow.uturn.backward.circle.fill"), QStringLiteral("Smart Git Undo"),
        QStringLiteral("Safely reverse recent commits, branch switches, deletions, and merges."), this);
    auto* reflog = new QPushButton(QStringLiteral("Open Full Reflog\u2026"), header.strip);
    reflog->setObjectName(QStringLiteral("openReflogButton"));
    reflog->setAutoDefault(false);
    connect(reflog, &QPushButton::clicked, this, [this] {
        // Closes first, so this modal sheet is no longer up when the store is asked to open the
        // reflog.
        reject();
        m_store.openReflogInspector();
    });
    header.row->addWidget(reflog);

    auto* body = new QWidget(this);
    m_pages = new QStackedLayout(body);
    const QString shortcut = ShortcutText::native(ShortcutText::fromGlyphs(u"\u2325\u2318Z"));
    m_emptyView = new ContentUnavailableView(
        QStringLiteral("No Recorded Session Actions Yet"), QStringLiteral("arrow.uturn.backward"),
        QStringLiteral("As you commit, switch branches, delete branches, or merge in KelvoGit, they appear here for "
                       "1-click Undo (%1). You can also recover older states in Reflog.")
            .arg(shortcut),
        body);
    m_emptyView->setObjectName(QStringLiteral("undoHistoryEmpty"));
    m_pages->addWidget(m_emptyView);
    m_list = paintedRowList("undoHistoryList", m_model, body);
    // Lets the view measure one row and reuse its size, so the rows must all keep the same height.
    m_list->setUniformItemSizes(true);
    auto* delegate = new UndoActionRowDelegate(m_model, m_list);
    m_list->setItemDelegate(delegate);
    // The handler takes no row: performSmartUndo has no argument, so the store decides what is
    // undone. The sheet then closes without waiting for a result.
    connect(delegate, &UndoActionRowDelegate::undoNowClicked, this, [this] {
        m_store.performSmartUndo();
        reject();
    });
    m_pages->addWidget(m_list);

    ToolSheetFrame::assemble(*this, header.strip, body, ToolSheetFrame::footer(*this, QStringLiteral("Close")));
    connect(&store, &WorkspaceStore::undoStackChanged, this, &SmartUndoHistorySheet::showStack);
    showStack();
}

void SmartUndoHistorySheet::showStack() {
    m_model.setRecords(m_store.undoStack());
    // Reads the model just filled above, so the order matters. The cast gives both branches the
    // common type QWidget*, which the conditional expression needs.
    m_pages->setCurrentWidget(m_model.records().isEmpty() ? m_emptyView : static_cast<QWidget*>(m_list));
}
