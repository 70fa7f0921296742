#pragma once

#include "Core/Models/AnalyticsCIModels.h"

#include <QString>
#include <QStringView>

// Turns the three reads of an analytics run into one snapshot, each in a single pass. Never throws:
// lines that match nothing are skipped, and an empty read gives zeros, empty lists and placeholder texts.
namespace RepositoryAnalytics {

// The log read's format: "COMMIT", author name, author e-mail and author time, separated by U+001F.
QString logFormatArgument();

// `log` is `git log --format=<logFormatArgument()> --numstat`, newest commit first; `trackedFiles` is
// `git ls-files`; `objectCounts` is `git count-objects -vH`. Time buckets use the local time zone, and
// weeks start on Sunday at 00:00.
RepoAnalyticsSnapshot aggregate(QStringView log, QStringView trackedFiles, QStringView objectCounts);

// The language of a tracked path, judged by its file name: "Docker" for Dockerfiles, else by the
// lower-cased extension; "Other" when nothing matches.
QString classifyLanguageName(QStringView path);
// The chart colour of a language as "#RRGGBB"; slate for languages without a colour of their own.
QString colorHex(QStringView language);

}  // namespace RepositoryAnalytics
