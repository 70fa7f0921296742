/*
 * Asks git for the common ancestor and turns its text into an optional; comparisonOldSide gets
 * that far only in three-dot mode.
 */
#include "Core/GitEngine/MergeBase.h"

std::optional<QString> mergeBase(const GitCLIExecutor& cli, const QString& folder, const QString& first,
                                 const QString& second) {
    if (first.startsWith(u'-') || second.startsWith(u'-')) return std::nullopt;
    const auto output = cli.runRawData({"merge-base", "--end-of-options", first, second}, folder);
    // Absent and blank output both end as an empty string and so give none.
    const QString sha = output ? QString::fromLatin1(*output).trimmed() : QString();
    return sha.isEmpty() ? std::nullopt : std::optional(sha);
}

std::optional<QString> comparisonOldSide(const GitCLIExecutor& cli, const QString& folder, const QString& base,
                                         const QString& compare, bool useThreeDot) {
    if (!useThreeDot) return base;
    return mergeBase(cli, folder, base, compare);
}
