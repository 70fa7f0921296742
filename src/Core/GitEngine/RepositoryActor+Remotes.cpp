/*
 * Lists, adds, removes and re-points the repository's remotes by running git commands. Names and
 * URLs from the caller pass a guard against being taken for options before git sees them. Changing
 * a URL also carries along push URLs that merely repeated it.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitParsers+Refs.h"

QList<GitRemote> RepositoryActor::loadRemotes() const {
    GitRunOptions options;
    // A failing git run yields whatever it printed, possibly nothing, instead of an exception.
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

QStringList RepositoryActor::setRemoteURL(const QString& name, const QString& url) const {
    requireNotOption(name, "remote");
    requireNotOption(url, "remote URL");
    const auto configured = [this](const QString& key) {
        // A key that is not set makes git exit with non-zero, which here simply means an empty
        // list.
        const GitCLIResult read =
            git({"config", "--local", "--get-all", "--end-of-options", key}, {.allowNonZeroExit = true});
        QStringList values;
        for (const QStringView line : GitOutputText::nonEmptyLines(read.stdout)) values.append(line.toString());
        return values;
    };
    const QString pushURLKey = QStringLiteral("remote.") + name + QStringLiteral(".pushurl");
    // Both settings must be read before set-url runs, since it overwrites the old URL they are
    // compared with.
    const QString oldURL = configured(QStringLiteral("remote.") + name + QStringLiteral(".url")).value(0);
    const QStringList pushURLs = configured(pushURLKey);
    git({"remote", "set-url", "--end-of-options", name, url});
    // A push URL that was the old URL only spelled out where pushes went; it moves with the URL. The others
    // were set apart on purpose (a guard such as "no_push", mirrors) and stay.
    if (!oldURL.isEmpty() && pushURLs.contains(oldURL))
        git({"config", "--local", "--fixed-value", "--replace-all", "--end-of-options", pushURLKey, url, oldURL});
    // Returns the push URLs that did not move: with URL A and push URLs A and no_push, setting B
    // leaves B and no_push configured and returns only no_push.
    QStringList kept = pushURLs;
    kept.removeAll(oldURL);
    return kept;
}
