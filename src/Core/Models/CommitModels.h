#pragma once

// One row of the commit history: the commit, its signature check, its ref decorations and its slice of the
// commit graph, and the ways the history can be searched.
//
// Records are plain values. Equality and qHash cover every stored field (a commit's graph, badges and
// changed files included). Every `id` is a fresh random UUID, so the same commit loaded twice gives two
// unequal records; the full hash `sha` is what names a commit across loads.

#include "Core/Models/WorkingCopyModels.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <array>
#include <memory>
#include <optional>

// The result of git's signature check; the raw value is the letter git's %G? placeholder prints.
enum class CommitSignatureStatus {
    none,              // "N"
    valid,             // "G"
    bad,               // "B"
    unknownValidity,   // "U"
    expiredSignature,  // "X"
    expiredKey,        // "Y"
    revokedKey,        // "R"
    missingKey,        // "E"
};

QString rawValue(CommitSignatureStatus status);
std::optional<CommitSignatureStatus> commitSignatureStatusFromRawValue(QStringView text);
// Reads git's %G? output: surrounding white space is ignored and any unknown letter means unsigned.
CommitSignatureStatus commitSignatureStatusFromGitCode(QStringView code);
QString label(CommitSignatureStatus status);  // the text the commit detail shows
bool isSigned(CommitSignatureStatus status);
bool isVerified(CommitSignatureStatus status);
size_t qHash(CommitSignatureStatus status, size_t seed = 0);

// One branch, tag or HEAD decoration of a commit.
struct CommitRefBadge {
    enum class Kind { head, localBranch, remoteBranch, tag };

    QUuid id = QUuid::createUuid();
    QString name{};  // "origin/main" for a remote branch, a tag without "tag: ", or "HEAD"
    Kind kind = Kind::localBranch;

    bool operator==(const CommitRefBadge&) const = default;
};
size_t qHash(CommitRefBadge::Kind kind, size_t seed = 0);
size_t qHash(const CommitRefBadge& badge, size_t seed = 0);

// One line segment of the commit graph inside one history row. Lanes count from 0 at the left.
struct GraphEdge {
    int fromLane = 0;
    int toLane = 0;
    int colorIndex = 0;

    bool operator==(const GraphEdge&) const = default;
};
size_t qHash(const GraphEdge& edge, size_t seed = 0);

// The edges of one history row.
struct RowEdges {
    QList<GraphEdge> top{};     // top of the row to its middle; `fromLane` in the numbering above
    QList<GraphEdge> bottom{};  // middle to bottom; `toLane` in the numbering of the next row

    bool operator==(const RowEdges&) const = default;
};

// The commit graph the rows of one history share. A row keeps only its place in it, and its edges are
// derived when they are wanted (for the few rows on screen), so a history does not store every line that
// passes every row.
class CommitGraph {
public:
    virtual ~CommitGraph() = default;
    virtual RowEdges edgesOf(int row) const = 0;
};

// The commit graph inside one history row.
struct CommitGraphLayout {
    int lane = 0;        // the lane of the commit's dot
    int colorIndex = 0;  // grows without bound; the view maps it onto its palette
    int maxLane = 0;     // the largest lane the row touches, to size the graph column
    int row = 0;         // the row's place in `graph`
    std::shared_ptr<const CommitGraph> graph{};  // none: a row without edges

    RowEdges edges() const { return graph ? graph->edgesOf(row) : RowEdges{}; }

    // The shared layout of a commit not yet laid out.
    static const CommitGraphLayout& empty();

    // Equal when the dot and every edge are: two layouts of the same history are equal row by row.
    bool operator==(const CommitGraphLayout& other) const;
};
size_t qHash(const CommitGraphLayout& layout, size_t seed = 0);

// One commit as the history shows it.
struct Commit {
    QUuid id = QUuid::createUuid();
    QString sha{};      // the full hash
    QString subject{};  // the first line of the message
    QString body{};     // the rest of the message, trimmed; may be empty
    QString authorName{};
    QString authorEmail{};
    QDateTime date{};  // the author date
    QStringList parentSHAs{};  // first parent first; empty for a root commit
    CommitGraphLayout graph{};
    QList<CommitRefBadge> refBadges{};  // in git's order
    QList<FileChange> changedFiles{};   // only when they travel with the record
    CommitSignatureStatus signatureStatus = CommitSignatureStatus::none;
    QString signer{};  // trimmed; empty when there is none

    QString shortSHA() const;        // the first 7 characters of `sha`
    QString authorInitials() const;  // first letters of the first two words of `authorName`, or "?"
    int colorIndex() const { return graph.colorIndex; }

    bool operator==(const Commit&) const = default;
};
size_t qHash(const Commit& commit, size_t seed = 0);

// How the history search matches commits. The raw value is the identity and the search-mode menu's text.
enum class HistorySearchMode { message, pickaxeCode, pickaxeRegex, author, filePath };

constexpr std::array<HistorySearchMode, 5> allHistorySearchModeCases() {
    return {HistorySearchMode::message, HistorySearchMode::pickaxeCode, HistorySearchMode::pickaxeRegex,
            HistorySearchMode::author, HistorySearchMode::filePath};
}
QString rawValue(HistorySearchMode mode);  // "Message", "Code (-S)", "Regex (-G)", "Author", "File Path"
std::optional<HistorySearchMode> historySearchModeFromRawValue(QStringView text);
QString id(HistorySearchMode mode);
size_t qHash(HistorySearchMode mode, size_t seed = 0);
