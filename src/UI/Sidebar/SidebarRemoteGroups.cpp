/*
 * Groups branches and configured remotes by remote name, and derives a web page from a remote's
 * URL. The grouping collects branches and URLs in two hashes, then walks the sorted union of their
 * names, since a hash has no stable order of its own.
 */
#include "UI/Sidebar/SidebarRemoteGroups.h"

#include "Core/Models/CodePointOrder.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace SidebarRemoteGroups {

QList<RemoteGroup> remoteGroups(const QList<Branch>& branches, const QList<GitRemote>& remotes) {
    QHash<QString, QList<Branch>> branchesOfRemote;
    for (const Branch& branch : branches) {
        if (branch.isRemote) branchesOfRemote[branch.remoteName.value_or(QStringLiteral("origin"))].append(branch);
    }
    QHash<QString, QString> urlOfRemote;
    for (const GitRemote& remote : remotes) urlOfRemote.insert(remote.name, remote.fetchURL);

    // A set, so a remote that is both configured and fetched yields one group, not two.
    QSet<QString> names(branchesOfRemote.keyBegin(), branchesOfRemote.keyEnd());
    for (const GitRemote& remote : remotes) names.insert(remote.name);
    QList<QString> ordered(names.cbegin(), names.cend());
    std::sort(ordered.begin(), ordered.end(),
              [](const QString& a, const QString& b) { return CodePointOrder::less(a, b); });

    QList<RemoteGroup> groups;
    groups.reserve(ordered.size());
    for (const QString& name : ordered) {
        // A lookup rather than value(), so that a missing remote gives no URL while a configured
        // one with an empty URL keeps it.
        const auto url = urlOfRemote.constFind(name);
        groups.append(RemoteGroup{
            .remoteName = name,
            .url = url == urlOfRemote.cend() ? std::nullopt : std::optional<QString>(*url),
            .branches = branchesOfRemote.value(name),
        });
    }
    return groups;
}

std::optional<QUrl> browserURL(const QString& remoteURL) {
    QString text = remoteURL.trimmed();
    if (text.endsWith(QStringLiteral(".git"))) text.chop(4);
    QString address;
    if (text.startsWith(QStringLiteral("git@")) && text.indexOf(u':') >= 0) {
        const QString rest = text.mid(4);
        const qsizetype colon = rest.indexOf(u':');
        address = QStringLiteral("https://") + rest.left(colon) + u'/' + rest.mid(colon + 1);
    } else if (text.startsWith(QStringLiteral("https://")) || text.startsWith(QStringLiteral("http://"))) {
        address = text;
    } else {
        return std::nullopt;
    }
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    url.setUserInfo({});
    return url;
}

}  // namespace SidebarRemoteGroups
