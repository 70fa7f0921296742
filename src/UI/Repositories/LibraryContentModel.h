#pragma once

#include "Core/Models/LibraryModels.h"
#include "UI/Repositories/LibrarySections.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>
#include <span>

class SectionBodyMotion;

// One line of the library's repository list: a folder section's header, one repository row, or a line of
// repository cards of the grid.
struct LibraryContentLine {
    enum class Kind { sectionHeader, row, cardLine };
    Kind kind = Kind::row;
    int section = -1;                  // the section it belongs to; -1 in the flat layouts
    // One for a row, the line's cards for a card line: a view of the model's own list, which it keeps
    // unchanged while its lines stand, so that a new layout copies no repository.
    std::span<const RepositoryItem> repositories{};
    // Space around the line's content, inside its item: the list's padding or the spacing between lines
    // above and below, the list's padding at the sides, and a section body's indent on the leading side.
    qreal gapAbove = 0;
    qreal gapBelow = 0;
    qreal sidePadding = 0;
    qreal indent = 0;
    qreal bodyTop = 0;  // a section body's line: how far below the top of its body it stands
};

// The repositories the library lists, laid out as lines for one painting delegate: never a widget per
// repository. The model keeps what it shows (the sections, the folders, the active repository), so painting
// never asks the store; the view hands it a new layout when the store or the view's choices change. A folder
// section opens and closes along a spring: its body's lines are cut as they come and go.
class LibraryContentModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Layout { sections, rows, cards };

    struct Content {
        Layout layout = Layout::rows;
        QList<RepoFolderGroupSection> sections{};// for `sections`
        QList<RepositoryItem> repositories{};    // for `rows` and `cards`
        bool usesGrid = false;                   // cards inside sections
        QList<LogicalFolder> folders{};          // to find each repository's own folder
        std::optional<QUuid> activeRepositoryID{};
        QSet<QUuid> missingRepositoryIDs{};      // repositories whose folder is missing
    };

    explicit LibraryContentModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Rebuilds the lines; `gridColumns` is how many cards a line holds (the view works it out from its width).
    void setContent(Content content, const QSet<QString>& collapsedSectionIDs, int gridColumns);
    void setGridColumns(int columns);
    // Sections that change open or close along the spring.
    void setCollapsedSectionIDs(const QSet<QString>& ids);

    const Content& content() const { return m_content; }
    const LibraryContentLine& line(int row) const { return m_lines.at(row); }
    const RepoFolderGroupSection& section(int index) const { return m_content.sections.at(index); }
    bool isCollapsed(int section) const;
    // The height a line shows: all of it, or the part of an opening or closing body that shows.
    qreal shownLineHeight(int row) const;
    // How much of the line's section body shows while the section opens or closes; none otherwise.
    std::optional<double> bodyFraction(int row) const;
    std::optional<LogicalFolder> folderOf(const RepositoryItem& repository) const;
    bool isActive(const RepositoryItem& repository) const;
    bool isMissing(const RepositoryItem& repository) const { return m_content.missingRepositoryIDs.contains(repository.id); }
    int gridColumns() const { return m_gridColumns; }

private:
    void rebuildLines();
    void applySpacing();
    void appendCards(const QList<RepositoryItem>& repositories, int section);
    void measureBodies();
    bool showsBody(int section) const;

    Content m_content;
    QSet<QString> m_collapsedSectionIDs;
    QHash<QUuid, LogicalFolder> m_foldersByID;
    int m_gridColumns = 1;
    QList<LibraryContentLine> m_lines;
    QList<qreal> m_bodyHeights;  // per section: the full height of its body's lines
    SectionBodyMotion* m_sectionMotion;
};
