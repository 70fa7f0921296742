/*
 * Turns a list of files into the rows of the working-copy list, keeping nothing between calls.
 * build filters the files once, splits the matches into staged and unstaged indexes, and has
 * appendSection add each section's header and, when it is open, its body: a text when empty, else
 * plain file rows or rows grouped by folder. A file row holds an index into `files` and no copy,
 * so the rows have meaning only beside that same list.
 */
#include "UI/WorkingCopy/WorkingCopyListRows.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace WorkingCopyListLayout {

namespace {

using Row = WorkingCopyListRow;

// A UTF-16 unit moved so that comparing units gives code-point order: surrogates (which encode the
// characters above U+FFFF) sort after every other unit.
char16_t codePointOrderKey(char16_t unit) {
    // The higher range must be tested first, as its units also pass the second test. U+FFFD
    // becomes 0xF7FD, while U+1F600 begins with 0xD83D, which becomes 0xF83D and so sorts after
    // it.
    if (unit >= 0xE000) return char16_t(unit - 0x800);
    if (unit >= 0xD800) return char16_t(unit + 0x2000);
    return unit;
}

// The parent folder of a repository-relative path: everything before its last "/".
QStringView parentFolder(const QString& path) {
    // "src/ui/a.cpp" gives "src/ui", and "a.cpp" gives an empty view. The view points into `path`,
    // which must outlive it.
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringView() : QStringView(path).first(slash);
}

void appendFlat(QList<Row>& rows, const QList<qsizetype>& section, bool isStaged) {
    for (const qsizetype index : section)
        rows.append(Row{.kind = Row::Kind::file, .isStagedSection = isStaged, .fileIndex = index});
}

void appendTree(QList<Row>& rows, const QList<FileChange>& files, const QList<qsizetype>& section, bool isStaged) {
    // Groups keep the section's order inside; only the groups themselves are sorted.
    QHash<QStringView, qsizetype> groupOfFolder;
    // folders[i] names the folder of groups[i]. These views and the hash keys point into the paths
    // in `files`, so no folder is copied for each file.
    QList<QStringView> folders;
    QList<QList<qsizetype>> groups;
    for (const qsizetype index : section) {
        const QStringView folder = parentFolder(files[index].path);
        auto found = groupOfFolder.constFind(folder);
        if (found == groupOfFolder.cend()) {
            // groups.size() is read before the append below, so it is the position the new group
            // is about to take.
            found = groupOfFolder.insert(folder, groups.size());
            folders.append(folder);
            groups.append(QList<qsizetype>());
        }
        groups[*found].append(index);
    }
    // Positions are sorted in place of the two lists, which would otherwise fall out of step.
    // Folders "src", "" and "docs" give the order 1, 2, 0: the root's files first, then docs, then
    // src.
    QList<qsizetype> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return precedesInCodePointOrder(folders[a], folders[b]); });
    for (const qsizetype group : order) {
        // Files at the root get no header and no indent. Other groups show their whole folder
        // path, so "src" and "src/ui" are two groups at the same level.
        const bool isRoot = folders[group].isEmpty();
        if (!isRoot)
            rows.append(Row{.kind = Row::Kind::folderHeader, .isStagedSection = isStaged,
                            .folder = folders[group].toString()});
        for (const qsizetype index : groups[group])
            rows.append(Row{.kind = Row::Kind::file, .isStagedSection = isStaged, .fileIndex = index,
                            .isIndented = !isRoot});
    }
}

void appendSection(QList<Row>& rows, const QList<FileChange>& files, const QList<qsizetype>& section, bool isStaged,
                   bool isExpanded, WorkingCopyListMode mode) {
    rows.append(Row{.kind = Row::Kind::sectionHeader, .isStagedSection = isStaged, .isExpanded = isExpanded});
    if (!isExpanded) return;
    // `section` is already filtered, so the text for an empty section also shows when the filter
    // has removed all of its files.
    if (section.isEmpty())
        rows.append(Row{.kind = Row::Kind::emptySectionText, .isStagedSection = isStaged});
    else if (mode == WorkingCopyListMode::tree)
        appendTree(rows, files, section, isStaged);
    else
        appendFlat(rows, section, isStaged);
}

}  // namespace

QString normalizedQuery(QStringView query) { return query.trimmed().toString().toLower(); }

// The query must have been through normalizedQuery: the non-ASCII branch lowers only the path, so
// a capital left in the query would find nothing there.
bool matchesFilter(const QString& path, const QString& normalizedQuery) {
    if (normalizedQuery.isEmpty()) return true;
    // For a plain ASCII path a case-insensitive search is the same as searching its lower-cased copy, and
    // makes no copy: the list may hold tens of thousands of paths and is filtered on every keystroke.
    const bool isASCII = std::all_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 0x80; });
    return isASCII ? path.contains(normalizedQuery, Qt::CaseInsensitive) : path.toLower().contains(normalizedQuery);
}

// A folder sorts before those inside it, as "src" is a prefix of "src/ui". Case counts: "Z" comes
// before "a".
bool precedesInCodePointOrder(QStringView left, QStringView right) {
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](QChar a, QChar b) {
                                            return codePointOrderKey(a.unicode()) < codePointOrderKey(b.unicode());
                                        });
}

WorkingCopyListRows build(const QList<FileChange>& files, QStringView query, WorkingCopyListMode mode,
                          bool isStagedExpanded, bool isUnstagedExpanded) {
    const QString needle = normalizedQuery(query);
    QList<qsizetype> staged, unstaged;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const FileChange& file = files[index];
        if (!matchesFilter(file.path, needle)) continue;
        (file.isStaged ? staged : unstaged).append(index);
    }
    // The counts are of files that pass the filter, and they are set for a closed section too.
    WorkingCopyListRows result{.stagedCount = staged.size(), .unstagedCount = unstaged.size()};
    // Folder headers in tree mode can exceed this reserve; the list then simply grows.
    result.rows.reserve(staged.size() + unstaged.size() + 8);
    appendSection(result.rows, files, staged, /*isStaged*/ true, isStagedExpanded, mode);
    // The divider is added whether the sections are open, closed or empty.
    result.rows.append(Row{.kind = Row::Kind::sectionDivider});
    appendSection(result.rows, files, unstaged, /*isStaged*/ false, isUnstagedExpanded, mode);
    return result;
}

}  // namespace WorkingCopyListLayout
