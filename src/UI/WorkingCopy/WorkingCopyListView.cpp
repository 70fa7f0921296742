/*
 * Turns mouse input on the working-copy list into store calls and keeps the list's model in step
 * with the store. Store signals and section toggles both end in reload, which hands the model the
 * files, the filter, the mode and the two expansion flags. A press remembers its row, a release on
 * the same row becomes a click, and activate decides from the row's kind and the delegate's
 * rectangles what was hit.
 */
#include "UI/WorkingCopy/WorkingCopyListView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/WorkingCopy/WorkingCopyFileMenu.h"
#include "UI/WorkingCopy/WorkingCopyListModel.h"
#include "UI/WorkingCopy/WorkingCopyRowDelegate.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

namespace {

using Kind = WorkingCopyListRow::Kind;

}  // namespace

WorkingCopyListView::WorkingCopyListView(WorkspaceStore& store, QWidget* parent)
    : QListView(parent), m_store(store), m_model(new WorkingCopyListModel(this)) {
    setObjectName(QStringLiteral("workingCopyList"));
    setModel(m_model);
    // The delegate asks for the selection through this callback, so the view holds no copy of it.
    // The lambda keeps a reference, so the store must outlive the list.
    setItemDelegate(new WorkingCopyRowDelegate(
        *m_model,
        [&store] {
            const auto file = store.selectedWorkingCopyFile();
            return file ? std::optional<QUuid>(file->id) : std::nullopt;
        },
        this));
    // The selected file lives in the store and the delegate paints it; Qt's own selection would be
    // a second one.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Tens of thousands of rows are laid out a batch at a time, so a refresh never waits for all of them.
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    viewport()->setAutoFillBackground(false);
    setViewportMargins(0, 6, 0, 6);

    for (const auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::workingCopySearchQueryChanged,
                              &WorkspaceStore::workingCopyListModeChanged}) {
        connect(&m_store, signal, this, &WorkingCopyListView::reload);
    }
    // A new selection changes how rows look but not which rows there are, so a repaint is enough.
    connect(&m_store, &WorkspaceStore::selectedFileIDChanged, viewport(), qOverload<>(&QWidget::update));
    reload();
}

void WorkingCopyListView::reload() {
    const auto repository = m_store.activeRepository();
    m_model->setContent(repository ? repository->workingCopyFiles : QList<FileChange>(),
                        m_store.workingCopySearchQuery(), m_store.workingCopyListMode(), m_isStagedExpanded,
                        m_isUnstagedExpanded);
}

bool WorkingCopyListView::isSectionExpanded(bool isStagedSection) const {
    return isStagedSection ? m_isStagedExpanded : m_isUnstagedExpanded;
}

void WorkingCopyListView::setSectionExpanded(bool isStagedSection, bool expanded) {
    (isStagedSection ? m_isStagedExpanded : m_isUnstagedExpanded) = expanded;
    reload();
}

QRect WorkingCopyListView::rowRect(int row) const { return visualRect(m_model->index(row)); }

void WorkingCopyListView::mousePressEvent(QMouseEvent* event) {
    // The row is -1 for another button or a press on blank space.
    m_pressedRow = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
    event->accept();
}

void WorkingCopyListView::mouseReleaseEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    // The test for row >= 0 is needed beside the equality: a press and a release on blank space
    // both give -1.
    const bool isClick = event->button() == Qt::LeftButton && row >= 0 && row == m_pressedRow;
    m_pressedRow = -1;
    event->accept();
    if (isClick) activate(row, event->position().toPoint());
}

void WorkingCopyListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is two clicks: the second toggles a check box or a section back, as a button would.
    mousePressEvent(event);
}

void WorkingCopyListView::activate(int row, const QPoint& position) {
    // These references point into the model, and the store calls below can lead to a reload, so
    // read what is needed from them before such a call.
    const WorkingCopyListRow& clicked = m_model->row(row);
    const QRect rect = rowRect(row);
    if (clicked.kind == Kind::file) {
        const FileChange& file = m_model->files()[clicked.fileIndex];
        // The click target reaches 4 beyond the 14-wide box on each side, 22 in all; a click
        // elsewhere on the row selects the file.
        if (WorkingCopyRowDelegate::checkBoxRect(rect, clicked.isIndented).adjusted(-4, -4, 4, 4).contains(position))
            m_store.toggleStageFile(file.id);
        else
            m_store.selectWorkingCopyFile(file.id);
        return;
    }
    if (clicked.kind != Kind::sectionHeader) return;
    const WorkingCopyListRows& layout = m_model->layout();
    // With a count of zero no action is painted, so a click there toggles the section like the
    // rest of the header.
    const qsizetype count = clicked.isStagedSection ? layout.stagedCount : layout.unstagedCount;
    // The action acts on the whole repository, also on files the filter hides.
    if (count > 0 && WorkingCopyRowDelegate::sectionActionRect(rect, clicked.isStagedSection).contains(position)) {
        if (clicked.isStagedSection)
            m_store.unstageAllFiles();
        else
            m_store.stageAllFiles();
        return;
    }
    setSectionExpanded(clicked.isStagedSection, !isSectionExpanded(clicked.isStagedSection));
}

void WorkingCopyListView::contextMenuEvent(QContextMenuEvent* event) {
    const FileChange* file = m_model->file(indexAt(viewport()->mapFromGlobal(event->globalPos())).row());
    if (!file) return;
    QMenu* menu = WorkingCopyFileMenu::create(m_store, *file, this);
    // popup returns at once, so the menu has to outlive this function and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool WorkingCopyListView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int row = indexAt(help->pos()).row();
    const FileChange* file = m_model->file(row);
    if (file && WorkingCopyRowDelegate::checkBoxRect(rowRect(row), m_model->row(row).isIndented).contains(help->pos())) {
        QToolTip::showText(help->globalPos(), file->isStaged ? QStringLiteral("Unstage file") : QStringLiteral("Stage file"),
                           viewport());
    } else {
        // Takes away a tip left from a check box once the pointer rests elsewhere.
        QToolTip::hideText();
    }
    return true;
}
