#include "UI/WorkingCopy/WorkingCopyListModel.h"

#include "UI/DesignSystem/SectionBodyMotion.h"
#include "UI/WorkingCopy/WorkingCopyListTexts.h"
#include "UI/WorkingCopy/WorkingCopyRowDelegate.h"

#include <algorithm>

namespace {

QString sectionKey(bool isStagedSection) { return isStagedSection ? QStringLiteral("staged") : QStringLiteral("unstaged"); }

}  // namespace

WorkingCopyListModel::WorkingCopyListModel(QObject* parent)
    : QAbstractListModel(parent), m_sectionMotion(new SectionBodyMotion(Springs::section, this)) {
    // Only heights change while a section moves: the list lays its rows out again.
    connect(m_sectionMotion, &SectionBodyMotion::moved, this, [this] {
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
    });
    // A section at rest: a closed body's rows go.
    connect(m_sectionMotion, &SectionBodyMotion::settled, this, [this] { rebuild(); });
}

void WorkingCopyListModel::setContent(const QList<FileChange>& files, QStringView query, WorkingCopyListMode mode,
                                      bool isStagedExpanded, bool isUnstagedExpanded) {
    const bool stagedChanged = m_hasContent && isStagedExpanded != m_isStagedExpanded;
    const bool unstagedChanged = m_hasContent && isUnstagedExpanded != m_isUnstagedExpanded;
    // Nothing the rows are built from has changed (a file's diff was stored, another part of the store
    // moved): the rows stand, and tens of thousands of them are not built again to find that out. After a
    // refresh the files' ids differ at once, and a list the store still shares is equal at once.
    const bool isMoving = m_sectionMotion->isMoving(sectionKey(true)) || m_sectionMotion->isMoving(sectionKey(false));
    const bool sameFiles = files == m_files;
    if (sameFiles && m_hasContent && !stagedChanged && !unstagedChanged && !isMoving && query == m_query &&
        mode == m_mode)
        return;
    m_hasContent = true;
    m_query = query.toString();
    m_mode = mode;
    m_isStagedExpanded = isStagedExpanded;
    m_isUnstagedExpanded = isUnstagedExpanded;
    if (stagedChanged) m_sectionMotion->setOpen(sectionKey(true), isStagedExpanded);
    if (unstagedChanged) m_sectionMotion->setOpen(sectionKey(false), isUnstagedExpanded);
    rebuild(sameFiles ? nullptr : &files);
}

void WorkingCopyListModel::rebuild(const QList<FileChange>* newFiles) {
    const QList<FileChange>& files = newFiles ? *newFiles : m_files;
    // A moving section keeps its body's rows; its header shows where it is going.
    const bool stagedMoving = m_sectionMotion->isMoving(sectionKey(true));
    const bool unstagedMoving = m_sectionMotion->isMoving(sectionKey(false));
    WorkingCopyListRows layout = WorkingCopyListLayout::build(files, m_query, m_mode, m_isStagedExpanded || stagedMoving,
                                                              m_isUnstagedExpanded || unstagedMoving);
    for (WorkingCopyListRow& row : layout.rows)
        if (row.kind == WorkingCopyListRow::Kind::sectionHeader)
            row.isExpanded = row.isStagedSection ? m_isStagedExpanded : m_isUnstagedExpanded;
    if (layout == m_layout && (!newFiles || showsAtSameHeights(*newFiles))) {
        if (!newFiles) return;
        // The same rows at the same heights over records read again (a refresh, a file's diff): they are
        // painted again where they are, and the list does not lay out tens of thousands of rows anew.
        m_files = *newFiles;
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    beginResetModel();
    if (newFiles) m_files = *newFiles;
    m_layout = std::move(layout);
    measureBodies();
    endResetModel();
}

bool WorkingCopyListModel::showsAtSameHeights(const QList<FileChange>& files) const {
    return std::all_of(m_layout.rows.cbegin(), m_layout.rows.cend(), [&](const WorkingCopyListRow& row) {
        return WorkingCopyRowDelegate::fullRowHeight(row, files) == WorkingCopyRowDelegate::fullRowHeight(row, m_files);
    });
}

bool WorkingCopyListModel::isInBody(const WorkingCopyListRow& row) const {
    return row.kind != WorkingCopyListRow::Kind::sectionHeader && row.kind != WorkingCopyListRow::Kind::sectionDivider;
}

void WorkingCopyListModel::measureBodies() {
    m_bodyTops.clear();
    m_bodyHeights[0] = m_bodyHeights[1] = 0;
    if (!m_sectionMotion->isMoving(sectionKey(true)) && !m_sectionMotion->isMoving(sectionKey(false))) return;
    m_bodyTops.reserve(m_layout.rows.size());
    for (const WorkingCopyListRow& row : m_layout.rows) {
        int& bodyHeight = m_bodyHeights[row.isStagedSection ? 0 : 1];
        m_bodyTops.append(bodyHeight);
        if (isInBody(row)) bodyHeight += WorkingCopyRowDelegate::fullRowHeight(row, m_files);
    }
}

std::optional<double> WorkingCopyListModel::bodyFraction(int index) const {
    const WorkingCopyListRow& row = m_layout.rows[index];
    if (!isInBody(row) || index >= m_bodyTops.size()) return std::nullopt;
    return m_sectionMotion->fraction(sectionKey(row.isStagedSection));
}

qreal WorkingCopyListModel::shownRowHeight(int index) const {
    const WorkingCopyListRow& row = m_layout.rows[index];
    const int full = WorkingCopyRowDelegate::fullRowHeight(row, m_files);
    const auto fraction = bodyFraction(index);
    if (!fraction) return full;
    return SectionBodyMotion::visibleHeight(*fraction, m_bodyTops[index], full,
                                            m_bodyHeights[row.isStagedSection ? 0 : 1]);
}

const FileChange* WorkingCopyListModel::file(int index) const {
    if (index < 0 || index >= m_layout.rows.size()) return nullptr;
    const WorkingCopyListRow& row = m_layout.rows[index];
    return row.kind == WorkingCopyListRow::Kind::file ? &m_files[row.fileIndex] : nullptr;
}

int WorkingCopyListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_layout.rows.size());
}

QVariant WorkingCopyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_layout.rows.size()) return {};
    if (role != Qt::AccessibleTextRole && role != Qt::DisplayRole) return {};
    const WorkingCopyListRow& row = m_layout.rows[index.row()];
    using Kind = WorkingCopyListRow::Kind;
    switch (row.kind) {
    case Kind::file:
        return m_files[row.fileIndex].path;
    case Kind::folderHeader:
        return row.folder;
    case Kind::sectionHeader:
        return WorkingCopyListTexts::sectionTitle(row.isStagedSection);
    case Kind::emptySectionText:
        return WorkingCopyListTexts::emptySectionText(row.isStagedSection);
    case Kind::sectionDivider:
        return {};
    }
    return {};
}
