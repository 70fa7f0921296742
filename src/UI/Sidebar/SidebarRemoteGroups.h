#pragma once

#include "Core/Models/RefModels.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One remote as the sidebar lists it: a configured remote, a remote known only from its fetched branches,
// or both.
struct RemoteGroup {
    QString remoteName{};
    std::optional<QString> url{};  // the fetch URL of the configured remote of that name; none otherwise
    QList<Branch> branches{};    // its remote-tracking branches, in the repository's order

    bool operator==(const RemoteGroup&) const = default;
};

namespace SidebarRemoteGroups {

// The union of the configured remotes and the remotes of remote-tracking branches (a branch without a
// remote name counts as "origin"), in code-point order of the name.
QList<RemoteGroup> remoteGroups(const QList<Branch>& branches, const QList<GitRemote>& remotes);

// The web page of a remote: an http(s) URL as it is, or the scp-like "git@host:path" as
// "https://host/path", less surrounding white space and a final ".git". The user-info part (a name, a
// password or a token) is removed, so opening the page never hands credentials to the browser. Other
// forms (ssh URLs, local paths) have none.
std::optional<QUrl> browserURL(const QString& remoteURL);

}
