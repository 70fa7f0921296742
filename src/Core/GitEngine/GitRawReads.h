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
// As startRawRead, reading at most `maxBytes`: none also when git writes more.
QFuture<std::optional<QByteArray>> startBoundedRawRead(const GitCLIExecutor& cli, const QString& folder,
                                                       QStringList arguments, qsizetype maxBytes);
