#include "Core/Models/CommitModels.h"

#include "Core/Models/GraphemeText.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/Models/RawValueLookup.h"

// ---- CommitSignatureStatus

namespace {

// The type does not offer its cases to callers; the lookup by raw value still needs them.
constexpr std::array<CommitSignatureStatus, 8> signatureStatusCases = {
    CommitSignatureStatus::none,       CommitSignatureStatus::valid,
    CommitSignatureStatus::bad,        CommitSignatureStatus::unknownValidity,
    CommitSignatureStatus::expiredSignature, CommitSignatureStatus::expiredKey,
    CommitSignatureStatus::revokedKey, CommitSignatureStatus::missingKey,
};

}  // namespace

QString rawValue(CommitSignatureStatus status) {
    switch (status) {
    case CommitSignatureStatus::none: return QStringLiteral("N");
    case CommitSignatureStatus::valid: return QStringLiteral("G");
    case CommitSignatureStatus::bad: return QStringLiteral("B");
    case CommitSignatureStatus::unknownValidity: return QStringLiteral("U");
    case CommitSignatureStatus::expiredSignature: return QStringLiteral("X");
    case CommitSignatureStatus::expiredKey: return QStringLiteral("Y");
    case CommitSignatureStatus::revokedKey: return QStringLiteral("R");
    case CommitSignatureStatus::missingKey: return QStringLiteral("E");
    }
    Q_UNREACHABLE();
}

std::optional<CommitSignatureStatus> commitSignatureStatusFromRawValue(QStringView text) {
    return enumFromRawValue<CommitSignatureStatus>(signatureStatusCases, text);
}

CommitSignatureStatus commitSignatureStatusFromGitCode(QStringView code) {
    return commitSignatureStatusFromRawValue(code.trimmed()).value_or(CommitSignatureStatus::none);
}

QString label(CommitSignatureStatus status) {
    switch (status) {
    case CommitSignatureStatus::none: return QStringLiteral("Unsigned");
    case CommitSignatureStatus::valid: return QStringLiteral("Verified");
    case CommitSignatureStatus::bad: return QStringLiteral("Bad Signature");
    case CommitSignatureStatus::unknownValidity: return QStringLiteral("Unverified");
    case CommitSignatureStatus::expiredSignature: return QStringLiteral("Expired Signature");
    case CommitSignatureStatus::expiredKey: return QStringLiteral("Expired Key");
    case CommitSignatureStatus::revokedKey: return QStringLiteral("Revoked Key");
    case CommitSignatureStatus::missingKey: return QStringLiteral("Unknown Key");
    }
    Q_UNREACHABLE();
}

bool isSigned(CommitSignatureStatus status) {
    return status != CommitSignatureStatus::none;
}

bool isVerified(CommitSignatureStatus status) {
    return status == CommitSignatureStatus::valid;
}

size_t qHash(CommitSignatureStatus status, size_t seed) {
    return qHash(rawValue(status), seed);
}

// ---- CommitRefBadge, GraphEdge, CommitGraphLayout

size_t qHash(CommitRefBadge::Kind kind, size_t seed) {
    return qHash(static_cast<int>(kind), seed);
}

size_t qHash(const CommitRefBadge& badge, size_t seed) {
    return qHashMulti(seed, badge.id, badge.name, badge.kind);
}

size_t qHash(const GraphEdge& edge, size_t seed) {
    return qHashMulti(seed, edge.fromLane, edge.toLane, edge.colorIndex);
}

const CommitGraphLayout& CommitGraphLayout::empty() {
    static const CommitGraphLayout layout;
    return layout;
}

bool CommitGraphLayout::operator==(const CommitGraphLayout& other) const {
    if (lane != other.lane || colorIndex != other.colorIndex || maxLane != other.maxLane) return false;
    if (graph == other.graph && (!graph || row == other.row)) return true;
    return edges() == other.edges();
}

// The edges are left out: they are derived, and equal layouts have equal dots all the same.
size_t qHash(const CommitGraphLayout& layout, size_t seed) {
    return qHashMulti(seed, layout.lane, layout.colorIndex, layout.maxLane);
}

// ---- Commit

QString Commit::shortSHA() const {
    return shortCommitID(sha);
}

QString Commit::authorInitials() const {
    // Only the blank separates words here: a tab inside a name does not start a new word.
    QString initials;
    int words = 0;
    for (const QStringView word : QStringView(authorName).split(u' ', Qt::SkipEmptyParts)) {
        initials += GraphemeText::leading(word, 1);
        if (++words == 2) break;
    }
    return words == 0 ? QStringLiteral("?") : initials.toUpper();
}

size_t qHash(const Commit& commit, size_t seed) {
    return qHashMulti(seed, commit.id, commit.sha, commit.subject, commit.body, commit.authorName,
                      commit.authorEmail, commit.date, commit.parentSHAs, commit.graph, commit.refBadges,
                      commit.changedFiles, commit.signatureStatus, commit.signer);
}

// ---- HistorySearchMode

QString rawValue(HistorySearchMode mode) {
    switch (mode) {
    case HistorySearchMode::message: return QStringLiteral("Message");
    case HistorySearchMode::pickaxeCode: return QStringLiteral("Code (-S)");
    case HistorySearchMode::pickaxeRegex: return QStringLiteral("Regex (-G)");
    case HistorySearchMode::author: return QStringLiteral("Author");
    case HistorySearchMode::filePath: return QStringLiteral("File Path");
    }
    Q_UNREACHABLE();
}

std::optional<HistorySearchMode> historySearchModeFromRawValue(QStringView text) {
    return enumFromRawValue<HistorySearchMode>(allHistorySearchModeCases(), text);
}

QString id(HistorySearchMode mode) {
    return rawValue(mode);
}

size_t qHash(HistorySearchMode mode, size_t seed) {
    return qHash(rawValue(mode), seed);
}
