#pragma once

#include <QString>

// The absolute path of `relativePath` inside the working tree at `root`. Refuses a path that leaves the
// tree, by ".." or by a folder that is a symbolic link to somewhere else, or that names the tree itself,
// with GitCLIError::invalidArgument.
QString pathInsideWorkingTree(const QString& root, const QString& relativePath);
