/*
 * Compares the identity git uses in the active repository with the one its folder expects, applies
 * saved profiles and maintains the profile list. Reading and applying run in the background and
 * share the tickets of m_identityLoads, so an outdated answer does not replace a newer one. Edits
 * to profiles and folder defaults change the lists in memory and then persist the workspace.
 */
#include "Core/State/BackgroundWork.h"
#include "Core/State/ElementWithID.h"
#include "Core/State/WorkspaceStore.h"

#include <algorithm>

namespace {

// Whether the identity git answers is another than the profile's. Mail domains are case-insensitive in
// practice; the name is what commits show, so its case counts.
bool differsFrom(const RepoGitIdentity& actual, const GitIdentityProfile& profile) {
    // "ann" and "Ann" differ as names but not as mail addresses. The signing key is not compared,
    // so a difference there goes unnoticed.
    return actual.userEmail.toLower() != profile.userEmail.toLower() || actual.userName != profile.userName;
}

}  // namespace

std::optional<GitIdentityProfile> WorkspaceStore::expectedIdentityForActiveRepo() const {
    const auto folder = activeFolder();
    if (!folder || !folder->defaultIdentityID) return std::nullopt;
    // A folder may name a profile that was removed from a hand-edited workspace file: no expectation then.
    return elementWithID(m_identityProfiles, *folder->defaultIdentityID);
}

// Without an expected profile there is nothing to differ from, so the answer is false.
bool WorkspaceStore::hasIdentityMismatchForActiveRepo() const {
    const auto expected = expectedIdentityForActiveRepo();
    if (!expected) return false;
    const RepoGitIdentity& actual = m_activeRepoIdentity;
    // Having no identity counts as a mismatch. Without this line, a profile whose name and mail
    // are both blank would count as matching.
    if (actual.userEmail.isEmpty() && actual.userName.isEmpty()) return true;
    return differsFrom(actual, *expected);
}

// With no active repository the identity is emptied at once, so the previous repository's does not
// stay on show.
void WorkspaceStore::refreshActiveRepoIdentity() {
    const auto repository = activeRepository();
    if (!repository) {
        setActiveRepoIdentity(RepoGitIdentity::empty());
        return;
    }
    const LoadTicket ticket = m_identityLoads.begin(repository->id);
    runInBackground(m_gitPool, [actor = actorFor(*repository)] { return actor->readRepoIdentity(); })
        .then(this, [this, ticket](const RepoGitIdentity& identity) {
            if (m_identityLoads.isCurrent(ticket, m_activeRepositoryID)) setActiveRepoIdentity(identity);
        });
}

// Writes the profile and reads the identity back in the same job, so the toast can tell whether
// git really uses it. A second call is ignored while one is running.
void WorkspaceStore::applyIdentityProfileToActiveRepo(const GitIdentityProfile& profile) {
    const auto repository = activeRepository();
    if (!repository || m_isApplyingIdentityProfile) return;
    setIsApplyingIdentityProfile(true);
    // Makes an identity read begun before the write stale; its answer would show the old values.
    const LoadTicket ticket = m_identityLoads.begin(repository->id);
    // Collected before the job starts, which then works on its own copy and does not read
    // m_identityProfiles from another thread. Blank keys are left out.
    QStringList savedSigningKeys;
    for (const GitIdentityProfile& saved : m_identityProfiles) {
        if (!saved.signingKey.trimmed().isEmpty()) savedSigningKeys.append(saved.signingKey.trimmed());
    }
    runInBackground(m_gitPool, [actor = actorFor(*repository), profile, savedSigningKeys] {
        actor->applyRepoIdentity(profile, savedSigningKeys);
        return actor->readRepoIdentity();
    })
        .then(this,
              [this, ticket, profile](const RepoGitIdentity& identity) {
                  // Cleared before the ticket is checked, so that moving to another repository
                  // does not leave the flag set and block later calls.
                  setIsApplyingIdentityProfile(false);
                  if (m_identityLoads.isCurrent(ticket, m_activeRepositoryID)) setActiveRepoIdentity(identity);
                  // Written is not in force: a configuration git reads after the repository's own (a
                  // worktree's, with extensions.worktreeConfig) may still set another identity.
                  if (differsFrom(identity, profile)) {
                      showToast(QStringLiteral("Wrote identity %1 (%2), but git still uses %3 <%4>: another "
                                               "configuration of this repository overrides it")
                                    .arg(profile.label, profile.userEmail, identity.userName, identity.userEmail),
                                QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                      return;
                  }
                  showToast(QStringLiteral("Switched repo identity to %1 (%2)").arg(profile.label, profile.userEmail),
                            QStringLiteral("person.badge.key.fill"));
              })
        .onFailed(this, [this](const GitCLIError& error) {
            // The failure handlers have to clear the flag too, since the continuation above is
            // skipped after an exception. Errors other than GitCLIError show no toast.
            setIsApplyingIdentityProfile(false);
            showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        })
        .onFailed(this, [this] { setIsApplyingIdentityProfile(false); });
}

void WorkspaceStore::addIdentityProfile(const GitIdentityProfile& profile) {
    mutateIdentityProfiles([&](QList<GitIdentityProfile>& profiles) { profiles.append(profile); });
    persistWorkspace();
    showToast(QStringLiteral("Saved Git profile \u201C%1\u201D").arg(profile.label),
              QStringLiteral("person.crop.circle.badge.checkmark"));
}

// Replaces the profile with the same id in place, keeping its position. An unknown id changes and
// saves nothing.
void WorkspaceStore::updateIdentityProfile(const GitIdentityProfile& profile) {
    const auto found = std::ranges::find(m_identityProfiles, profile.id, &GitIdentityProfile::id);
    if (found == m_identityProfiles.end()) return;
    // The position is passed on as an index because changing a QList can detach it, which leaves
    // earlier iterators invalid.
    const qsizetype index = found - m_identityProfiles.begin();
    mutateIdentityProfiles([&](QList<GitIdentityProfile>& profiles) { profiles[index] = profile; });
    persistWorkspace();
}

// Profiles and folders are both changed before the single save, so the saved workspace has no
// folder pointing to the removed profile.
void WorkspaceStore::deleteIdentityProfile(const QUuid& profileID) {
    mutateIdentityProfiles([&](QList<GitIdentityProfile>& profiles) {
        profiles.removeIf([&](const GitIdentityProfile& profile) { return profile.id == profileID; });
    });
    // No folder keeps expecting an identity that no longer exists.
    mutateLogicalFolders([&](QList<LogicalFolder>& folders) {
        for (LogicalFolder& folder : folders) {
            if (folder.defaultIdentityID == profileID) folder.defaultIdentityID = std::nullopt;
        }
    });
    persistWorkspace();
}

// An empty identityID removes the folder's default. The id is not looked up among the profiles
// here; expectedIdentityForActiveRepo does that when the default is used.
void WorkspaceStore::setFolderDefaultIdentity(const QUuid& folderID, const std::optional<QUuid>& identityID) {
    const auto found = std::ranges::find(m_logicalFolders, folderID, &LogicalFolder::id);
    if (found == m_logicalFolders.end()) return;
    const qsizetype index = found - m_logicalFolders.begin();
    mutateLogicalFolders([&](QList<LogicalFolder>& folders) { folders[index].defaultIdentityID = identityID; });
    persistWorkspace();
}
