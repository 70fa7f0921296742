/*
 * Provides one fixed analytics snapshot, the same on every call, with no clock or repository
 * behind it, so pictures drawn from it can be compared. Totals, contributors and languages are
 * written out, while the weekly and hourly series are computed by loops.
 */
#pragma once

#include "Core/Models/AnalyticsCIModels.h"

#include <QDateTime>
#include <QTimeZone>

// A snapshot with every card filled, as a busy repository gives it.
inline RepoAnalyticsSnapshot busyRepositorySnapshot() {
    // hourActivity starts empty here and gets its 24 values from the loop below.
    RepoAnalyticsSnapshot snapshot{.totalCommits = 1500,
                                   .totalContributors = 23,
                                   .totalTrackedFiles = 842,
                                   .repoDiskSizeText = "14.62 MiB",
                                   .objectSummaryText = "9731 packed objects",
                                   .weekdayActivity = {12, 260, 301, 288, 276, 240, 31},
                                   .hourActivity = {}};
    // A Sunday at midnight. In UTC no clock change can shift the later week starts away from
    // midnight.
    const QDateTime firstWeek(QDate(2024, 1, 7), QTime(0, 0), QTimeZone::utc());
    const int weekly[] = {38, 52, 41, 66, 72, 58, 49, 61, 80, 77, 45, 39, 55, 63, 70, 84, 91, 67, 58, 62, 71, 66, 49, 53, 60, 74};
    // The bound must match the 26 values above. The last start is 25 weeks on, 30 June 2024.
    for (int week = 0; week < 26; ++week) {
        const QDateTime start = firstWeek.addDays(7 * week);
        // The start time in seconds serves as the id, which keeps it unique per week.
        snapshot.weeklyActivity.append({.id = QString::number(start.toSecsSinceEpoch()), .weekStart = start,
                                        .commitCount = weekly[week]});
    }
    // Three stretches: hours 0 to 6 give their own number, 7 to 18 swing between 40 and 88 (hour
    // 9: 40 + 4 * 12), and 19 to 23 fall from 11 to 9 by integer division.
    for (int hour = 0; hour < 24; ++hour) snapshot.hourActivity.append(hour < 7 ? hour : (hour < 19 ? 40 + (hour % 5) * 12 : 20 - hour / 2));
    // Sorted by commits. The five add up to 1365, below the total of 1500, and the last one has no
    // email.
    snapshot.topContributors = {
        {.name = "Ann Lindqvist", .email = "ann@kelvo.dev", .commitCount = 612, .additions = 48211, .deletions = 19034},
        {.name = "Bob Okafor", .email = "bob@kelvo.dev", .commitCount = 403, .additions = 30122, .deletions = 22010},
        {.name = "Chen Wei", .email = "chen.wei@example.org", .commitCount = 251, .additions = 12877, .deletions = 6001},
        {.name = "dependabot[bot]", .email = "49699333+dependabot[bot]@users.noreply.github.com", .commitCount = 97,
         .additions = 1203, .deletions = 1188},
        {.name = "Dana", .email = "", .commitCount = 2, .additions = 4, .deletions = 1},
    };
    // Sorted by file count, and the counts add up to the 842 tracked files above, so a change here
    // needs one there. Two entries share a colour.
    snapshot.languageBreakdown = {
        {.language = "Swift", .fileCount = 310, .colorHex = "#F05138"},
        {.language = "C/C++", .fileCount = 188, .colorHex = "#64748B"},
        {.language = "Markdown", .fileCount = 97, .colorHex = "#0EA5E9"},
        {.language = "JSON", .fileCount = 80, .colorHex = "#22C55E"},
        {.language = "YAML/TOML", .fileCount = 61, .colorHex = "#A855F7"},
        {.language = "Shell", .fileCount = 40, .colorHex = "#10B981"},
        {.language = "Assets", .fileCount = 33, .colorHex = "#EC4899"},
        {.language = "Other", .fileCount = 21, .colorHex = "#64748B"},
        {.language = "Docker", .fileCount = 8, .colorHex = "#2496ED"},
        {.language = "Python", .fileCount = 4, .colorHex = "#3776AB"},
    };
    return snapshot;
}
