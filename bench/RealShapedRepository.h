#pragma once

#include <QString>

// A checked-out repository shaped like a long-lived public project rather than a bare history: 85,000
// commits with topic merges, about 900 annotated release tags, 4,000 tracked files in 200 folders, an
// initialised submodule (so `git submodule status` runs in full), an upstream with its remote-tracking
// branch, a changed file and untracked files. Made once with `git fast-import` and kept under /tmp, keyed by
// a version, so reruns start at once. Bump the version when the generator changes.
namespace RealShapedRepository {

// The working tree, made on first use (false when git fails).
bool ensure();
QString path();

}  // namespace RealShapedRepository
