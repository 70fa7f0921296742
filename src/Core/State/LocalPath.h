#pragma once

#include <QString>

// A repository's stored path with a leading "~" (alone or followed by "/") replaced by the user's home
// folder; any other path is returned as it is.
QString expandedLocalPath(const QString& storedPath);

// The inverse, for storing: a path inside the user's home folder with the home folder written "~"; any
// other path (and every path when the home folder is the root) is returned as it is.
QString abbreviatedLocalPath(const QString& path);

// The standardised form of a stored path: "~" expanded, "." and ".." components removed; links stay.
QString standardisedLocalPath(const QString& storedPath);

// `path` with every symbolic link resolved, or `path` itself when it does not exist.
QString linkResolvedPath(const QString& path);
