#pragma once

// Reading `git log` output into the commits the history shows.
//
// The parser expects the output of git run (never through a shell) with these options; the revision
// selection and limit are the caller's. The full history, for example, is the argument vector
//
//     "log" "--no-color" "--no-show-signature" "--decorate=full" "--encoding=UTF-8"
//     "--exclude=refs/stash" "--all" "--topo-order" "-n" "<limit>" "<format>"
//
// where <format> is ONE argument of 44 characters: "--format=" followed by the placeholders
//
//     %H  %P  %an  %ae  %aI  %D  %s  %b  %G?  %GS
//
// with the character U+001F (unit separator) between each two of them and the character U+001E (record
// separator) after the last, so every commit ends with U+001E. The file history ("log" "--follow" ...)
// leaves out "%G?" and "%GS" (36 characters); its commits come out unsigned.
//
// The four options pin what user configuration could otherwise change: colour codes, signature checks
// printed into the log (log.showSignature), a non-UTF-8 output encoding (i18n.logOutputEncoding), and
// shortened ref names. Full ref names are what make decorations unambiguous: a local branch "bugfix/x"
// ("refs/heads/bugfix/x") and a remote-tracking branch "origin/x" ("refs/remotes/origin/x") look alike
// once shortened.

#include "Core/Models/CommitModels.h"

#include <QList>
#include <QStringView>

namespace GitParsers {

// Commits in output order (git's order), each with its ref badges and its row of the commit graph, laid out
// over exactly the commits of this one output. Records with fewer than 7 fields are dropped; an author
// date that is not strict ISO 8601 without fractional seconds becomes the current time.
QList<Commit> parseCommitLog(QStringView output);

// The badges of one "%D" text as `--decorate=full` prints it, in its order:
//   "HEAD -> refs/heads/x"  -> "HEAD" (head), then "x" (localBranch)
//   "HEAD"                  -> "HEAD" (head), a detached HEAD
//   "tag: refs/tags/v1"     -> "v1" (tag)
//   "refs/heads/x/y"        -> "x/y" (localBranch)
//   "refs/remotes/origin/y" -> "origin/y" (remoteBranch); a remote's symbolic ".../HEAD" gives no badge
// Anything else (refs/stash, other namespaces, git's "grafted" and "replaced" marks) gives no badge.
QList<CommitRefBadge> parseDecorations(QStringView decorations);

} // namespace GitParsers
