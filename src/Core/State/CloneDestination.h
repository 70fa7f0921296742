#pragma once

#include <QString>

#include <optional>

// Where a clone goes: a directory named by the person, made inside a chosen parent folder. The name must
// be one folder name, so a clone can never land in the parent itself or outside it.

// Why `folderName` cannot name the clone's directory, or none when it can. Only the shape is checked
// (not empty, no "/", not "." or "..", no control characters); a name of spaces is a name.
std::optional<QString> cloneDirectoryNameProblem(const QString& folderName);

// `parent` with `folderName` appended as one more path component; an empty name gives `parent` itself.
QString cloneDestinationPath(const QString& parent, const QString& folderName);
