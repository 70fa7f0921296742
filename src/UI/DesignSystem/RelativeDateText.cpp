/*
 * Turns the seconds between two moments into a short English phrase, counted in the largest unit
 * that fits and rounded down.
 */
#include "UI/DesignSystem/RelativeDateText.h"

namespace {

QString countOf(qint64 count, const char* unit) {
    return count == 1 ? QStringLiteral("1 %1 ago").arg(QLatin1String(unit))
                      : QStringLiteral("%1 %2s ago").arg(count).arg(QLatin1String(unit));
}

}  // namespace

QString relativeDateText(const QDateTime& date, const QDateTime& now) {
    if (!date.isValid()) return {};
    const qint64 seconds = date.secsTo(now);
    constexpr qint64 minute = 60, hour = 60 * minute, day = 24 * hour;
    if (seconds < minute) return QStringLiteral("just now");
    if (seconds < hour) return countOf(seconds / minute, "minute");
    if (seconds < day) return countOf(seconds / hour, "hour");
    // Days are full 24-hour spans, not calendar days: 47 hours ago is "yesterday". Months count as
    // 30 days, so 364 days give "12 months ago".
    const qint64 days = seconds / day;
    if (days == 1) return QStringLiteral("yesterday");
    if (days < 7) return countOf(days, "day");
    if (days < 30) return countOf(days / 7, "week");
    if (days < 365) return countOf(days / 30, "month");
    return countOf(days / 365, "year");
}
