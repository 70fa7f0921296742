#pragma once

#include <QString>
#include <QStringList>

// A repository-relative path as one pathspec argument (after "--") that names exactly that path. Git
// reads a plain pathspec as a pattern: "*.txt" would also name "b.txt", and "[ab].c" would name "a.c", so
// staging or discarding such a file would reach files nobody chose. The "literal" magic turns that off.
QString literalPathspec(const QString& path);

// Each of `paths` as such a pathspec, in the given order.
QStringList literalPathspecs(const QStringList& paths);
