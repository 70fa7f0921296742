#include "Core/GitEngine/GitParsers+Status.h"

#include "Core/Models/CheckedOutBranch.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Hands out the NUL-terminated records of a "-z" output one at a time; a last record without its NUL
// still counts. Some records own the record after them (a rename's second path), so the readers pull
// records rather than loop over a split list.
class NulRecords {
public:
    explicit NulRecords(QStringView text) : m_rest(text) {}

    std::optional<QStringView> next() {
        if (m_rest.isEmpty()) return std::nullopt;
        const qsizetype end = m_rest.indexOf(QChar(u'\0'));
        if (end < 0) {
            const QStringView record = m_rest;
            m_rest = {};
            return record;
        }
        const QStringView record = m_rest.first(end);
        m_rest = m_rest.sliced(end + 1);
        return record;
    }

private:
    QStringView m_rest;
};

// git's one-letter change codes; copies are shown as renames, type changes and the rest as modified.
FileStatus statusFromLetter(QChar letter) {
    switch (letter.unicode()) {
    case u'A': return FileStatus::added;
    case u'D': return FileStatus::deleted;
    case u'R':
    case u'C': return FileStatus::renamed;
    case u'U': return FileStatus::conflicted;
    case u'?': return FileStatus::untracked;
    default: return FileStatus::modified;
    }
}

bool isBinaryImagePath(const FileChange& change) {
    static const QSet<QString> imageExtensions{"png", "jpg", "jpeg", "gif", "webp", "heic", "icns", "tiff", "bmp"};
    return imageExtensions.contains(change.fileExtension());
}

// An empty `oldPath` is none.
FileChange makeChange(QStringView path, QStringView oldPath, FileStatus status, bool isStaged) {
    FileChange change;
    change.path = path.toString();
    if (!oldPath.isEmpty()) change.oldPath = oldPath.toString();
    change.status = status;
    change.isStaged = isStaged;
    change.isBinaryImage = isBinaryImagePath(change);
    return change;
}

// Splits a status record at single blanks into exactly N fields, the last one being the rest of the
// record (a path may hold blanks). Fewer fields: nothing.
template <std::size_t N>
std::optional<std::array<QStringView, N>> blankFields(QStringView record) {
    std::array<QStringView, N> fields;
    for (std::size_t index = 0; index + 1 < N; ++index) {
        const qsizetype blank = record.indexOf(u' ');
        if (blank < 0) return std::nullopt;
        fields[index] = record.first(blank);
        record = record.sliced(blank + 1);
    }
    fields[N - 1] = record;
    return fields;
}

// The count of a "# branch.ab" piece: its integer without the sign characters, as an absolute value;
// 0 when it is no integer.
int aheadBehindCount(QStringView piece, QChar sign) {
    bool ok = false;
    const qint64 value = piece.toString().remove(sign).toLongLong(&ok);
    if (!ok) return 0;
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    return int(std::min<quint64>(magnitude, std::numeric_limits<int>::max()));
}

void readAheadBehind(QStringView rest, ParsedStatusSnapshot& snapshot) {
    QStringView pieces[2];
    int found = 0;
    for (const QStringView piece : rest.tokenize(u' ', Qt::SkipEmptyParts)) {
        pieces[found++] = piece;
        if (found == 2) break;
    }
    if (found < 2) return;
    snapshot.ahead = aheadBehindCount(pieces[0], u'+');
    snapshot.behind = aheadBehindCount(pieces[1], u'-');
}

// X is the index side, Y the working-tree side; a missing letter reads as "." (unchanged).
QChar xyLetter(QStringView xy, qsizetype index) { return index < xy.size() ? xy[index] : QChar(u'.'); }

