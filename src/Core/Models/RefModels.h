#pragma once

// A repository's refs and their neighbours as the system lists them: branches, tags, submodules, stashes,
// remotes, reflog entries, blamed lines, and the kinds of reset.
//
// Records are plain values. Equality and qHash cover every stored field. Every UUID `id` is fresh and
// random, so the same ref loaded twice gives two unequal records; `GitRemote` (its name) and `BlameLine`
// (its line number) take their identity from their content instead.

#include "Core/Models/WorkingCopyModels.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <array>
#include <optional>

// A local or remote-tracking branch.
struct Branch {
    QUuid id = QUuid::createUuid();
    QString name{};  // "feature/x"; for a remote-tracking branch without the remote's name
    bool isRemote = false;
    std::optional<QString> remoteName{};  // the remote of a remote-tracking branch
    bool isCurrent = false;
    int ahead = 0;   // 0 without an upstream
    int behind = 0;  // 0 without an upstream
    std::optional<QString> upstream{};  // the upstream's short name, as git shows it
    QString lastCommitShortSHA{};       // as git abbreviates it
    // Where the upstream lives, as the branch's configuration names it: the remote ("." for a branch of
    // this repository) and the branch's full name there ("refs/heads/main"). The short name cannot tell
    // them: "team/up/main" may be the branch "main" of the remote "team/up", and an ambiguous one reads
    // "remotes/origin/main".
    std::optional<QString> upstreamRemote{};
    std::optional<QString> upstreamRemoteRef{};
    // The remote a push of this local branch goes to, as git's configuration decides it (the branch's
    // pushRemote, remote.pushDefault, else the upstream's remote); none when nothing names one.
    std::optional<QString> pushRemote{};
    // Git's shortest name that it reads as this branch, as it answered when the branches were listed
    // (`%(refname:short)`): "heads/foo" while a tag, "refs/foo" or ".git/FOO" of the same name would win
    // over the plain one. Empty when unknown.
    QString gitShortName{};
    // For a remote-tracking branch: the ref of its remote it follows, read back through that remote's fetch
    // refspecs as git maps them ("refs/heads/x" for "up/team/x" where up fetches
    // "+refs/heads/*:refs/remotes/up/team/*"); none where none of them maps to it.
    std::optional<QString> followedRemoteRef{};

    QString fullRef() const;   // "refs/heads/x" or "refs/remotes/origin/x"
    // The branch of its remote that a remote-tracking branch follows ("x" for "up/team/x" above); none where
    // it follows no branch there, so nothing may name one for it.
    std::optional<QString> remoteBranchName() const;
    QString revision() const;  // how a git command that takes any revision must be given it (BranchRef.h)

    bool operator==(const Branch&) const = default;
};
size_t qHash(const Branch& branch, size_t seed = 0);

struct TagItem {
    QUuid id = QUuid::createUuid();
    QString name{};
    QString commitSHA{};  // abbreviated, as git's tag listing reports it
    QDateTime date{};
    std::optional<QString> message{};  // the first line of the tag's message

    bool operator==(const TagItem&) const = default;
};
size_t qHash(const TagItem& tag, size_t seed = 0);

struct SubmoduleItem {
    // Persisted and compared by its raw value (the case name).
    enum class SyncState {
        clean,     // checked out at the recorded commit
        modified,  // checked out at another commit, or conflicted
        detached,  // not initialised
    };

    QUuid id = QUuid::createUuid();
    QString name{};  // the last component of `path`
    QString path{};  // relative to the repository root
    QString commitSHA{};
    SyncState state = SyncState::clean;

    bool operator==(const SubmoduleItem&) const = default;
};
QString rawValue(SubmoduleItem::SyncState state);
std::optional<SubmoduleItem::SyncState> submoduleSyncStateFromRawValue(QStringView text);
size_t qHash(SubmoduleItem::SyncState state, size_t seed = 0);
size_t qHash(const SubmoduleItem& submodule, size_t seed = 0);

struct StashEntry {
    QUuid id = QUuid::createUuid();
    int index = 0;  // position in git's stash list, 0 being the newest
    QString message{};
    QString branchName{};  // the branch the stash was made on
    QDateTime date{};
    QList<FileChange> files{};  // only when they travel with the record
    // Full hash of the stash commit. An index names another stash once the list changes; the hash tells
    // whether `refName()` still names this one.
    QString sha{};

    QString refName() const;  // "stash@{<index>}", the name git arguments use

    bool operator==(const StashEntry&) const = default;
};
size_t qHash(const StashEntry& stash, size_t seed = 0);

// One configured remote. Its identity is the name it was built with; the parser completes the URLs later.
struct GitRemote {
private:
    QString m_id;

public:
    QString name;
    QString fetchURL;
    // Every URL a push goes to, in git's order: the push URLs of its own, else the fetch URL.
    QStringList pushURLs;

    GitRemote() = default;
    GitRemote(QString name, QString fetchURL, QString pushURL);

    const QString& id() const { return m_id; }

    bool operator==(const GitRemote&) const = default;
};
size_t qHash(const GitRemote& remote, size_t seed = 0);

// One entry of HEAD's reflog.
struct ReflogEntry {
    QUuid id = QUuid::createUuid();
    QString selector{};  // "HEAD@{3}"
    QString sha{};       // full hash HEAD pointed at after the movement
    QString action{};    // "commit", "checkout", "reset", ...
    QString message{};   // the rest of the reflog subject, trimmed
    QDateTime date{};

    QString shortSHA() const;  // the first 7 characters of `sha`

    bool operator==(const ReflogEntry&) const = default;
};
size_t qHash(const ReflogEntry& entry, size_t seed = 0);

// One line of a blamed file. Its identity is its line number, so reloading the same blame gives equal
// records.
struct BlameLine {
    int lineNumber = 0;  // from 1
    QString sha{};       // full hash of the commit that last changed the line
    QString authorName{};
    QDateTime date{};  // the author time
    QString summary{};
    QString content{};

    int id() const { return lineNumber; }

    bool operator==(const BlameLine&) const = default;
};
size_t qHash(const BlameLine& line, size_t seed = 0);

// The kind of a reset. The raw value is the identity and the name the reset sheet shows.
enum class GitResetMode { soft, mixed, hard };

constexpr std::array<GitResetMode, 3> allGitResetModeCases() {
    return {GitResetMode::soft, GitResetMode::mixed, GitResetMode::hard};
}
QString rawValue(GitResetMode mode);  // "Soft", "Mixed", "Hard"
std::optional<GitResetMode> gitResetModeFromRawValue(QStringView text);
QString id(GitResetMode mode);
QString flag(GitResetMode mode);      // the option git takes: "--soft", "--mixed", "--hard"
QString subtitle(GitResetMode mode);  // the explanation shown under the mode
size_t qHash(GitResetMode mode, size_t seed = 0);
