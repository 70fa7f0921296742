#pragma once

#include <QString>

// A repository-relative path as one pathspec argument (after "--") that names exactly that path. Git
// reads a plain pathspec as a pattern: "*.txt" would also name "b.txt", and "[ab].c" would name "a.c", so
// staging or discarding such a file would reach files nobody chose. The "literal" magic turns that off.
QString literalPathspec(const QString& path);
