#pragma once

// Records of the compare, undo and identity features: the outcome of comparing two refs, one recorded
// git action that can be undone, a saved author identity, and the identity git reports for a repository.

#include "Core/Models/CommitModels.h"
#include "Core/Models/WorkingCopyModels.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <optional>

// The outcome of comparing two refs. A plain result: no identity, equality or hashing.
struct RefComparisonResult {
    QString baseRef{};     // the ref compared against
    QString compareRef{};  // the ref being compared
    bool useThreeDot = false;  // files compared against the merge base rather than directly
    QList<Commit> commitsInCompare{};  // reachable from `compareRef` and not from `baseRef`
    QList<Commit> commitsInBase{};     // reachable from `baseRef` and not from `compareRef`
    QList<FileChange> changedFiles{};
    // The commits the two refs named when they were compared: a file's diff is read between these, so it
    // matches the list even after a ref has moved.
    QString baseCommitSHA{};
    QString compareCommitSHA{};

    int totalAdditions() const;
    int totalDeletions() const;
};

// One git action of the user, recorded so that it can be undone later. Equality covers every field,
// `id` and `timestamp` included, so two recordings of the same action never compare equal.
struct GitUndoAction {
    // The raw value doubles as the label shown for the kind.
    enum class Kind { commit, checkout, reset, deleteBranch, stage, unstage, stashSave, merge, reflogFallback };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::commit;
    QString title{};   // one-line summary for the undo history
    QString detail{};  // what undoing the action does, for the user
    QString previousHeadSHA{};  // what undoing returns to; for a deleted branch, its last commit
    std::optional<QString> previousBranchName{};
    std::optional<QString> affectedBranchName{};
    QStringList affectedPaths{};  // paths staged or unstaged by the action
    QDateTime timestamp{};        // when the action was recorded
    // The repository the action was made in: undoing it anywhere else would rewrite the wrong history.
    std::optional<QUuid> repositoryID{};
    // Where the action left the repository: the branch checked out (empty when detached) and HEAD's commit.
    // A commit, merge or checkout is reversed only while the repository is still there.
    QString leftBranchName{};
    QString leftHeadSHA{};

    bool operator==(const GitUndoAction&) const = default;
};
QString rawValue(GitUndoAction::Kind kind);  // "Commit", "Switch Branch", ..., "Git Operation"
std::optional<GitUndoAction::Kind> gitUndoActionKindFromRawValue(QStringView text);
size_t qHash(GitUndoAction::Kind kind, size_t seed = 0);
size_t qHash(const GitUndoAction& action, size_t seed = 0);

// Where HEAD stands: the checked-out branch (empty when detached) and its commit (empty before the first).
struct HeadPosition {
    QString branchName{};
    QString sha{};

    bool operator==(const HeadPosition&) const = default;
};

// A named author identity that the user saves, binds to folders and applies to repositories. Stored in the
// workspace file.
struct GitIdentityProfile {
    QUuid id = QUuid::createUuid();  // folders name their default profile by it
    QString label{};
    QString userName{};    // git's user.name
    QString userEmail{};   // git's user.email
    QString signingKey{};  // git's user.signingkey: a public-key file or a GPG key id; empty for none
    QString gpgFormat{};   // git's gpg.format: "ssh", "openpgp" or empty

    bool operator==(const GitIdentityProfile&) const = default;
};
size_t qHash(const GitIdentityProfile& profile, size_t seed = 0);

// JSON form with the keys id, label, userName, userEmail, signingKey and gpgFormat; the id is written as an
// upper-case canonical UUID. Decoding needs all six keys with string values and a canonical UUID (either
// letter case); anything else gives no value.
QJsonObject toJson(const GitIdentityProfile& profile);
std::optional<GitIdentityProfile> gitIdentityProfileFromJson(const QJsonValue& json);

// The identity git reports as effective for one repository; a setting git does not report is empty.
// Equality only.
struct RepoGitIdentity {
    QString userName{};    // user.name
    QString userEmail{};   // user.email
    QString signingKey{};  // user.signingkey
    QString gpgFormat{};   // gpg.format

    static const RepoGitIdentity& empty();

    bool operator==(const RepoGitIdentity&) const = default;
};
