#pragma once

#include <QStringList>

// The options of every unified diff that is parsed into hunks (git diff, git show): the output format is
// pinned against user configuration (colour, external diff tools, text conversion, whose converted text
// would not apply as a patch), and the context width is "-U" with the line count as one argument.
QStringList unifiedDiffOptions(int contextLines);
