/*
 * Turns mouse input over the repository list into signals and drags, without changing a repository
 * itself. Clicks, hovering and menus go through hitAt, which finds what lies at a point with the
 * geometry the delegate paints by. A left press is merely remembered: a release makes it a click,
 * while enough movement makes it a drag and forgets the press, so one press never does both. The
 * hovered repository is stored in the delegate, and a new column count is announced by a signal
 * rather than set here.
 */
#include "UI/Repositories/LibraryContentListView.h"

#include "Core/Models/CanonicalUuid.h"
#include "UI/Repositories/LibraryContentDelegate.h"
#include "UI/Repositories/LibraryContentGeometry.h"
#include "UI/Repositories/LibraryContentModel.h"
#include "UI/Repositories/PaintedListSetup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

// The delegate is built from *m_model, so the class must declare m_model before m_delegate:
// members are initialised in the order of their declaration.
LibraryContentListView::LibraryContentListView(QWidget* parent)
    : QListView(parent), m_model(new LibraryContentModel(this)), m_delegate(new LibraryContentDelegate(*m_model, this)) {
    setObjectName("libraryContentList");
    setModel(m_model);
    setItemDelegate(m_delegate);
    setUpPaintedList(*this);
    setResizeMode(QListView::Adjust);
    // Lines are laid out by their own sizes; a resize re-lays them because their width follows the list.
    setUniformItemSizes(false);
}

// Lying in an item is not enough: its rectangle also covers gaps, padding and indent. A point
// there or between two cards gives an empty hit, just like one below the last line.
LibraryContentListView::Hit LibraryContentListView::hitAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return {};
    const LibraryContentLine& line = m_model->line(index.row());
    const QRect itemRect = visualRect(index);
    if (line.kind == LibraryContentLine::Kind::sectionHeader) {
        const QRectF header = LibraryContentGeometry::sectionHeaderRect(line, itemRect);
        if (!header.contains(point)) return {};
        const bool hasMenu = m_model->section(line.section).folder.has_value();
        // Tested before the toggle because the button lies inside the header, which would
        // otherwise take its clicks.
        if (hasMenu && LibraryContentGeometry::sectionMenuRect(header).contains(point))
            return {Hit::Kind::sectionMenu, line.section, std::nullopt, false, header.toAlignedRect()};
        return {Hit::Kind::sectionToggle, line.section, std::nullopt, false, header.toAlignedRect()};
    }
    const QList<QRectF> rects = LibraryContentGeometry::repositoryRects(line, itemRect, m_model->gridColumns());
    const bool isCard = line.kind == LibraryContentLine::Kind::cardLine;
    for (qsizetype position = 0; position < rects.size(); ++position) {
        if (!rects[position].contains(point)) continue;
        const QRectF star = isCard ? LibraryContentGeometry::cardStarRect(rects[position])
                                   : LibraryContentGeometry::rowStarRect(rects[position]);
        // The star lies within its row or card, so it gets the click first; either way the hit
        // carries the repository.
        const auto kind = star.contains(point) ? Hit::Kind::star : Hit::Kind::repository;
        return {kind, line.section, line.repositories[size_t(position)], isCard, rects[position].toAlignedRect()};
    }
    return {};
}

// Searches line by line and returns viewport coordinates, which may lie outside the visible part
// when the line is scrolled away. An ID that is not listed gives a null rectangle.
QRect LibraryContentListView::repositoryRect(const QUuid& repositoryID) const {
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const LibraryContentLine& line = m_model->line(row);
        for (qsizetype position = 0; position < qsizetype(line.repositories.size()); ++position) {
            if (line.repositories[size_t(position)].id != repositoryID) continue;
            const auto rects = LibraryContentGeometry::repositoryRects(line, visualRect(m_model->index(row)), m_model->gridColumns());
            return rects.value(position).toAlignedRect();
        }
    }
    return {};
}

QRect LibraryContentListView::sectionHeaderRect(int section) const {
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const LibraryContentLine& line = m_model->line(row);
        if (line.kind == LibraryContentLine::Kind::sectionHeader && line.section == section)
            return LibraryContentGeometry::sectionHeaderRect(line, visualRect(m_model->index(row))).toAlignedRect();
    }
    return {};
}

