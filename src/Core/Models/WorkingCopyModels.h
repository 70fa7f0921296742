#pragma once

// One changed path and its text diff, with the small enumerations that lay them out.
//
// Records are plain values. Equality and qHash cover every stored field, the identity included: every
// `id` is a fresh random UUID made when the record is built (a parsed line takes its hunk's, see
// DiffHunk::lineID), so the same path parsed twice gives two unequal records. Code that must find a line
// again after a reload matches on its content instead.
//
// Every field of a record has a default member initializer, so a record can be built with designated
// initializers that name only the fields that differ from their defaults (and -Wextra stays quiet).

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <array>
#include <optional>

// What happened to a path. Persisted by its raw value (the case name).
enum class FileStatus { modified, added, deleted, renamed, untracked, conflicted };

constexpr std::array<FileStatus, 6> allFileStatusCases() {
    return {FileStatus::modified, FileStatus::added,     FileStatus::deleted,
            FileStatus::renamed,  FileStatus::untracked, FileStatus::conflicted};
}
QString rawValue(FileStatus status);
std::optional<FileStatus> fileStatusFromRawValue(QStringView text);
QString badgeLetter(FileStatus status);  // "M", "A", "D", "R", "?", "!"
QString displayName(FileStatus status);  // "Modified", ...
QString symbolName(FileStatus status);   // the symbol (icon) name, kept as data
size_t qHash(FileStatus status, size_t seed = 0);

// One line of a hunk.
struct DiffLine {
    enum class Kind { context, addition, deletion };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::context;
    std::optional<int> oldLineNumber{};  // from 1 in the old text; absent for an addition
    std::optional<int> newLineNumber{};  // from 1 in the new text; absent for a deletion
    QString content{};                   // without the leading "+", "-" or blank and without the line break
    bool isStaged = false;
    // The line ended in CR LF. The carriage return is part of the line break, not of `content`, but a
    // patch must write it back or it would not match the file (or would change its line ends).
    bool endsWithCarriageReturn = false;
    // Where the line's bytes, as git wrote them, stand in its hunk's `lineBytes` (see DiffHunk::bytesOf).
    qsizetype byteOffset = 0;
    qsizetype byteLength = 0;

    bool operator==(const DiffLine&) const = default;
};
size_t qHash(DiffLine::Kind kind, size_t seed = 0);
size_t qHash(const DiffLine& line, size_t seed = 0);

// One hunk of a unified diff.
struct DiffHunk {
    QUuid id = QUuid::createUuid();
    QString header{};         // the range part of the header line, "@@ -a,b +c,d @@"
    QString contextSymbol{};  // what git prints after the range (enclosing function), trimmed; may be empty
    QList<DiffLine> lines{};
    bool isStaged = false;
    // The hunk reaches the end of the old (new) text and that text has no final line break: git's
    // "\ No newline at end of file" followed the side's last line. A patch must say so again, or staging
    // the line would fail or add a line break the file never had.
    bool oldHasNoNewlineAtEnd = false;
    bool newHasNoNewlineAtEnd = false;
    // The text of every line as git wrote it, one after the other, without prefixes and line breaks. A
    // file need not be UTF-8: `content` is only what is shown, and a patch is built from these bytes so
    // that it matches the file git holds.
    QByteArray lineBytes{};

    // The bytes of one of this hunk's lines, without its prefix and line break.
    QByteArrayView bytesOf(const DiffLine& line) const {
        return QByteArrayView(lineBytes).sliced(line.byteOffset, line.byteLength);
    }
    // An id for the line at `index`: the hunk's own with the index mixed in. A diff of many lines then
    // draws no random number per line, and each id still differs from every other line's of every hunk.
    QUuid lineID(qsizetype index) const;

    bool operator==(const DiffHunk&) const = default;
};
size_t qHash(const DiffHunk& hunk, size_t seed = 0);

// The hunks read of one diff, in text order. Git's diff of a file can be far longer than what is read
// of it: `isCut` then says that it goes on past these hunks.
struct DiffHunkList : QList<DiffHunk> {
    bool isCut = false;
};

// One changed path of the working copy, a commit, a stash or a comparison. A path with staged and
// unstaged changes is two records.
struct FileChange {
    QUuid id = QUuid::createUuid();
    QString path{};                    // relative to the repository root, after the change
    std::optional<QString> oldPath{};  // the path before a rename or copy
    FileStatus status = FileStatus::modified;
    bool isStaged = false;
    int additions = 0;
    int deletions = 0;
    bool isBinaryImage = false;
    QList<DiffHunk> hunks{};
    // Git's diff of the path was too large to read whole: `hunks` are its first ones, and only they
    // can be staged or discarded line by line.
    bool isDiffCut = false;

    QString fileName() const;       // last component of `path`
    QString fileExtension() const;  // lower-cased text after the last period of `fileName`; may be empty
    QString directoryPath() const;  // `path` without its last component; empty for a top-level path
    bool isSVG() const;
    bool supportsVisualImageDiff() const;  // a binary image or an SVG file

    bool operator==(const FileChange&) const = default;
};
size_t qHash(const FileChange& change, size_t seed = 0);

// How the text diff viewer lays out one file's diff. The raw value is the identity and the shown text.
enum class DiffLayoutMode { unified, sideBySide };

constexpr std::array<DiffLayoutMode, 2> allDiffLayoutModeCases() {
    return {DiffLayoutMode::unified, DiffLayoutMode::sideBySide};
}
QString rawValue(DiffLayoutMode mode);  // "Unified", "Side-by-Side"
std::optional<DiffLayoutMode> diffLayoutModeFromRawValue(QStringView text);
QString id(DiffLayoutMode mode);
size_t qHash(DiffLayoutMode mode, size_t seed = 0);

// How the working-copy file list arranges its paths. The raw value is the identity.
enum class WorkingCopyListMode { flat, tree };

constexpr std::array<WorkingCopyListMode, 2> allWorkingCopyListModeCases() {
    return {WorkingCopyListMode::flat, WorkingCopyListMode::tree};
}
QString rawValue(WorkingCopyListMode mode);  // "Flat", "Tree"
std::optional<WorkingCopyListMode> workingCopyListModeFromRawValue(QStringView text);
QString id(WorkingCopyListMode mode);
size_t qHash(WorkingCopyListMode mode, size_t seed = 0);

// The ignore file, in the repository's root folder, that a pattern is appended to. The raw value is the
// file's name.
enum class IgnoreFileTarget { gitignore, dockerignore };

constexpr std::array<IgnoreFileTarget, 2> allIgnoreFileTargetCases() {
    return {IgnoreFileTarget::gitignore, IgnoreFileTarget::dockerignore};
}
QString rawValue(IgnoreFileTarget target);  // ".gitignore", ".dockerignore"
std::optional<IgnoreFileTarget> ignoreFileTargetFromRawValue(QStringView text);
size_t qHash(IgnoreFileTarget target, size_t seed = 0);
