/*
 * Gives the working-copy enumerations their stored and shown texts, derives names and folders from
 * a changed path, and supplies the hashes of the diff records. The hashes nest: a file change
 * hashes its hunks, and a hunk hashes its lines. The path helpers work on the text alone and never
 * touch the disk, so they also serve deleted files and paths from old commits.
 */
#include "Core/Models/WorkingCopyModels.h"

#include "Core/Models/ModelHashing.h"
#include "Core/Models/RawValueLookup.h"

// ---- FileStatus

QString rawValue(FileStatus status) {
    // These texts are what gets persisted, so changing one would leave earlier stored values
    // without a match. The wording for the user lives in displayName and can change freely.
    switch (status) {
    case FileStatus::modified: return QStringLiteral("modified");
    case FileStatus::added: return QStringLiteral("added");
    case FileStatus::deleted: return QStringLiteral("deleted");
    case FileStatus::renamed: return QStringLiteral("renamed");
    case FileStatus::untracked: return QStringLiteral("untracked");
    case FileStatus::conflicted: return QStringLiteral("conflicted");
    }
    // Reached only by a value outside the enumeration, for instance from an unchecked cast of a
    // number. That is undefined behaviour in a release build, so convert from outside through
    // fileStatusFromRawValue.
    Q_UNREACHABLE();
}

std::optional<FileStatus> fileStatusFromRawValue(QStringView text) {
    // The search covers what allFileStatusCases lists, so a new status has to be added there too.
    // The case names are expected here, not the display names.
    return enumFromRawValue<FileStatus>(allFileStatusCases(), text);
}

QString badgeLetter(FileStatus status) {
    switch (status) {
    case FileStatus::modified: return QStringLiteral("M");
    case FileStatus::added: return QStringLiteral("A");
    case FileStatus::deleted: return QStringLiteral("D");
    case FileStatus::renamed: return QStringLiteral("R");
    case FileStatus::untracked: return QStringLiteral("?");
    case FileStatus::conflicted: return QStringLiteral("!");
    }
    Q_UNREACHABLE();
}

QString displayName(FileStatus status) {
    switch (status) {
    case FileStatus::modified: return QStringLiteral("Modified");
    case FileStatus::added: return QStringLiteral("Added");
    case FileStatus::deleted: return QStringLiteral("Deleted");
    case FileStatus::renamed: return QStringLiteral("Renamed");
    case FileStatus::untracked: return QStringLiteral("Untracked");
    case FileStatus::conflicted: return QStringLiteral("Conflicted");
    }
    Q_UNREACHABLE();
}

QString symbolName(FileStatus status) {
    switch (status) {
    case FileStatus::modified: return QStringLiteral("pencil.circle.fill");
    case FileStatus::added: return QStringLiteral("plus.circle.fill");
    case FileStatus::deleted: return QStringLiteral("minus.circle.fill");
    case FileStatus::renamed: return QStringLiteral("arrow.right.circle.fill");
    case FileStatus::untracked: return QStringLiteral("questionmark.circle.fill");
    case FileStatus::conflicted: return QStringLiteral("exclamationmark.triangle.fill");
    }
    Q_UNREACHABLE();
}

size_t qHash(FileStatus status, size_t seed) {
    // Equal statuses share one raw text and so one hash; the texts are distinct, which keeps the
    // statuses apart.
    return qHash(rawValue(status), seed);
}

// ---- DiffLine, DiffHunk

size_t qHash(DiffLine::Kind kind, size_t seed) {
    // This kind has no raw text, so its number is hashed. Reordering the cases changes the hashes
    // but not equality.
    return qHash(static_cast<int>(kind), seed);
}

size_t qHash(const DiffLine& line, size_t seed) {
    // The random `id` is part of the hash as it is of equality, so a line parsed again is not
    // found under its earlier key.
    return qHashMulti(seed, line.id, line.kind, qHashOptional(line.oldLineNumber, seed),
                      qHashOptional(line.newLineNumber, seed), line.content, line.isStaged,
                      line.endsWithCarriageReturn, line.byteOffset, line.byteLength);
}

// Depends only on the hunk's id and the index, so asking twice gives the same id. The hunk's id
// must be final before its lines get theirs.
QUuid DiffHunk::lineID(qsizetype index) const {
    // Offset by one, so that no line shares its hunk's id.
    QUuid line = id;
    const quint64 mixed = quint64(index) + 1;
    // The 64 bits are spread over three fields: the low 32 here, the next 16 in `data2`, the top
    // 16 in `data3`. XOR with different numbers gives different results, so no two indexes of a
    // hunk collide. `data4` stays the hunk's own.
    line.data1 ^= uint(mixed);
    line.data2 ^= ushort(mixed >> 32);
    line.data3 ^= ushort(mixed >> 48);
    return line;
}

