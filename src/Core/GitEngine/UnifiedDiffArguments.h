#pragma once

#include <QStringList>

// The context width that stands for the whole file: a diff asked for with it shows every line of the file,
// however far apart its changes are.
constexpr int fullFileContextLines = 99;

// The options of every unified diff that is parsed into hunks (git diff, git show): the output format is
// pinned against user configuration (colour, external diff tools, text conversion, whose converted text
// would not apply as a patch), and the context width is "-U" with the line count as one argument (the
// longest a file can be for fullFileContextLines). `ignoreWhitespace` adds "-w".
QStringList unifiedDiffOptions(int contextLines, bool ignoreWhitespace = false);
