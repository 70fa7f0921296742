/*
 * Keeps a log, its lines and the filtered subset, rebuilding that subset inside a model reset
 * whenever the log or the filter changes.
 */
#include "UI/CIInspector/CILogModel.h"

#include "UI/CIInspector/CILogLines.h"

void CILogModel::setLog(const QString& log) {
    beginResetModel();
    m_log = log;
    // Split from the member, which keeps the text alive for the views. refilter must follow, since
    // m_shown still refers to the previous log.
    m_lines = CILogLines::split(m_log);
    refilter();
    endResetModel();
}

void CILogModel::setFilter(const QString& filter) {
    beginResetModel();
    m_filter = filter;
    refilter();
    endResetModel();
}

void CILogModel::refilter() {
    m_shown = CILogLines::filter(m_lines, m_filter);
    m_longest = 0;
    for (const QStringView line : m_shown) m_longest = std::max(m_longest, line.size());
}

QVariant CILogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_shown.size()) return {};
    if (role == Qt::DisplayRole) return m_shown.at(index.row()).toString();
    return {};
}
