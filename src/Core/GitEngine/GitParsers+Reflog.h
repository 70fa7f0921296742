#pragma once

#include "Core/Models/RefModels.h"

#include <QList>
#include <QStringView>

// Readers of HEAD's reflog and of a file's blame. Pure functions that never throw: lines they cannot read
// are skipped or ignored. Each documents the git arguments whose output it reads (the words after `git`,
// one argument each; "%x1f" is git's escape for the field separator U+001F).
namespace GitParsers {

// HEAD's reflog, newest first.
//   reflog -n <limit> --no-show-signature --date=iso-strict --format=%H%x1f%gd%x1f%gs
// Git has no placeholder for the date of a reflog entry; "--date=iso-strict" makes "%gd" print the entry's
// own time ("HEAD@{2024-05-01T12:30:00+02:00}"), which differs from its commit's dates after a checkout
// or reset. The selector that names the entry by its position ("HEAD@{3}") is then rebuilt from the
// line's position, so the output must start at the newest entry and hold one line per entry
// ("--no-show-signature" keeps signature checks out of it).
QList<ReflogEntry> parseReflog(QStringView output);

// One record per line of the blamed file, in file order.
//   blame --line-porcelain <ref> -- <path>
// Plain "--porcelain" output reads the same: a commit's details are remembered from its first line.
QList<BlameLine> parseBlamePorcelain(QStringView output);

}  // namespace GitParsers
