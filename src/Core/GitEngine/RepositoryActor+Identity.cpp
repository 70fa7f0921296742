#include "Core/GitEngine/RepositoryActor.h"

RepoGitIdentity RepositoryActor::readRepoIdentity() const {
    // One git run for the four keys. Without a scope option git lists every value of the system, global and
    // repository files in the order it reads them, so a key's last value is the one in force; with -z each
    // entry is "key\nvalue" (a key written without "=" has no "\n"). Exit 1 means none is set anywhere.
    GitCLIResult result;
    try {
        result = git({"config", "-z", "--get-regexp", R"(^(user\.(name|email|signingkey)|gpg\.format)$)"},
                     {.allowNonZeroExit = true});
    } catch (const GitCLIError&) {
        return RepoGitIdentity::empty();
    }
    RepoGitIdentity identity;
    for (const QString& entry : result.stdout.split(QChar(0), Qt::SkipEmptyParts)) {
        const qsizetype newline = entry.indexOf('\n');
        const QString key = entry.left(newline);
        const QString value = newline < 0 ? QString() : entry.mid(newline + 1).trimmed();
        if (key == u"user.name") identity.userName = value;
        else if (key == u"user.email") identity.userEmail = value;
        else if (key == u"user.signingkey") identity.signingKey = value;
        else if (key == u"gpg.format") identity.gpgFormat = value;
    }
    return identity;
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
