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

void RepositoryActor::applyRepoIdentity(const GitIdentityProfile& profile, const QStringList& savedSigningKeys) const {
    // Read before anything is written: whether the repository's signing setup is a profile's or the user's.
    const QString localKey =
        git({"config", "--local", "--get", "user.signingkey"}, {.allowNonZeroExit = true}).stdout.trimmed();
    const bool aProfileSetSigning = !localKey.isEmpty() && savedSigningKeys.contains(localKey);
    // Exit 5 is git's "not set": removing what is already absent is no failure.
    const auto unset = [this](const QString& key) {
        const GitCLIResult result = git({"config", "--local", "--unset-all", key}, {.allowNonZeroExit = true});
        if (result.exitCode != 0 && result.exitCode != 5)
            throw GitCLIError::nonZeroExit(QStringLiteral("git config --local --unset-all ") + key, result.exitCode, result.stderr);
    };

    // The key is the first argument after the scope, so git reads every value after it as a value, even
    // one that begins with "-".
    git({"config", "--local", "user.name", profile.userName});
    git({"config", "--local", "user.email", profile.userEmail});
    if (profile.signingKey.trimmed().isEmpty()) {
        // The earlier profile's signing would otherwise sign this identity's commits with its key.
        if (aProfileSetSigning) {
            for (const char* key : {"user.signingkey", "gpg.format", "commit.gpgsign"}) unset(QString::fromLatin1(key));
        }
        return;
    }
    git({"config", "--local", "user.signingkey", profile.signingKey});
    if (!profile.gpgFormat.isEmpty())
        git({"config", "--local", "gpg.format", profile.gpgFormat});
    else if (aProfileSetSigning)
        unset(QStringLiteral("gpg.format"));
    git({"config", "--local", "commit.gpgsign", "true"});
}
