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

// "--src-prefix=a/" and "--dst-prefix=b/": a diff's file headers name their paths "a/<path>" and
// "b/<path>" whatever diff.noprefix or diff.mnemonicPrefix say, for every diff that is read by those
// headers (the offline explanation and review find their files by "+++ b/") or applied by git apply.
QStringList pinnedPathPrefixes();
