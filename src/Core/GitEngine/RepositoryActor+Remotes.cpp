#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitParsers+Refs.h"

QList<GitRemote> RepositoryActor::loadRemotes() const {
    GitRunOptions options;
    options.allowNonZeroExit = true;
    return GitParsers::parseRemotes(git({"remote", "-v"}, options).stdout);
}

void RepositoryActor::addRemote(const QString& name, const QString& url) const {
    requireNotOption(name, "remote");
    requireNotOption(url, "remote URL");
    git({"remote", "add", "--end-of-options", name, url});
}

void RepositoryActor::removeRemote(const QString& name) const {
    requireNotOption(name, "remote");
    git({"remote", "remove", "--end-of-options", name});
}

void RepositoryActor::setRemoteURL(const QString& name, const QString& url) const {
    requireNotOption(name, "remote");
    requireNotOption(url, "remote URL");
    git({"remote", "set-url", "--end-of-options", name, url});
    // A push URL of its own would keep pushes going to the old address: it takes the new one too (all of
    // them, where several are set).
    const QString pushURLKey = QStringLiteral("remote.") + name + QStringLiteral(".pushurl");
    const GitCLIResult pushURLs = git({"config", "--local", "--get-all", pushURLKey}, {.allowNonZeroExit = true});
    if (pushURLs.exitCode == 0) git({"config", "--local", "--replace-all", pushURLKey, url});
}
