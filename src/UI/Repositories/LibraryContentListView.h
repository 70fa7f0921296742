#pragma once

#include "Core/Models/LibraryModels.h"

#include <QListView>
#include <QPoint>

#include <optional>

class LibraryContentDelegate;
class LibraryContentModel;

// The library's repositories as one scrolling list of painted lines (rows, card lines, section headers). It
// turns clicks, drags and right clicks into requests; the library view carries them out.
class LibraryContentListView final : public QListView {
    Q_OBJECT

public:
    // What lies under a point of the viewport.
    struct Hit {
        enum class Kind { none, repository, star, sectionToggle, sectionMenu };
        Kind kind = Kind::none;
        int section = -1;
        std::optional<RepositoryItem> repository{};
        bool isCard = false;
        QRect rect{};// the repository's, or the section header's, in viewport coordinates
    };

    explicit LibraryContentListView(QWidget* parent = nullptr);

    LibraryContentModel& contentModel() const { return *m_model; }
    Hit hitAt(const QPoint& viewportPoint) const;
    // Where a repository is drawn, in viewport coordinates; empty when it is not listed.
    QRect repositoryRect(const QUuid& repositoryID) const;
    QRect sectionHeaderRect(int section) const;

Q_SIGNALS:
    void openRequested(const QUuid& repositoryID);
    void favoriteToggleRequested(const QUuid& repositoryID);
    void sectionToggleRequested(const QString& sectionID);
    void sectionMenuRequested(int section, const QPoint& globalPosition);
    void repositoryMenuRequested(const RepositoryItem& repository, bool isCard, const QPoint& globalPosition);
    void gridColumnsChanged(int columns);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(const std::optional<QUuid>& id);
    void startDrag(const RepositoryItem& repository);

    LibraryContentModel* m_model;
    LibraryContentDelegate* m_delegate;
    std::optional<QPoint> m_pressPosition;
};
