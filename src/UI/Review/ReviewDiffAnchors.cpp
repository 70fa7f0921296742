/*
 * Maps diff lines and comments to a shared anchor, a side plus a line number, so that a comment
 * can be found under its row. side and anchorLine give a row's half of the match, and ThreadIndex
 * groups the comments by the same pair. The remaining functions resolve the selected file and
 * count comments; nothing here keeps state outside ThreadIndex.
 */
#include "UI/Review/ReviewDiffAnchors.h"

#include <algorithm>

namespace ReviewDiffAnchors {

namespace {

// Side and line in one number, so finding a row's thread builds no text.
qint64 threadKey(const QString& side, int line) { return qint64(line) * 2 + (side == leftSide ? 1 : 0); }

}  // namespace

const QString& side(const DiffLine& line) { return line.kind == DiffLine::Kind::deletion ? leftSide : rightSide; }

std::optional<int> anchorLine(const DiffLine& line) {
    return line.kind == DiffLine::Kind::deletion ? line.oldLineNumber : line.newLineNumber;
}

QString lineKey(const QString& filename, const DiffLine& line) {
    return filename + u'|' + side(line) + u'|' + QString::number(anchorLine(line).value_or(-1)) + u'|' +
           line.id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<PRChangedFile> selectedFile(const QList<PRChangedFile>& files,
                                          const std::optional<QString>& selectedPath) {
    if (files.isEmpty()) return std::nullopt;
    if (selectedPath) {
        // Names must match exactly, including case.
        const auto found = std::find_if(files.cbegin(), files.cend(),
                                        [&](const PRChangedFile& file) { return file.filename == *selectedPath; });
        if (found != files.cend()) return *found;
    }
    return files.first();
}

std::optional<QString> selectionAfterFilesChange(const QStringList& filenames,
                                                 const std::optional<QString>& selectedPath) {
    if (selectedPath && filenames.contains(*selectedPath)) return selectedPath;
    if (filenames.isEmpty()) return std::nullopt;
    return filenames.first();
}

ThreadIndex::ThreadIndex(const QList<PRReviewComment>& comments, const QString& path) {
    for (const PRReviewComment& comment : comments) {
        // A comment without a line has no row to stand under and is left out here, though
        // commentCount includes it.
        if (comment.path == path && comment.line) m_threads[threadKey(comment.side, *comment.line)].append(comment);
    }
}

QList<PRReviewComment> ThreadIndex::thread(const QString& side, std::optional<int> line) const {
    if (!line || m_threads.isEmpty()) return {};
    // value returns an empty list for an unknown key and adds no entry.
    return m_threads.value(threadKey(side, *line));
}

int commentCount(const QList<PRReviewComment>& comments, const QString& path) {
    return static_cast<int>(std::count_if(comments.cbegin(), comments.cend(),
                                          [&](const PRReviewComment& comment) { return comment.path == path; }));
}

}  // namespace ReviewDiffAnchors