void LibraryContentListView::setHovered(const std::optional<QUuid>& id) {
    // Mouse moves arrive far more often than the hovered repository changes, and each change
    // repaints the whole viewport.
    if (m_delegate->hoveredRepositoryID() == id) return;
    m_delegate->setHoveredRepositoryID(id);
    viewport()->update();
}

// QListView is not called, so it neither selects the item nor begins a drag of its own; the press
// has no effect until the release or a drag.
void LibraryContentListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressPosition = event->position().toPoint();
    event->accept();
}

void LibraryContentListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const Hit hit = hitAt(point);
    // Done before the button is looked at, so the hover look follows the pointer with or without a
    // press.
    setHovered(hit.repository ? std::optional(hit.repository->id) : std::nullopt);
    if (!(event->buttons() & Qt::LeftButton) || !m_pressPosition) return;
    // Measured as horizontal plus vertical distance: with a start distance of 10, moving 6 across
    // and 4 down is enough.
    if ((point - *m_pressPosition).manhattanLength() < QApplication::startDragDistance()) return;
    // The repository under the press is dragged, not the one the pointer has reached by now. The
    // press is forgotten before the drag starts, so no later release counts as a click; a movement
    // that began on a header or in a gap loses its click as well.
    const Hit pressed = hitAt(*m_pressPosition);
    m_pressPosition.reset();
    if (pressed.repository) startDrag(*pressed.repository);
}

void LibraryContentListView::startDrag(const RepositoryItem& repository) {
    auto* data = new QMimeData;
    data->setText(CanonicalUuid::toText(repository.id));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = repositoryRect(repository.id);
    if (!rect.isEmpty()) {
        drag->setPixmap(viewport()->grab(rect));
        // Keeps the picture under the pointer as it was grabbed: with the pointer at (120, 80) and
        // the item at (100, 60) the hot spot is (20, 20).
        drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - rect.topLeft());
    }
    // Returns after the drop or its cancelling. The drag owns the mime data and Qt disposes of the
    // drag, so nothing is deleted here.
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void LibraryContentListView::mouseReleaseEvent(QMouseEvent* event) {
    // Has to be read before the reset below, which ends the press whichever button was released.
    const bool wasClick = event->button() == Qt::LeftButton && m_pressPosition.has_value();
    m_pressPosition.reset();
    event->accept();
    if (!wasClick) return;
    // The point of the release decides, so a press that slid a little, yet less than a drag needs,
    // acts on what lies under the pointer at the end.
    const Hit hit = hitAt(event->position().toPoint());
    switch (hit.kind) {
    case Hit::Kind::none: break;
    case Hit::Kind::repository: Q_EMIT openRequested(hit.repository->id); break;
    case Hit::Kind::star: Q_EMIT favoriteToggleRequested(hit.repository->id); break;
    case Hit::Kind::sectionToggle: Q_EMIT sectionToggleRequested(m_model->section(hit.section).id); break;
    case Hit::Kind::sectionMenu:
        // 28 is the button's width of 22 plus its margin of 6, so the menu opens under the header
        // at about the button's left edge.
        Q_EMIT sectionMenuRequested(hit.section, viewport()->mapToGlobal(hit.rect.bottomRight() - QPoint(28, 0)));
        break;
    }
}

// A double click opens once, on its first click: the second press is taken as nothing.
void LibraryContentListView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void LibraryContentListView::leaveEvent(QEvent* event) {
    setHovered(std::nullopt);
    QListView::leaveEvent(event);
}

void LibraryContentListView::contextMenuEvent(QContextMenuEvent* event) {
    const Hit hit = hitAt(event->pos());
    // A star carries its repository too, so the menu also opens over it; headers and gaps have
    // none.
    if (!hit.repository) return;
    Q_EMIT repositoryMenuRequested(*hit.repository, hit.isCard, event->globalPos());
    event->accept();
}

void LibraryContentListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    const bool inSections = m_model->content().layout == LibraryContentModel::Layout::sections;
    const int columns = LibraryContentGeometry::gridColumns(viewport()->width(), inSections);
    // Until the receiver gives the model the new count, painting and hit testing both go on using
    // the old one and so still agree.
    if (columns != m_model->gridColumns()) Q_EMIT gridColumnsChanged(columns);
    // Every line is as wide as the list; Qt caches item sizes, so they are asked again.
    scheduleDelayedItemsLayout();
}
