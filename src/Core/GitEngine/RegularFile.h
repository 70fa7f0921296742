#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The bytes of the regular file at `path`, or nothing when there is none, it cannot be read or it holds
// more than `maxBytes`. Anything else at the path (a symbolic link, a named pipe, a device, a folder) is
// not read, so a path in a working tree can neither block the caller nor lead it outside the tree; the
// size is checked before reading and no more than `maxBytes` bytes are read.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

// The same read, telling a file that was not read for its size from one that is not there, not regular or
// unreadable.
struct RegularFileRead {
    std::optional<QByteArray> bytes;
    bool isTooLarge = false;  // a regular file of more than `maxBytes`
};
RegularFileRead readBoundedRegularFile(const QString& path, qint64 maxBytes);
