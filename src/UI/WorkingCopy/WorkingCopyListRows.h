#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QList>
#include <QString>
#include <QStringView>

// The rows of the working-copy list, both sections in one column: each section's header, then its files
// (flat, or in one level of folder groups), or the text of an empty section; a divider between the two.
// Built in one pass over the files whenever they, the filter, the layout or a section's expansion change,
// so painting and hit-testing only index into it.
struct WorkingCopyListRow {
    enum class Kind { sectionHeader, emptySectionText, sectionDivider, folderHeader, file };

    Kind kind = Kind::file;
    bool isStagedSection = false;
    qsizetype fileIndex = -1;  // a file row: its index in the list the rows were built from
    QString folder{};          // a folder header: the full parent path its files share
    bool isIndented = false;   // a file row under a folder header
    bool isExpanded = false;   // a section header: its section shows its rows

    bool operator==(const WorkingCopyListRow&) const = default;
};

struct WorkingCopyListRows {
    QList<WorkingCopyListRow> rows{};
    qsizetype stagedCount = 0;    // the staged files the filter keeps
    qsizetype unstagedCount = 0;  // the unstaged files the filter keeps

    bool operator==(const WorkingCopyListRows&) const = default;
};

namespace WorkingCopyListLayout {

// Whether `path` passes the filter text: no filter when it is blank after trimming, else a substring of
// the lower-cased path. Only the new path of a rename is searched.
bool matchesFilter(const QString& path, const QString& normalizedQuery);
// The filter text as matchesFilter takes it: trimmed and lower-cased.
QString normalizedQuery(QStringView query);

// Staged records go to the first section and the others to the second, each in list order. The tree
// layout groups a section's files by their full parent path, groups in code-point order with the root
// group first and without a header; a collapsed section keeps only its header.
WorkingCopyListRows build(const QList<FileChange>& files, QStringView query, WorkingCopyListMode mode,
                          bool isStagedExpanded, bool isUnstagedExpanded);

// Code-point order of two texts (UTF-16 order differs for characters beyond the Basic Multilingual Plane).
bool precedesInCodePointOrder(QStringView left, QStringView right);

}  // namespace WorkingCopyListLayout
