#pragma once

#include <QString>

#include <optional>

// Git keeps small text files of its own (a ".git" file naming a linked git directory, the log of a
// bisect session) that the actor reads directly instead of running git.
namespace GitDirectoryFiles {

// The text of the regular file at `path`, read as readRegularFile does (RegularFile.h) and decoded as
// UTF-8; nothing when there is no such file, it cannot be read, it is larger than any such file git
// writes, or it is not valid UTF-8.
std::optional<QString> readUTF8Text(const QString& path);

}  // namespace GitDirectoryFiles
