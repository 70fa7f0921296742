#pragma once

#include <QString>

// A repository's stored path with a leading "~" (alone or followed by "/") replaced by the user's home
// folder; any other path is returned as it is.
QString expandedLocalPath(const QString& storedPath);
