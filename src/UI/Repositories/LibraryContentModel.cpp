/*
 * Flattens the library's sections, rows or cards into one list of lines that a delegate can paint
 * by row number. New content, a new column count, a change of collapsed sections and the end of a
 * section's motion take the same path: begin a model reset, rebuild the lines, end the reset. A
 * rebuild lays down the lines for the layout, then sets their gaps, then measures the section
 * bodies. The lines hold views into the stored content, so replacing that content without
 * rebuilding them would leave them pointing at freed repositories.
 */
#include "UI/Repositories/LibraryContentModel.h"

#include "UI/DesignSystem/SectionBodyMotion.h"
#include "UI/Repositories/LibraryContentGeometry.h"
#include "UI/Repositories/LibraryContentSpacing.h"

#include <algorithm>

LibraryContentModel::LibraryContentModel(QObject* parent)
    : QAbstractListModel(parent), m_sectionMotion(new SectionBodyMotion(Springs::section, this)) {
    // Only heights change while sections move: the list lays its lines out again.
    connect(m_sectionMotion, &SectionBodyMotion::moved, this, [this] {
        // The rows stay the same while a section moves, so this pair of signals is enough to make
        // a view ask for sizes again, and persistent indexes stay valid without a reset.
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
    });
    // A section at rest: a closed body's lines go.
    connect(m_sectionMotion, &SectionBodyMotion::settled, this, [this] {
        // showsBody keeps a collapsed section's lines while its motion runs, so they drop out of
        // the list only with a rebuild made after it has ended.
        beginResetModel();
        rebuildLines();
        endResetModel();
    });
}

// A valid parent is itself a line, and lines have no children.
int LibraryContentModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

// Gives text for display and for accessibility: a section's title for its header, otherwise the
// names of the line's repositories. A card line holding api, docs and web reads "api, docs, web".
QVariant LibraryContentModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size()) return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const LibraryContentLine& line = m_lines.at(index.row());
    if (line.kind == LibraryContentLine::Kind::sectionHeader) return m_content.sections.at(line.section).title;
    QStringList names;
    for (const RepositoryItem& repository : line.repositories) names.append(repository.name);
    return names.join(QStringLiteral(", "));
}

void LibraryContentModel::setContent(Content content, const QSet<QString>& collapsedSectionIDs, int gridColumns) {
    // The reset opens before the content is replaced, because from the next statement until
    // rebuildLines the old lines view repositories that may be gone.
    beginResetModel();
    m_content = std::move(content);
    m_collapsedSectionIDs = collapsedSectionIDs;
    // appendCards steps forward by this number, so a zero would keep its loop from ever ending.
    m_gridColumns = std::max(1, gridColumns);
    m_foldersByID.clear();
    // If two folders share an id, the later one replaces the earlier.
    for (const LogicalFolder& folder : m_content.folders) m_foldersByID.insert(folder.id, folder);
    rebuildLines();
    endResetModel();
}

void LibraryContentModel::setGridColumns(int columns) {
    // Clamped before the comparison, so a request for 0 columns while 1 is in use counts as no
    // change and resets nothing.
    columns = std::max(1, columns);
    if (columns == m_gridColumns) return;
    beginResetModel();
    m_gridColumns = columns;
    rebuildLines();
    endResetModel();
}

void LibraryContentModel::setCollapsedSectionIDs(const QSet<QString>& ids) {
    // The ids found in just one of the two sets. Going from {a, b} to {b, c} gives {a, c}: a is
    // told to open, c to close, and b is left alone.
    const QSet<QString> changed = (ids - m_collapsedSectionIDs) + (m_collapsedSectionIDs - ids);
    m_collapsedSectionIDs = ids;
    // Comes before the rebuild, since showsBody asks the motion whether a newly collapsed section
    // is still moving and so keeps its lines.
    for (const QString& id : changed) m_sectionMotion->setOpen(id, !ids.contains(id));
    beginResetModel();
    rebuildLines();
    endResetModel();
}

bool LibraryContentModel::isCollapsed(int section) const {
    return m_collapsedSectionIDs.contains(m_content.sections.at(section).id);
}

bool LibraryContentModel::showsBody(int section) const {
    return !isCollapsed(section) || m_sectionMotion->isMoving(m_content.sections.at(section).id);
}

// Flat lines and section headers have no body to be cut, so they give no value and shownLineHeight
// returns their full height.
std::optional<double> LibraryContentModel::bodyFraction(int row) const {
    const LibraryContentLine& line = m_lines.at(row);
    if (line.section < 0 || line.kind == LibraryContentLine::Kind::sectionHeader) return std::nullopt;
    return m_sectionMotion->fraction(m_content.sections.at(line.section).id);
}

qreal LibraryContentModel::shownLineHeight(int row) const {
    const LibraryContentLine& line = m_lines.at(row);
    const qreal full = LibraryContentGeometry::lineHeight(line);
    const auto fraction = bodyFraction(row);
    if (!fraction) return full;
    // The line's offset in its body and the body's full height go along with its own height, as
    // measureBodies left them at the last rebuild.
    return SectionBodyMotion::visibleHeight(*fraction, line.bodyTop, full, m_bodyHeights.value(line.section));
}

