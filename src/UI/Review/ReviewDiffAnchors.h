#pragma once

#include "Core/Models/ReviewStackModels.h"
#include "Core/Models/WorkingCopyModels.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where a review comment belongs on a diff, and which file the review pane shows. Pure functions: the pane
// and its tests share them.
namespace ReviewDiffAnchors {

inline const QString leftSide = QStringLiteral("LEFT");    // the old version
inline const QString rightSide = QStringLiteral("RIGHT");  // the new version

// A deletion is commented on the old side, additions and context on the new side.
const QString& side(const DiffLine& line);
// The line number on the line's side; absent where the parser gave none.
std::optional<int> anchorLine(const DiffLine& line);
// "path|SIDE|line|UUID": unique per row, since it carries the parsed line's identity (-1 without a line).
QString lineKey(const QString& filename, const DiffLine& line);

// The file shown: the one named `selectedPath`, else the first; none for an empty list.
std::optional<PRChangedFile> selectedFile(const QList<PRChangedFile>& files,
                                          const std::optional<QString>& selectedPath);
// The selection after the list of file names changed: kept while still listed, else the first name.
std::optional<QString> selectionAfterFilesChange(const QStringList& filenames,
                                                 const std::optional<QString>& selectedPath);

// The threads of one file: its comments that have a line, grouped by side and line in input order. Built
// once per list of comments, so a row finds its thread without scanning the comments.
class ThreadIndex {
public:
    ThreadIndex() = default;
    ThreadIndex(const QList<PRReviewComment>& comments, const QString& path);

    // The thread under a row; empty for a row without an anchor line or without comments.
    QList<PRReviewComment> thread(const QString& side, std::optional<int> line) const;
    bool isEmpty() const { return m_threads.isEmpty(); }

private:
    QHash<qint64, QList<PRReviewComment>> m_threads;  // keyed by side and line
};

// How many comments name `path`, with a line or without.
int commentCount(const QList<PRReviewComment>& comments, const QString& path);

}  // namespace ReviewDiffAnchors
