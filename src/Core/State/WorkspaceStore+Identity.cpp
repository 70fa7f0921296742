#include "Core/State/BackgroundWork.h"
#include "Core/State/ElementWithID.h"
#include "Core/State/WorkspaceStore.h"

std::optional<GitIdentityProfile> WorkspaceStore::expectedIdentityForActiveRepo() const {
    const auto folder = activeFolder();
    if (!folder || !folder->defaultIdentityID) return std::nullopt;
    // A folder may name a profile that was removed from a hand-edited workspace file: no expectation then.
    return elementWithID(m_identityProfiles, *folder->defaultIdentityID);
}

bool WorkspaceStore::hasIdentityMismatchForActiveRepo() const {
    const auto expected = expectedIdentityForActiveRepo();
    if (!expected) return false;
    const RepoGitIdentity& actual = m_activeRepoIdentity;
    if (actual.userEmail.isEmpty() && actual.userName.isEmpty()) return true;
    // Mail domains are case-insensitive in practice; the name is what commits show, so its case counts.
    if (actual.userEmail.toLower() != expected->userEmail.toLower()) return true;
    return actual.userName != expected->userName;
}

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

void WorkspaceStore::applyIdentityProfileToActiveRepo(const GitIdentityProfile& profile) {
    const auto repository = activeRepository();
    if (!repository || m_isApplyingIdentityProfile) return;
    setIsApplyingIdentityProfile(true);
    const LoadTicket ticket = m_identityLoads.begin(repository->id);
    runInBackground(m_gitPool, [actor = actorFor(*repository), profile] {
        actor->applyRepoIdentity(profile);
        return actor->readRepoIdentity();
    })
        .then(this,
              [this, ticket, profile](const RepoGitIdentity& identity) {
                  setIsApplyingIdentityProfile(false);
                  if (m_identityLoads.isCurrent(ticket, m_activeRepositoryID)) setActiveRepoIdentity(identity);
                  showToast(QStringLiteral("Switched repo identity to %1 (%2)").arg(profile.label, profile.userEmail),
                            QStringLiteral("person.badge.key.fill"));
              })
        .onFailed(this, [this](const GitCLIError& error) {
            setIsApplyingIdentityProfile(false);
            showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        })
        .onFailed(this, [this] { setIsApplyingIdentityProfile(false); });
}
