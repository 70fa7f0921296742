#pragma once

#include <QByteArray>

// The generated histories of the history benchmarks, as `git fast-import` streams: the same every time
// (fixed seeds). Bump the version in a repository's path when its generator changes.
namespace HistoryStreams {

// 120,000 commits: a main line, up to 16 topic branches open at once, merges, some octopus merges, tags,
// remote-tracking branches.
QByteArray topics();

// 85,000 commits shaped like a large real project's: long-lived branches (main, and a maintenance line that
// is merged up into main), up to 300 topics open at once for thousands of commits each, and octopus merges of
// up to a dozen topics, so the graph is hundreds of lanes wide at its widest.
QByteArray wideProject();

}  // namespace HistoryStreams