size_t qHash(const DiffHunk& hunk, size_t seed) {
    // Hashes every line and the raw bytes, so the cost grows with the size of the hunk.
    return qHashMulti(seed, hunk.id, hunk.header, hunk.contextSymbol, hunk.lines, hunk.isStaged,
                      hunk.oldHasNoNewlineAtEnd, hunk.newHasNoNewlineAtEnd, hunk.lineBytes);
}

// ---- FileChange

namespace {

// Slash-separated path handling: trailing slashes do not count when the last component is looked for,
// and the root "/" keeps itself as its name and its parent.
QStringView withoutTrailingSlashes(QStringView path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    // The view still points into the caller's string, which must outlive it. The size test leaves
    // one character standing, so "/" stays "/" and an empty path stays empty.
    return path;
}

}  // namespace

QString FileChange::fileName() const {
    const QStringView trimmed = withoutTrailingSlashes(path);
    // Covers the empty path, a one-letter name and "/". The root would otherwise come out empty,
    // as nothing follows its slash.
    if (trimmed.size() <= 1) return trimmed.toString();
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is the name.
    // "src/app/" is trimmed to "src/app" and gives "app".
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1).toString();
}

QString FileChange::fileExtension() const {
    const QString name = fileName();
    const qsizetype period = name.lastIndexOf(u'.');
    // A period that opens the name marks a hidden file (".gitignore"), not an extension.
    if (period <= 0) return {};
    // Only the last part counts: "backup.tar.GZ" gives "gz". A name that ends in a period gives an
    // empty text.
    return name.mid(period + 1).toLower();
}

QString FileChange::directoryPath() const {
    const QStringView trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    // A top-level path such as "README" has no folder, which callers can tell from the root "/".
    if (slash < 0) return {};
    // Trimmed a second time for doubled slashes: "src//a.cpp" leaves "src/" before its last slash
    // and gives "src".
    const QStringView parent = withoutTrailingSlashes(trimmed.left(slash));
    // For "/a" nothing is left of the slash, yet the parent is the root, so the empty text becomes
    // "/".
    return parent.isEmpty() ? QStringLiteral("/") : parent.toString();
}

bool FileChange::isSVG() const {
    // Goes by the name alone, and "LOGO.SVG" matches because fileExtension lower-cases. The
    // content is not looked at.
    return fileExtension() == u"svg";
}

bool FileChange::supportsVisualImageDiff() const {
    // SVG is text, so it needs its own test beside the binary image flag.
    return isBinaryImage || isSVG();
}

size_t qHash(const FileChange& change, size_t seed) {
    return qHashMulti(seed, change.id, change.path, qHashOptional(change.oldPath, seed), change.status,
                      change.isStaged, change.additions, change.deletions, change.isBinaryImage, change.hunks,
                      change.isDiffCut);
}

// ---- DiffLayoutMode

QString rawValue(DiffLayoutMode mode) {
    switch (mode) {
    case DiffLayoutMode::unified: return QStringLiteral("Unified");
    case DiffLayoutMode::sideBySide: return QStringLiteral("Side-by-Side");
    }
    Q_UNREACHABLE();
}

std::optional<DiffLayoutMode> diffLayoutModeFromRawValue(QStringView text) {
    return enumFromRawValue<DiffLayoutMode>(allDiffLayoutModeCases(), text);
}

QString id(DiffLayoutMode mode) {
    // The shown text is also the identity, so rewording a mode changes its id, its hash and what
    // diffLayoutModeFromRawValue accepts.
    return rawValue(mode);
}

size_t qHash(DiffLayoutMode mode, size_t seed) {
    return qHash(rawValue(mode), seed);
}

// ---- WorkingCopyListMode

QString rawValue(WorkingCopyListMode mode) {
    switch (mode) {
    case WorkingCopyListMode::flat: return QStringLiteral("Flat");
    case WorkingCopyListMode::tree: return QStringLiteral("Tree");
    }
    Q_UNREACHABLE();
}

std::optional<WorkingCopyListMode> workingCopyListModeFromRawValue(QStringView text) {
    return enumFromRawValue<WorkingCopyListMode>(allWorkingCopyListModeCases(), text);
}

QString id(WorkingCopyListMode mode) {
    return rawValue(mode);
}

size_t qHash(WorkingCopyListMode mode, size_t seed) {
    return qHash(rawValue(mode), seed);
}

// ---- IgnoreFileTarget

QString rawValue(IgnoreFileTarget target) {
    switch (target) {
    // The raw value is a real file name, leading period included, so it has to stay exactly as the
    // tool that reads the file expects it.
    case IgnoreFileTarget::gitignore: return QStringLiteral(".gitignore");
    case IgnoreFileTarget::dockerignore: return QStringLiteral(".dockerignore");
    }
    Q_UNREACHABLE();
}

std::optional<IgnoreFileTarget> ignoreFileTargetFromRawValue(QStringView text) {
    return enumFromRawValue<IgnoreFileTarget>(allIgnoreFileTargetCases(), text);
}

size_t qHash(IgnoreFileTarget target, size_t seed) {
    return qHash(rawValue(target), seed);
}
