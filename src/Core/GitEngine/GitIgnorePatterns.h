#pragma once

#include <QString>

// Lines for an ignore file that match what one person chose and nothing else. Git reads an ignore line as
// a pattern: "*", "?", "[" and "\" are wildcards or escapes, a leading "#" makes a comment, a leading "!" a
// negation, trailing blanks are dropped, and a line without an inner "/" matches at every depth. So a
// name is escaped character by character, and a path is anchored at the repository root with a leading
// "/". Spaces and tabs that end a name become one-character classes ("[ ]"), which survive the trimming
// that git and the ignore-file writer apply to the end of a line.
namespace GitIgnorePatterns {

// That file (or folder) at that path only; `relativePath` is relative to the repository root.
QString forPath(const QString& relativePath);

// That folder and everything in it, and no file of the same name.
QString forFolder(const QString& relativeFolder);

// Every file whose name ends with "." and `extension`, in every folder.
QString forExtension(const QString& extension);

}  // namespace GitIgnorePatterns
