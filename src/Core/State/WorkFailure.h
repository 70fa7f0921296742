#pragma once

#include <QFuture>
#include <QString>

// The description of the failure a finished piece of git work ended with, git's or a file's; empty when
// it succeeded. Main thread, after the work has finished.
QString workFailureDescription(const QFuture<void>& done);
