/*
 * Catches a list's key presses before the list does, works out the target row from the store's
 * selection, and has the store's side select it. The list itself is only scrolled.
 */
#include "UI/Support/StoreRowKeyNavigation.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <algorithm>

StoreRowKeyNavigation::StoreRowKeyNavigation(QAbstractItemView& list, Rows rows)
    : QObject(&list), m_list(list), m_rows(std::move(rows)) {}

void StoreRowKeyNavigation::install(QAbstractItemView& list, Rows rows) {
    list.setFocusPolicy(Qt::StrongFocus);
    // The list is the filter's parent and deletes it, so the reference it holds needs no other
    // care.
    list.installEventFilter(new StoreRowKeyNavigation(list, std::move(rows)));
}

std::optional<int> StoreRowKeyNavigation::targetRow(int key, std::optional<int> selected, int count, int pageRows) {
    if (count <= 0) return std::nullopt;
    const int page = std::max(1, pageRows);
    int target = 0;
    switch (key) {
    case Qt::Key_Up: target = selected ? *selected - 1 : 0; break;
    case Qt::Key_Down: target = selected ? *selected + 1 : 0; break;
    case Qt::Key_PageUp: target = selected ? *selected - page : 0; break;
    case Qt::Key_PageDown: target = selected ? *selected + page : 0; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: return std::nullopt;
    }
    // With 10 rows, row 7 selected and a page of 5, Page Down aims at 12 and lands on 9.
    return std::clamp(target, 0, count - 1);
}

int StoreRowKeyNavigation::pageRows() const {
    const QAbstractItemModel* model = m_list.model();
    if (!model || model->rowCount() == 0) return 1;
    const int rowHeight = m_list.visualRect(model->index(0, 0)).height();
    return rowHeight > 0 ? m_list.viewport()->height() / rowHeight : 1;
}

bool StoreRowKeyNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    // Keypad arrows carry this flag and still count; with Shift, Ctrl or another modifier the key
    // goes on to the list.
    if (press->modifiers() & ~Qt::KeypadModifier) return false;
    const std::optional<int> selected = m_rows.selectedRow();
    const std::optional<int> target = targetRow(press->key(), selected, m_rows.selectableCount(), pageRows());
    if (!target) return false;
    // At either end the target equals the selection: nothing is selected again, but the row is
    // still scrolled into view.
    if (target != selected) m_rows.select(*target);
    if (const QAbstractItemModel* model = m_list.model()) m_list.scrollTo(model->index(*target, 0));
    return true;
}
