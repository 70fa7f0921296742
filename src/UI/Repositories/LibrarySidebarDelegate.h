#pragma once

#include "UI/Repositories/LibrarySidebarModel.h"

#include <QRectF>
#include <QStyledItemDelegate>
#include <QUuid>

#include <optional>

// Paints the library sidebar's rows: section headers (the Folders header with its sort, auto-group and
// new-folder buttons), the filter rows with their counts, the folder rows and the GitHub row, with the
// selected and drop-target highlights.
class LibrarySidebarDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class HeaderButton { sortMenu, autoGroup, newFolder };
    struct HeaderButtonRect {
        HeaderButton button;
        QRectF rect;
    };

    explicit LibrarySidebarDelegate(const LibrarySidebarModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The Folders header's buttons, trailing-aligned in the header row.
    static QList<HeaderButtonRect> headerButtons(const QRectF& rowRect, const LibrarySidebarFolderControls& controls);

    void setDropTargetFolderID(const std::optional<QUuid>& id) { m_dropTargetFolderID = id; }
    const std::optional<QUuid>& dropTargetFolderID() const { return m_dropTargetFolderID; }

private:
    const LibrarySidebarModel& m_model;
    std::optional<QUuid> m_dropTargetFolderID;
};
