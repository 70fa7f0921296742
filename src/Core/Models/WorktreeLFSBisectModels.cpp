/*
 * Derives display texts for worktrees, reads the culprit commit out of a bisect log, and converts
 * and hashes the small records around them. All of it works on text already held in the records;
 * the home folder is the one thing asked of the system.
 */
#include "Core/Models/WorktreeLFSBisectModels.h"

#include "Core/Models/ShortCommitID.h"

#include <QDir>
#include <QHashFunctions>

QString WorktreeItem::displayPath() const {
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == u"/") return path;  // every path would "start" in a root home
    // Must come before the prefix test, which reads the character after the home part and would
    // run past the end of an equal path.
    if (path == home) return QStringLiteral("~");
    // The slash test keeps neighbours apart. With the home "/home/me", "/home/me/x" becomes "~/x",
    // but "/home/me2/x" has a "2" at index 8 and stays whole.
    if (path.startsWith(home) && path.at(home.size()) == u'/') return u'~' + path.mid(home.size());
    return path;
}

QString WorktreeItem::folderName() const {
    QStringView folder(path);
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    if (folder == u"/") return folder.toString();
    // "/work/feature/" has lost its last slash by now and gives "feature". A path without a slash
    // is returned whole, since -1 + 1 is 0, and an empty path gives an empty name.
    return folder.sliced(folder.lastIndexOf(u'/') + 1).toString();
}

QString WorktreeItem::shortSHA() const {
    return shortCommitID(headSHA);
}

size_t qHash(const WorktreeItem& worktree, size_t seed) {
    return qHashMulti(seed, worktree.path, worktree.headSHA, worktree.branch, worktree.isMain, worktree.isBare,
                      worktree.isDetached, worktree.isLocked);
}

size_t qHash(const GitLFSFile& file, size_t seed) {
    return qHashMulti(seed, file.oid, file.isDownloaded, file.path, file.sizeText);
}

const GitLFSStatus& GitLFSStatus::unavailable() {
    static const GitLFSStatus status;
    return status;
}

const BisectState& BisectState::inactive() {
    // One shared default state for all callers, built on first use and alive until the program
    // ends.
    static const BisectState state;
    return state;
}

QString BisectState::shortSHA() const {
    return shortCommitID(currentSHA);
}

std::optional<BisectCulprit> BisectState::culprit() const {
    static constexpr QStringView marker = u"# first bad commit: [";
    for (const QString& line : logLines) {
        if (!line.startsWith(marker)) continue;
        const QStringView rest = QStringView(line).sliced(marker.size());
        const qsizetype close = rest.indexOf(u']');
        // Skips a line with no closing bracket (-1) or nothing inside the brackets (0) and goes on
        // searching, so a culprit's sha is never empty.
        if (close <= 0) continue;
        // "# first bad commit: [abc123] Fix parser" gives the sha "abc123" and the subject "Fix
        // parser". The first fitting line wins, and the subject may be empty.
        return BisectCulprit{.sha = rest.first(close).toString(),
                             .subject = rest.sliced(close + 1).trimmed().toString()};
    }
    return std::nullopt;
}

size_t qHash(const BisectState& state, size_t seed) {
    return qHashMulti(seed, state.isActive, state.currentSHA, state.currentSubject, state.logLines,
                      state.lastMessage);
}

QString rawValue(AICodeReviewFinding::Severity severity) {
    switch (severity) {
    case AICodeReviewFinding::Severity::critical: return QStringLiteral("Critical");
    case AICodeReviewFinding::Severity::warning: return QStringLiteral("Warning");
    case AICodeReviewFinding::Severity::suggestion: return QStringLiteral("Suggestion");
    }
    // A value outside the enumeration gives an empty text here.
    return {};
}

std::optional<AICodeReviewFinding::Severity> aiCodeReviewFindingSeverityFromRawValue(QStringView raw) {
    using Severity = AICodeReviewFinding::Severity;
    // The match is exact and case-sensitive: "Warning" is found, "warning" is not. A new severity
    // must be added to this list as well.
    for (const auto severity : {Severity::critical, Severity::warning, Severity::suggestion})
        if (rawValue(severity) == raw) return severity;
    return std::nullopt;
}

size_t qHash(AICodeReviewFinding::Severity severity, size_t seed) noexcept {
    return qHash(static_cast<int>(severity), seed);
}

size_t qHash(const AICodeReviewFinding& finding, size_t seed) {
    return qHashMulti(seed, finding.id, finding.severity, finding.file, finding.title, finding.detail);
}
