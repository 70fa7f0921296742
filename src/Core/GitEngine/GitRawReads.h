#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"

#include <QByteArray>
#include <QFuture>
#include <QStringList>

#include <optional>

// Starts a git run whose raw standard output is the result (a blob, an image), on the git run pool, so that
// several reads of one operation run at the same time. None when git fails or cannot be started.
QFuture<std::optional<QByteArray>> startRawRead(const GitCLIExecutor& cli, const QString& folder,
                                                QStringList arguments);

// The blob `object` names (a revision, ":" and a path), read only when git gives its size as at most
// `maxBytes`: the size is asked first, so a larger blob is never read at all (isTooLarge), and the read is
// bounded as well, should the revision move in between. Nothing when `object` names no blob.
GitCLIExecutor::BoundedRawData readBlobWithin(const GitCLIExecutor& cli, const QString& folder, const QString& object,
                                              qsizetype maxBytes);
// The same read, started on the git run pool.
QFuture<GitCLIExecutor::BoundedRawData> startBlobRead(const GitCLIExecutor& cli, const QString& folder, QString object,
                                                      qsizetype maxBytes);
// The blob `object` names (an index stage ":2:<path>", a revision ":" and a path) in the form git checks
// it out at that path: through the path's smudge filter and line-ending conversion. Its stored size is
// asked first as above; the checked-out form may be larger (a CR LF file, a filter), so the read itself
// stops at `maxBytes` as well (isTooLarge).
QFuture<GitCLIExecutor::BoundedRawData> startCheckoutFormRead(const GitCLIExecutor& cli, const QString& folder,
                                                              QString object, qsizetype maxBytes);
