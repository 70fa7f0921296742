/*
 * Derives ref names, text forms and hashes for the records of a repository's refs. A branch builds
 * its full ref first, and revision() combines that with git's short name. Enumerations are read
 * back by comparing a text with rawValue over a list of cases, and their hashes use the same raw
 * text, so rawValue is the one place that defines their identity.
 */
#include "Core/Models/RefModels.h"

#include "Core/Models/BranchRef.h"
#include "Core/Models/ShortCommitID.h"
#include "Core/Models/ModelHashing.h"
#include "Core/Models/RawValueLookup.h"

#include <utility>

size_t qHash(const Branch& branch, size_t seed) {
    // Each optional is reduced to a number by qHashOptional first, and that number is then mixed
    // in with the plain fields.
    return qHashMulti(seed, branch.id, branch.name, branch.isRemote, qHashOptional(branch.remoteName, seed),
                      branch.isCurrent, branch.ahead, branch.behind, qHashOptional(branch.upstream, seed),
                      branch.lastCommitShortSHA, qHashOptional(branch.upstreamRemote, seed),
                      qHashOptional(branch.upstreamRemoteRef, seed), qHashOptional(branch.pushRemote, seed),
                      branch.gitShortName, qHashOptional(branch.followedRemoteRef, seed));
}

QString Branch::fullRef() const {
    // A remote-tracking branch without a remote name is taken to belong to "origin", so "x"
    // becomes "refs/remotes/origin/x".
    return isRemote ? fullRemoteBranchRef(remoteName.value_or(QStringLiteral("origin")), name) : fullBranchRef(name);
}

QString Branch::revision() const { return revisionOfRef(fullRef(), gitShortName); }

std::optional<QString> Branch::remoteBranchName() const {
    // Reads the followed ref rather than `name`, because a fetch refspec may store the remote's
    // "x" as "team/x". A local branch gives none even if the field is set.
    return isRemote && followedRemoteRef ? localBranchOfRef(*followedRemoteRef) : std::nullopt;
}

size_t qHash(const TagItem& tag, size_t seed) {
    return qHashMulti(seed, tag.id, tag.name, tag.commitSHA, tag.date, qHashOptional(tag.message, seed));
}

// ---- SubmoduleItem

namespace {

// The type does not offer its cases to callers; the lookup by raw value still needs them.
constexpr std::array<SubmoduleItem::SyncState, 3> syncStateCases = {
    SubmoduleItem::SyncState::clean, SubmoduleItem::SyncState::modified, SubmoduleItem::SyncState::detached};

}  // namespace

QString rawValue(SubmoduleItem::SyncState state) {
    switch (state) {
    case SubmoduleItem::SyncState::clean: return QStringLiteral("clean");
    case SubmoduleItem::SyncState::modified: return QStringLiteral("modified");
    case SubmoduleItem::SyncState::detached: return QStringLiteral("detached");
    }
    // A value outside the three cases is undefined behaviour here, so a state must not be cast
    // from an unchecked number; submoduleSyncStateFromRawValue gives no value for unknown text
    // instead.
    Q_UNREACHABLE();
}

std::optional<SubmoduleItem::SyncState> submoduleSyncStateFromRawValue(QStringView text) {
    return enumFromRawValue<SubmoduleItem::SyncState>(syncStateCases, text);
}

size_t qHash(SubmoduleItem::SyncState state, size_t seed) {
    // Using the text instead of the case's number keeps the hash for a given seed independent of
    // the order of the cases.
    return qHash(rawValue(state), seed);
}

size_t qHash(const SubmoduleItem& submodule, size_t seed) {
    return qHashMulti(seed, submodule.id, submodule.name, submodule.path, submodule.commitSHA, submodule.state);
}

// ---- StashEntry

QString StashEntry::refName() const {
    return QStringLiteral("stash@{%1}").arg(index);
}

size_t qHash(const StashEntry& stash, size_t seed) {
    return qHashMulti(seed, stash.id, stash.index, stash.message, stash.branchName, stash.date, stash.files,
                      stash.sha);
}

// ---- GitRemote

// No push URL of its own: pushes go to the fetch URL, as git sends them.
GitRemote::GitRemote(QString name, QString fetchURL, QString pushURL)
    : m_id(name), name(std::move(name)), fetchURL(std::move(fetchURL)),
      pushURLs{pushURL.isEmpty() ? this->fetchURL : std::move(pushURL)} {}

size_t qHash(const GitRemote& remote, size_t seed) {
    // The id and the name go in separately because `name` can be changed later, while the id keeps
    // the name given at construction.
    return qHashMulti(seed, remote.id(), remote.name, remote.fetchURL, remote.pushURLs);
}

// ---- ReflogEntry, BlameLine

QString ReflogEntry::shortSHA() const {
    return shortCommitID(sha);
}

size_t qHash(const ReflogEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.id, entry.selector, entry.sha, entry.action, entry.message, entry.date);
}

size_t qHash(const BlameLine& line, size_t seed) {
    return qHashMulti(seed, line.id(), line.lineNumber, line.sha, line.authorName, line.date, line.summary,
                      line.content);
}

// ---- GitResetMode

QString rawValue(GitResetMode mode) {
    switch (mode) {
    case GitResetMode::soft: return QStringLiteral("Soft");
    case GitResetMode::mixed: return QStringLiteral("Mixed");
    case GitResetMode::hard: return QStringLiteral("Hard");
    }
    Q_UNREACHABLE();
}

std::optional<GitResetMode> gitResetModeFromRawValue(QStringView text) {
    // "Soft" matches, but "soft" and the option "--soft" do not.
    return enumFromRawValue<GitResetMode>(allGitResetModeCases(), text);
}

QString id(GitResetMode mode) {
    return rawValue(mode);
}

QString flag(GitResetMode mode) {
    // Built from the display name, "Mixed" giving "--mixed", so a raw value cannot be reworded or
    // translated without changing the option passed to git.
    return QStringLiteral("--") + rawValue(mode).toLower();
}

QString subtitle(GitResetMode mode) {
    switch (mode) {
    case GitResetMode::soft: return QStringLiteral("Keep all changes staged in index");
    case GitResetMode::mixed: return QStringLiteral("Keep changes in working copy (unstaged)");
    case GitResetMode::hard: return QStringLiteral("Discard all changes permanently");
    }
    Q_UNREACHABLE();
}

size_t qHash(GitResetMode mode, size_t seed) {
    return qHash(rawValue(mode), seed);
}
