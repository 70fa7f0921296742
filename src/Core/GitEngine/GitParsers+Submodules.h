#pragma once

#include "Core/Models/ToolModels.h"

#include <QChar>
#include <QList>
#include <QStringView>

#include <optional>

// Readers of `git submodule status` and of a `.gitmodules` file. Pure functions that never throw.
namespace GitParsers {

// One line of `submodule status`: "<status><hash> <path>", followed by " (<description>)" for a submodule
// that is checked out. The path is everything up to that description, so a path with blanks (at its ends
// too) stays whole
// (git names the commit of a checked-out submodule with a ref or a hash, which never holds a blank).
struct SubmoduleStatusLine {
    QChar status;  // ' ' clean, '+' another commit checked out, '-' not initialised, 'U' conflicted
    QStringView sha;
    QStringView path;
};
// None for a line that holds no hash and path.
std::optional<SubmoduleStatusLine> readSubmoduleStatusLine(QStringView line);

// The submodules of `submodule status`, in output order, each joined by path with the URL and branch
// its `.gitmodules` section gives (empty when it gives none), as git reads that file: `gitmodulesConfig`
// is the output of `git config -z -f .gitmodules --list`, so quoting, escapes, comments and the casing of
// keys are git's own.
QList<SubmoduleDetail> parseSubmoduleDetails(QStringView statusOutput, QStringView gitmodulesConfig);

}  // namespace GitParsers
