#pragma once

#include <QStyledItemDelegate>
#include <QUuid>

#include <optional>

class LibraryContentModel;
struct LibraryContentLine;

// Paints the lines of the library's repository list: folder section headers (chevron, folder tile, title,
// count and dirty badges, batch menu button), repository rows and lines of repository cards.
class LibraryContentDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit LibraryContentDelegate(const LibraryContentModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The repository under the pointer, drawn with its hover look.
    void setHoveredRepositoryID(const std::optional<QUuid>& id) { m_hoveredRepositoryID = id; }
    const std::optional<QUuid>& hoveredRepositoryID() const { return m_hoveredRepositoryID; }

private:
    void paintLine(QPainter& painter, const LibraryContentLine& line, const QRectF& itemRect, const QPalette& palette) const;
    void paintSectionHeader(QPainter& painter, const QRectF& rect, int section, const QPalette& palette) const;

    const LibraryContentModel& m_model;
    std::optional<QUuid> m_hoveredRepositoryID;
};