// Gives nothing both for a repository without a folder id and for one whose id matches no folder
// in the current content.
std::optional<LogicalFolder> LibraryContentModel::folderOf(const RepositoryItem& repository) const {
    if (!repository.logicalFolderID) return std::nullopt;
    const auto found = m_foldersByID.constFind(*repository.logicalFolderID);
    if (found == m_foldersByID.cend()) return std::nullopt;
    return *found;
}

bool LibraryContentModel::isActive(const RepositoryItem& repository) const {
    return m_content.activeRepositoryID && *m_content.activeRepositoryID == repository.id;
}

// Cuts the list into lines of m_gridColumns cards, the last one taking what is left: 7
// repositories in 3 columns start lines at 0, 3 and 6, holding 3, 3 and 1. The list passed in must
// belong to m_content, because the lines point into it; a temporary copy would leave them
// dangling.
void LibraryContentModel::appendCards(const QList<RepositoryItem>& repositories, int section) {
    const std::span<const RepositoryItem> all(repositories.constData(), size_t(repositories.size()));
    for (size_t start = 0; start < all.size(); start += size_t(m_gridColumns))
        m_lines.append({.kind = LibraryContentLine::Kind::cardLine, .section = section,
                        .repositories = all.subspan(start, std::min(size_t(m_gridColumns), all.size() - start))});
}

void LibraryContentModel::rebuildLines() {
    m_lines.clear();
    switch (m_content.layout) {
    case Layout::rows:
        m_lines.reserve(m_content.repositories.size());
        // as_const keeps the loop from detaching the list, which would copy the repositories
        // whenever their data is shared.
        for (const RepositoryItem& repository : std::as_const(m_content.repositories))
            m_lines.append({.kind = LibraryContentLine::Kind::row, .repositories = {&repository, 1}});
        break;
    case Layout::cards: appendCards(m_content.repositories, -1); break;
    case Layout::sections:
        for (int section = 0; section < m_content.sections.size(); ++section) {
            m_lines.append({.kind = LibraryContentLine::Kind::sectionHeader, .section = section});
            // A closed section at rest leaves just its header in the list.
            if (!showsBody(section)) continue;
            const QList<RepositoryItem>& repositories = m_content.sections.at(section).repos;
            if (m_content.usesGrid) {
                appendCards(repositories, section);
            } else {
                for (const RepositoryItem& repository : repositories)
                    m_lines.append({.kind = LibraryContentLine::Kind::row, .section = section, .repositories = {&repository, 1}});
            }
        }
        break;
    }
    // Spacing goes first, so that measureBodies is given lines whose gaps and indents are already
    // set.
    applySpacing();
    measureBodies();
}

void LibraryContentModel::measureBodies() {
    m_bodyHeights = QList<qreal>(m_content.sections.size(), 0);
    for (LibraryContentLine& line : m_lines) {
        if (line.section < 0 || line.kind == LibraryContentLine::Kind::sectionHeader) continue;
        line.bodyTop = m_bodyHeights[line.section];
        m_bodyHeights[line.section] += LibraryContentGeometry::lineHeight(line);
    }
}

// Picks each gap from the line and the one before it. A section with two rows followed by another
// section gets 16 above the first header, 6 and 5 above the rows, and 14 above the next header.
void LibraryContentModel::applySpacing() {
    using Kind = LibraryContentLine::Kind;
    // True for the flat grid alone: cards inside sections keep the list's padding of 16, not 20.
    const bool grid = m_content.layout == Layout::cards;
    const qreal padding = grid ? LibraryContentSpacing::gridPadding : LibraryContentSpacing::listPadding;
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        LibraryContentLine& line = m_lines[index];
        line.sidePadding = padding;
        const bool inSection = line.section >= 0;
        line.indent = inSection && line.kind != Kind::sectionHeader ? LibraryContentSpacing::sectionBodyIndent : 0;
        // The order of these cases matters: the first line takes the padding even when it is a
        // header, and a header right after a closed section's header takes the gap between
        // sections, not the one below a header.
        if (index == 0) {
            line.gapAbove = padding;
        } else if (line.kind == Kind::sectionHeader) {
            line.gapAbove = LibraryContentSpacing::betweenSections;
        } else if (m_lines[index - 1].kind == Kind::sectionHeader) {
            line.gapAbove = LibraryContentSpacing::belowSectionHeader;
        } else if (line.kind == Kind::cardLine) {
            line.gapAbove = inSection ? LibraryContentSpacing::sectionCardSpacing : LibraryContentSpacing::gridSpacing;
        } else {
            line.gapAbove = inSection ? LibraryContentSpacing::sectionRowSpacing : LibraryContentSpacing::rowSpacing;
        }
        // A list of one line gets the padding both above and below.
        line.gapBelow = index == m_lines.size() - 1 ? padding : 0;
    }
}
