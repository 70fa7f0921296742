#include "Core/GitEngine/GitRunPool.h"
#include "Core/GitEngine/RepositoryActor.h"

#include <QFuture>

#include <array>

RepoGitIdentity RepositoryActor::readRepoIdentity() const {
    // Without a scope option git answers with the value in force after merging the system, global and
    // repository files; a key set nowhere exits with 1 and prints nothing.
    const auto read = [this](const char* key) {
        return GitRunPool::start([this, key] {
            GitRunOptions options;
            options.allowNonZeroExit = true;
            try {
                return git({"config", QString::fromLatin1(key)}, options).stdout.trimmed();
            } catch (const GitCLIError&) {
                return QString();
            }
        });
    };
    std::array reads{read("user.name"), read("user.email"), read("user.signingkey"), read("gpg.format")};
    return RepoGitIdentity{.userName = reads[0].result(),
                           .userEmail = reads[1].result(),
                           .signingKey = reads[2].result(),
                           .gpgFormat = reads[3].result()};
}

void RepositoryActor::applyRepoIdentity(const GitIdentityProfile& profile) const {
    // The key is the first argument after the scope, so git reads every value after it as a value, even
    // one that begins with "-".
    git({"config", "--local", "user.name", profile.userName});
    git({"config", "--local", "user.email", profile.userEmail});
    // Without a key nothing about signing changes: a key set earlier in the repository stays in force.
    if (profile.signingKey.trimmed().isEmpty()) return;
    git({"config", "--local", "user.signingkey", profile.signingKey});
    if (!profile.gpgFormat.isEmpty()) git({"config", "--local", "gpg.format", profile.gpgFormat});
    git({"config", "--local", "commit.gpgsign", "true"});
}
