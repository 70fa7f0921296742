#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class RepositoryActor;

// Runs `arguments` (a "push" command; "--porcelain" is added after "push") and judges what it did per push
// URL by git's own report, not by its exit code alone: with several push URLs one may take the push while
// another already held it, and git may exit non-zero after every URL took it (a reference-transaction hook
// refusing the remote-tracking refs), when the push is done and git's words stay in the activity log.
// `remote` is the remote the push goes to, whose push URLs must each report the push done; empty where
// unknown, and then a non-zero exit is a failure. Answers whether any URL took anything (false when every
// URL already held it all). Throws GitCLIError with each refused ref, in git's words, and git's own text
// where a URL refused a ref or was not reached.
//
// `behindIsHeld`, where given, names a ref the push sends and the commit it sends there: a URL that refused it
// only as a non-fast-forward, and whose own tip of that ref (asked of the URL itself) contains the commit,
// already held it, as a branch merely behind its remote is already there.
struct BehindIsHeld {
    QString remoteRef;  // "refs/heads/s1"
    QString tip;        // the commit the push sends there
};
bool runJudgedPush(const RepositoryActor& actor, const QStringList& arguments, const QString& remote,
                   const std::function<void(const QString&)>& onProgress = {},
                   const std::optional<BehindIsHeld>& behindIsHeld = std::nullopt);
