/*
 * Shows the catalogue's icons as a grid of painted cells: a list model holds the entries, and a
 * delegate draws each one. The chosen symbol and the tint live in the view, not in the model, and
 * the delegate reads them while painting, so changing either needs a repaint but no model change.
 * A click is passed on as a signal, and the highlight moves only once the owner calls
 * `setSelectedSymbol()`. The cell size is worked out again whenever the view is resized.
 */
#include "UI/Sheets/FolderIconGridView.h"

#include "Core/Platform/SymbolIconProvider.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/PlainToolTip.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

// Stands outside the unnamed namespace because the header forward-declares it for the view's
// member.
class FolderIconListModel final : public QAbstractListModel {
public:
    static constexpr int symbolRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<FolderIconEntry>& entries) {
        // The reset calls must enclose the assignment, so that the view drops its old indexes
        // instead of using them on the new rows.
        beginResetModel();
        m_entries = entries;
        endResetModel();
    }
    const QList<FolderIconEntry>& entries() const { return m_entries; }

    // A flat list: only the invisible root has rows, and an entry has no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_entries.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_entries.size()) return {};
        const FolderIconEntry& entry = m_entries[index.row()];
        switch (role) {
        case symbolRole: return entry.symbol;
        case Qt::ToolTipRole: return plainToolTip(entry.label);
        case Qt::AccessibleTextRole: return entry.label;
        default: return {};
        }
    }

private:
    QList<FolderIconEntry> m_entries;
};

namespace {

class FolderIconCellDelegate final : public QStyledItemDelegate {
public:
    // The grid is both parent and data source, so the delegate lives no longer than the view it
    // refers to.
    explicit FolderIconCellDelegate(FolderIconGridView& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString symbol = index.data(FolderIconListModel::symbolRole).toString();
        // Compares symbols rather than rows, so the highlight survives a new filter; a chosen
        // symbol that is filtered out marks no cell.
        const bool chosen = symbol == m_grid.selectedSymbol();
        const QColor tint = color(m_grid.tint());
        const QPalette& palette = option.palette;
        // Half the spacing on each side: 3 points off a 38-point grid row leave a cell 32 high,
        // and neighbours end up 6 apart.
        const qreal inset = FolderIconGridView::cellSpacing / 2.0;
        const QRectF cell = QRectF(option.rect).adjusted(inset, inset, -inset, -inset);

        // The same painter goes on to draw the other cells, so the pen, brush and render hint must
        // be restored afterwards.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (chosen) {
            painter->setPen(QPen(SheetStyle::withOpacity(tint, 0.7), 1.25));
            painter->setBrush(SheetStyle::withOpacity(tint, 0.2));
            // Inset by half of the 1.25 pen, so the border ends at the cell's edge.
            painter->drawRoundedRect(cell.adjusted(0.625, 0.625, -0.625, -0.625), 7, 7);
        } else {
            painter->setPen(Qt::NoPen);
            painter->setBrush(SheetStyle::primary(palette, 0.05));
            painter->drawRoundedRect(cell, 7, 7);
        }
        // Marks the keyboard's current cell, which may differ from the chosen one, and only while
        // the grid itself has focus.
        if (option.state & QStyle::State_HasFocus && m_grid.hasFocus()) {
            painter->setPen(QPen(palette.color(QPalette::Highlight), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        }
        const QColor symbolColor = chosen ? tint : palette.color(QPalette::PlaceholderText);
        const QImage image = SymbolIconProvider::image(symbol, QSizeF(14, 14), symbolColor, painter->device()->devicePixelRatioF());
        if (!image.isNull()) {
            const QSizeF logical = QSizeF(image.size()) / image.devicePixelRatio();
            painter->drawImage(QPointF(cell.center().x() - logical.width() / 2, cell.center().y() - logical.height() / 2),
                               image);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_grid.gridSize(); }

private:
    const FolderIconGridView& m_grid;
};

}

FolderIconGridView::FolderIconGridView(QWidget* parent) : QListView(parent), m_model(new FolderIconListModel(this)) {
    setObjectName("iconGrid");
    setModel(m_model);
    setItemDelegate(new FolderIconCellDelegate(*this));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // Qt's own selection is switched off because the chosen cell is drawn from `m_selectedSymbol`;
    // two kinds of highlight could disagree.
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        emit symbolClicked(index.data(FolderIconListModel::symbolRole).toString());
    });
    // Gives the view a grid size before its first resize event arrives.
    layOutCells();
}

// Skips the reset for an equal list, because a model reset would lose the current cell.
void FolderIconGridView::setEntries(const QList<FolderIconEntry>& entries) {
    if (entries == m_model->entries()) return;
    m_model->setEntries(entries);
}

const QList<FolderIconEntry>& FolderIconGridView::entries() const { return m_model->entries(); }

void FolderIconGridView::setSelectedSymbol(const QString& symbolName) {
    m_selectedSymbol = symbolName;
    // The cells are painted on the viewport, so updating the view itself would not redraw them.
    viewport()->update();
}

void FolderIconGridView::setTint(FolderTint tint) {
    m_tint = tint;
    viewport()->update();
}

void FolderIconGridView::resizeEvent(QResizeEvent* event) {
    // The base class goes first so that it has handled the new size before the cells are fitted to
    // it.
    QListView::resizeEvent(event);
    layOutCells();
}

void FolderIconGridView::layOutCells() {
    // Nine columns fill the width; each cell keeps half the spacing on every side.
    const int columnWidth = qMax(1, viewport()->width() / columnCount);
    const QSize grid(columnWidth, cellHeight + cellSpacing);
    // Setting the grid size makes the view lay out its items again, so an unchanged size is not
    // set.
    if (gridSize() != grid) setGridSize(grid);
}
