#pragma once

#include "UI/WorkingCopy/WorkingCopyListRows.h"

#include <QAbstractListModel>

#include <optional>

class SectionBodyMotion;

// The rows of the working-copy list over one copy of the active repository's files, taken when they
// change. rowCount and data only index into the rows built then; nothing is filtered or grouped again
// while painting. A section opens and closes along a spring: its body's rows are cut as they come and go.
class WorkingCopyListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit WorkingCopyListModel(QObject* parent = nullptr);

    // Rebuilds the rows; a build that gives the same rows over the same files keeps the model as it is, and
    // over files read again only repaints them.
    // A section whose expansion changed opens or closes along the spring.
    void setContent(const QList<FileChange>& files, QStringView query, WorkingCopyListMode mode,
                    bool isStagedExpanded, bool isUnstagedExpanded);

    const QList<FileChange>& files() const { return m_files; }
    const WorkingCopyListRows& layout() const { return m_layout; }
    const WorkingCopyListRow& row(int index) const { return m_layout.rows[index]; }
    // The file of a file row; nullptr for any other row.
    const FileChange* file(int index) const;
    // The height a row shows: all of it, or the part of an opening or closing body that shows.
    qreal shownRowHeight(int index) const;
    // How much of the row's section body shows while the section opens or closes; none otherwise.
    std::optional<double> bodyFraction(int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The accessible text of each row: a file's path, a header's title or folder.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // Builds the rows again, over `newFiles` when given, else over the files it holds.
    void rebuild(const QList<FileChange>* newFiles = nullptr);
    // Each row of the layout is as high over `files` as over the files it holds.
    bool showsAtSameHeights(const QList<FileChange>& files) const;
    void measureBodies();
    bool isInBody(const WorkingCopyListRow& row) const;

    QList<FileChange> m_files;
    QString m_query;
    WorkingCopyListMode m_mode = WorkingCopyListMode::flat;
    bool m_hasContent = false;
    bool m_isStagedExpanded = true;
    bool m_isUnstagedExpanded = true;
    WorkingCopyListRows m_layout;
    // While a section moves: each row's distance below the top of its section's body, and each body's height
    // (staged, unstaged).
    QList<int> m_bodyTops;
    int m_bodyHeights[2] = {0, 0};
    SectionBodyMotion* m_sectionMotion;
};