int countValue(QStringView text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

namespace GitParsers {

ParsedStatusSnapshot parseStatusPorcelainV2(QStringView output) {
    ParsedStatusSnapshot snapshot;
    NulRecords records(output);
    while (const auto next = records.next()) {
        const QStringView record = *next;
        if (record.startsWith(u"# branch.head ")) {
            const QStringView head = record.sliced(14);
            snapshot.currentBranch = head == u"(detached)" ? detachedHeadText : head.toString();
        } else if (record.startsWith(u"# branch.upstream ")) {
            snapshot.upstream = record.sliced(18).toString();
        } else if (record.startsWith(u"# branch.ab ")) {
            readAheadBehind(record.sliced(12), snapshot);
        } else if (record.startsWith(u"1 ")) {
            const auto fields = blankFields<9>(record);
            if (!fields) continue;
            const QStringView xy = (*fields)[1];
            const QStringView path = (*fields)[8];
            if (xyLetter(xy, 0) != u'.')
                snapshot.files.append(makeChange(path, {}, statusFromLetter(xyLetter(xy, 0)), true));
            if (xyLetter(xy, 1) != u'.')
                snapshot.files.append(makeChange(path, {}, statusFromLetter(xyLetter(xy, 1)), false));
        } else if (record.startsWith(u"2 ")) {
            // The original path is always the next record, so it is taken even when this one is
            // malformed: read on its own, a path could pass for a record of another kind.
            const auto originalPath = records.next();
            const auto fields = blankFields<10>(record);
            if (!fields) continue;
            const QStringView xy = (*fields)[1];
            const QStringView path = (*fields)[9];
            const QStringView oldPath = originalPath.value_or(QStringView());
            if (xyLetter(xy, 0) != u'.')
                snapshot.files.append(makeChange(path, oldPath, FileStatus::renamed, true));
            if (xyLetter(xy, 1) != u'.')
                snapshot.files.append(makeChange(path, oldPath, statusFromLetter(xyLetter(xy, 1)), false));
        } else if (record.startsWith(u"u ")) {
            const auto fields = blankFields<11>(record);
            if (!fields) continue;
            FileChange change = makeChange((*fields)[10], {}, FileStatus::conflicted, false);
            change.isBinaryImage = false;  // a conflict is resolved as text, whatever the file is
            snapshot.files.append(std::move(change));
        } else if (record.startsWith(u"? ")) {
            snapshot.files.append(makeChange(record.sliced(2), {}, FileStatus::untracked, false));
        }
    }
    return snapshot;
}

QHash<QString, NumstatCounts> parseNumstat(QStringView output) {
    QHash<QString, NumstatCounts> counts;
    NulRecords records(output);
    while (const auto next = records.next()) {
        const QStringView record = *next;
        const qsizetype firstTab = record.indexOf(u'\t');
        const qsizetype secondTab = firstTab < 0 ? -1 : record.indexOf(u'\t', firstTab + 1);
        if (secondTab < 0) continue;
        QStringView path = record.sliced(secondTab + 1);
        if (path.isEmpty()) {
            // A rename or copy: the record ends after the counts, and the old and the new path follow
            // as records of their own.
            records.next();
            const auto newPath = records.next();
            if (!newPath) break;
            path = *newPath;
        }
        const QStringView added = record.first(firstTab);
        const QStringView deleted = record.sliced(firstTab + 1, secondTab - firstTab - 1);
        if (added.isEmpty() || deleted.isEmpty() || path.isEmpty()) continue;
        counts.insert(path.toString(), NumstatCounts{countValue(added), countValue(deleted)});
    }
    return counts;
}

void takeLineCounts(QList<FileChange>& files, const QHash<QString, NumstatCounts>& counts) {
    for (FileChange& file : files) {
        const NumstatCounts found = counts.value(file.path);
        file.additions = found.additions;
        file.deletions = found.deletions;
    }
}

QList<FileChange> parseCommitChangedFiles(QStringView nameStatus, QStringView numstat) {
    QList<FileChange> files;
    NulRecords records(nameStatus);
    while (const auto next = records.next()) {
        const QStringView code = *next;
        // A status is one capital letter, for renames and copies followed by a similarity score.
        const bool isStatusCode =
            !code.isEmpty() && code[0] >= u'A' && code[0] <= u'Z' &&
            std::all_of(code.begin() + 1, code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!isStatusCode) continue;
        QStringView oldPath;
        if (code[0] == u'R' || code[0] == u'C') {
            const auto source = records.next();
            if (!source) break;
            oldPath = *source;
        }
        const auto path = records.next();
        if (!path) break;
        files.append(makeChange(*path, oldPath, statusFromLetter(code[0]), true));
    }
    takeLineCounts(files, parseNumstat(numstat));
    return files;
}

}  // namespace GitParsers
