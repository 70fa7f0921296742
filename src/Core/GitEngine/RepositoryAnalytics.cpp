/*
 * Turns three blocks of text, a commit log, a list of tracked paths and labelled object counts,
 * into one RepoAnalyticsSnapshot. aggregateLog walks the log once: a header line picks the current
 * contributor, and the added and deleted counts below it go to that contributor. The LogTotals it
 * fills are then sorted and cut into the lists of the snapshot. The tracked paths feed the
 * language breakdown, and their number also serves as summary text when no packed count is given.
 * The log must be produced with logFormatArgument, because the parser relies on its prefix and
 * field order. Lines that do not parse are skipped without an error.
 */
#include "Core/GitEngine/RepositoryAnalytics.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/TextLines.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace RepositoryAnalytics {

namespace {

constexpr qsizetype weeklyPointLimit = 26;
constexpr qsizetype contributorLimit = 20;
constexpr qsizetype languageLimit = 10;
// Author times beyond about three thousand years either way are no real commits; they count in no bucket.
constexpr double largestAuthorTime = 1e11;

// Marks a header line in the log and must stay equal to the start of logFormatArgument. Lines
// without it are read as numstat lines.
constexpr QStringView headerPrefix = u"COMMIT\x1f";

struct Contributor {
    QString name;
    // Lower-cased. When it is empty, the contributor was identified by the lower-cased name
    // instead.
    QString email;
    // The sums are kept in 64 bits and narrowed only in topContributors, so large line counts do
    // not wrap while adding up.
    qint64 commits = 0;
    qint64 additions = 0;
    qint64 deletions = 0;
};

struct LocalBuckets {
    int weekday = 0;  // 0 = Sunday
    int hour = 0;
    qint64 weekStart = 0;  // seconds since 1970 of the Sunday 00:00 that starts the week
};

// A decimal integer with an optional sign and nothing else; none for any other text or on overflow.
std::optional<qint64> strictInteger(QStringView text) {
    qsizetype index = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        index = 1;
    }
    // Reached with nothing left to read for empty text and for a lone sign.
    if (index == text.size()) return std::nullopt;
    qint64 value = 0;
    for (; index < text.size(); ++index) {
        const char16_t digit = text[index].unicode();
        if (digit < u'0' || digit > u'9') return std::nullopt;
        // Tests before multiplying, so value never overflows. With 922337203685477580 read so far,
        // a next digit 7 still fits, since (max - 7) / 10 is that same number, but for 8 the bound
        // drops to 922337203685477579 and the text is refused. The sign is applied last, so the
        // lowest qint64 value is refused too.
        if (value > (std::numeric_limits<qint64>::max() - (digit - u'0')) / 10) return std::nullopt;
        value = value * 10 + (digit - u'0');
    }
    return negative ? -value : value;
}

// Seconds since 1970 as git prints them; a decimal fraction or exponent is accepted too.
std::optional<double> authorTime(QStringView text) {
    // Tests whether a number was read, not its value, so a time of 0 is accepted. An integer too
    // long for qint64 falls through and is read as a double.
    if (const auto whole = strictInteger(text)) return double(*whole);
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Local weekday, hour and week of commit times. Asking the time zone is the slow part, and commits come
// many to a day, so the last local day is kept with its bounds: a time inside a day of exactly 24 hours
// (no change of offset) takes its hour from the seconds since that midnight.
class LocalCalendar {
public:
    std::optional<LocalBuckets> buckets(double secondsSince1970) {
        // Must come before the cast below, because converting a double outside the qint64 range is
        // undefined.
        if (std::fabs(secondsSince1970) > largestAuthorTime) return std::nullopt;
        // Rounds down rather than toward zero, so that times before 1970 stay in the second they
        // belong to: -0.5 becomes -1, not 0.
        const auto seconds = qint64(std::floor(secondsSince1970));
        // The end is exclusive, as it is the midnight of the next day. A time 49500 seconds after
        // midnight gives hour 13.
        if (m_day && seconds >= m_day->start && seconds < m_day->end)
            return LocalBuckets{m_day->weekday, int((seconds - m_day->start) / 3600), m_day->weekStart};

        const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
        if (!local.isValid()) return std::nullopt;
        const QDate date = local.date();
        // Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0 and leaves the
        // other days alone. It is also the number of days back to the Sunday that starts the week.
        const int weekday = date.dayOfWeek() % 7;
        // Built from the date, not by subtracting whole days of seconds. In a week where the
        // offset changes, subtraction would land an hour off for the days after the change and
        // split one week over two keys.
        const QDateTime weekStart(date.addDays(-weekday), QTime(0, 0), Qt::LocalTime);
        if (!weekStart.isValid()) return std::nullopt;
        const LocalBuckets found{weekday, local.time().hour(), weekStart.toSecsSinceEpoch()};

        const QDateTime midnight(date, QTime(0, 0), Qt::LocalTime);
        const QDateTime nextMidnight(date.addDays(1), QTime(0, 0), Qt::LocalTime);
        // A day that fails the test below leaves nothing cached, so its times go through the time
        // zone one by one. On a 23-hour day whose clock skips from 02:00 to 03:00, 15:00 is only
        // 14 hours after midnight, and the shortcut would answer 14.
        m_day.reset();
        if (midnight.isValid() && nextMidnight.isValid() && midnight.time() == QTime(0, 0) &&
            midnight.secsTo(nextMidnight) == 24 * 3600 && midnight.toSecsSinceEpoch() <= seconds) {
            m_day = Day{midnight.toSecsSinceEpoch(), nextMidnight.toSecsSinceEpoch(), weekday, found.weekStart};
        }
        return found;
    }

private:
    struct Day {
        qint64 start = 0;  // the local midnight that begins the day, as seconds since 1970
        qint64 end = 0;
        int weekday = 0;
        qint64 weekStart = 0;
    };
    std::optional<Day> m_day;
};

struct LogTotals {
    int commitCount = 0;
    QList<Contributor> contributors;  // in the order first seen, newest commit first
    // Commits per week, keyed by LocalBuckets::weekStart. Weeks without commits have no entry.
    QHash<qint64, int> weeks;
    std::array<int, 7> weekdays{};
    std::array<int, 24> hours{};
};

// Splits at the first two tabs: "12\t3\tsrc/a.cpp" adds 12 and 3. The path is never looked at, so
// tabs inside it do no harm. Both counts are parsed before either is added, so a line counts in
// full or not at all.
void addNumstatLine(QStringView line, Contributor& contributor) {
    const qsizetype firstTab = line.indexOf(u'\t');
    if (firstTab < 0) return;
    const qsizetype secondTab = line.indexOf(u'\t', firstTab + 1);
    const QStringView added = line.first(firstTab);
    const QStringView deleted =
        secondTab < 0 ? line.sliced(firstTab + 1) : line.sliced(firstTab + 1, secondTab - firstTab - 1);
    const auto additions = strictInteger(added);
    const auto deletions = strictInteger(deleted);
    if (!additions || !deletions) return;  // a binary file's "-" counts, or no numstat line at all
    contributor.additions += *additions;
    contributor.deletions += *deletions;
}

// The name, e-mail and time fields of a header line after "COMMIT" and its separator; none with fewer than
// four fields. Further fields are ignored.
struct HeaderFields {
    QStringView name;
    QStringView email;
    QStringView time;
};

std::optional<HeaderFields> headerFields(QStringView line) {
    const QStringView rest = line.sliced(headerPrefix.size());
    const qsizetype nameEnd = rest.indexOf(GitOutputText::fieldSeparator);
    if (nameEnd < 0) return std::nullopt;
    const qsizetype emailEnd = rest.indexOf(GitOutputText::fieldSeparator, nameEnd + 1);
    if (emailEnd < 0) return std::nullopt;
    qsizetype timeEnd = rest.indexOf(GitOutputText::fieldSeparator, emailEnd + 1);
    // The time may be the last field, in which case it runs to the end of the line.
    if (timeEnd < 0) timeEnd = rest.size();
    return HeaderFields{rest.first(nameEnd), rest.sliced(nameEnd + 1, emailEnd - nameEnd - 1),
                        rest.sliced(emailEnd + 1, timeEnd - emailEnd - 1)};
}

LogTotals aggregateLog(QStringView log) {
    LogTotals totals;
    // Maps the lower-cased e-mail, or the lower-cased name when the e-mail is empty, to a position
    // in totals.contributors. Positions are stored instead of pointers because the list can move
    // its elements as it grows.
    QHash<QString, qsizetype> contributorIndex;
    // The contributor of each spelling seen, keyed by the raw field (views into `log`, which outlives the
    // table): most commits repeat a spelling, and only a new one is lower-cased.
    QHash<QStringView, qsizetype> byEmail;
    QHash<QStringView, qsizetype> byName;
    // Empty until the first header has been read, so numstat lines before it are dropped.
    std::optional<qsizetype> current;
    LocalCalendar calendar;

    // Only the line feed ends a line: a name may hold any other line-breaking character.
    qsizetype start = 0;
    while (start < log.size()) {
        qsizetype end = log.indexOf(u'\n', start);
        // The last line may lack a line feed. start then becomes log.size() + 1, which ends the
        // loop.
        if (end < 0) end = log.size();
        const QStringView line = GitOutputText::withoutTrailingCarriageReturn(log.sliced(start, end - start));
        start = end + 1;

        if (!line.startsWith(headerPrefix)) {
            if (current) addNumstatLine(line, totals.contributors[*current]);
            continue;
        }
        const auto fields = headerFields(line);
        if (!fields) continue;
        ++totals.commitCount;

        QHash<QStringView, qsizetype>& spellings = fields->email.isEmpty() ? byName : byEmail;
        const QStringView spelling = fields->email.isEmpty() ? fields->name : fields->email;
        auto known = spellings.constFind(spelling);
        if (known == spellings.cend()) {
            const QString email = fields->email.toString().toLower();
            const QString key = email.isEmpty() ? fields->name.toString().toLower() : email;
            auto found = contributorIndex.constFind(key);
            if (found == contributorIndex.cend()) {
                // The log lists the newest commit first, so a contributor keeps the name of their latest commit.
                found = contributorIndex.insert(key, totals.contributors.size());
                totals.contributors.append(Contributor{.name = fields->name.toString(), .email = email});
            }
            known = spellings.insert(spelling, *found);
        }
        current = *known;
        ++totals.contributors[*current].commits;

        // The commit is already counted for the total and its contributor. An unusable time only
        // keeps it out of the weekday, hour and week counts, so those can sum to less than
        // commitCount.
        const auto time = authorTime(fields->time);
        if (!time) continue;
        const auto buckets = calendar.buckets(*time);
        if (!buckets) continue;
        ++totals.weekdays[buckets->weekday];
        ++totals.hours[buckets->hour];
        ++totals.weeks[buckets->weekStart];
    }
    return totals;
}

QList<WeeklyActivityPoint> weeklySeries(const QHash<qint64, int>& weeks) {
    QList<qint64> starts = weeks.keys();
    std::sort(starts.begin(), starts.end());
    // Drops the oldest weeks from the front: of 30 weeks the first 4 go. Since only weeks with
    // commits are present, the points can reach back further than 26 calendar weeks and may have
    // gaps.
    if (starts.size() > weeklyPointLimit) starts.remove(0, starts.size() - weeklyPointLimit);
    QList<WeeklyActivityPoint> points;
    points.reserve(starts.size());
    for (const qint64 start : starts) {
        points.append({.id = QString::number(start),
                       .weekStart = QDateTime::fromSecsSinceEpoch(start, QTimeZone::utc()),
                       .commitCount = weeks.value(start)});
    }
    return points;
}

int clampedToInt(qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Most commits first; among equal counts the contributor of the newer commit comes first.
QList<ContributorStat> topContributors(QList<Contributor> contributors) {
    std::stable_sort(contributors.begin(), contributors.end(),
                     [](const Contributor& a, const Contributor& b) { return a.commits > b.commits; });
    QList<ContributorStat> top;
    // first() requires a length no greater than the list, hence the minimum for repositories with
    // fewer contributors.
    for (const Contributor& contributor : contributors.first(std::min(contributors.size(), contributorLimit))) {
        top.append({.name = contributor.name,
                    .email = contributor.email,
                    .commitCount = clampedToInt(contributor.commits),
                    .additions = clampedToInt(contributor.additions),
                    .deletions = clampedToInt(contributor.deletions)});
    }
    return top;
}

// Most files first; equal counts by language name.
QList<LanguageStat> languageBreakdown(const QList<QStringView>& paths) {
    QHash<QString, int> counts;
    for (const QStringView path : paths) ++counts[classifyLanguageName(path)];
    QList<LanguageStat> languages;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        languages.append({.language = it.key(), .fileCount = it.value(), .colorHex = colorHex(it.key())});
    // The hash yields its entries in no fixed order. Comparing names on equal counts makes the
    // result, and which languages survive the cut, the same on every run.
    std::sort(languages.begin(), languages.end(), [](const LanguageStat& a, const LanguageStat& b) {
        return a.fileCount != b.fileCount ? a.fileCount > b.fileCount : a.language < b.language;
    });
    if (languages.size() > languageLimit) languages.resize(languageLimit);
    return languages;
}

struct ObjectTexts {
    QString diskSize;
    QString summary;
};

// Reads lines such as "size-pack: 1.20 MiB" by their label; if a label occurs twice, the later
// line wins. The pack size is preferred, then the loose size, then a dash. A count of 0 after
// "in-pack:" is still text, so it gives "0 packed objects"; only a missing or empty value falls
// back to the tracked files.
ObjectTexts objectTexts(QStringView objectCounts, qsizetype trackedFileCount) {
    QString packSize;
    QString looseSize;
    QString inPack;
    const auto valueAfter = [](QStringView line, QStringView label) {
        return TextLines::trimmedSpacesAndTabs(line.toString().remove(label.toString()));
    };
    for (const QStringView line : TextLines::split(objectCounts)) {
        if (line.startsWith(u"size-pack:"))
            packSize = valueAfter(line, u"size-pack:");
        else if (line.startsWith(u"size:"))
            looseSize = valueAfter(line, u"size:");
        else if (line.startsWith(u"in-pack:"))
            inPack = valueAfter(line, u"in-pack:");
    }
    ObjectTexts texts;
    if (!packSize.isEmpty() && packSize != u"0 bytes")
        texts.diskSize = packSize;
    else if (!looseSize.isEmpty())
        texts.diskSize = looseSize;
    else
        texts.diskSize = QStringLiteral("\u2014");
    texts.summary = inPack.isEmpty() ? QString::number(trackedFileCount) + QStringLiteral(" tracked files")
                                     : inPack + QStringLiteral(" packed objects");
    return texts;
}

struct LanguageRule {
    QStringView language;
    QList<QStringView> extensions;
};

// Extensions are listed in lower case and without the dot, the form classifyLanguageName compares
// against, and the first matching rule wins. The array size must follow the number of rows: too
// many do not compile, too few leave empty rules at the end.
const std::array<LanguageRule, 18>& languageRules() {
    static const std::array<LanguageRule, 18> rules{{
        {u"Swift", {u"swift"}},
        {u"TypeScript", {u"ts", u"tsx"}},
        {u"JavaScript", {u"js", u"jsx", u"mjs", u"cjs"}},
        {u"Python", {u"py"}},
        {u"Go", {u"go"}},
        {u"Rust", {u"rs"}},
        {u"HTML", {u"html", u"htm", u"vue", u"svelte"}},
        {u"CSS", {u"css", u"scss", u"sass", u"less"}},
        {u"JSON", {u"json"}},
        {u"YAML/TOML", {u"yml", u"yaml", u"toml"}},
        {u"Markdown", {u"md", u"mdx"}},
        {u"SQL", {u"sql"}},
        {u"Shell", {u"sh", u"bash", u"zsh"}},
        {u"Ruby", {u"rb"}},
        {u"PHP", {u"php"}},
        {u"Java/Kotlin", {u"java", u"kt", u"kts"}},
        {u"C/C++", {u"c", u"cpp", u"h", u"hpp", u"m", u"mm"}},
        {u"Assets", {u"svg", u"png", u"jpg", u"jpeg", u"webp", u"gif", u"ico"}},
    }};
    return rules;
}

}  // namespace

QString logFormatArgument() {
    // The order of name, e-mail and time is the one headerFields reads back, and the separator has
    // to match GitOutputText::fieldSeparator. A literal hex escape takes in all hex digits that
    // follow, so it matters that a percent sign comes after each one here.
    return QStringLiteral("--format=COMMIT\x1f%an\x1f%ae\x1f%at");
}

RepoAnalyticsSnapshot aggregate(QStringView log, QStringView trackedFiles, QStringView objectCounts) {
    const LogTotals totals = aggregateLog(log);

    QList<QStringView> paths;
    for (const QStringView line : TextLines::split(trackedFiles))
        if (!line.isEmpty()) paths.append(line);
    const ObjectTexts texts = objectTexts(objectCounts, paths.size());

    return RepoAnalyticsSnapshot{
        .totalCommits = totals.commitCount,
        .totalContributors = int(totals.contributors.size()),
        .totalTrackedFiles = int(paths.size()),
        .repoDiskSizeText = texts.diskSize,
        .objectSummaryText = texts.summary,
        .weeklyActivity = weeklySeries(totals.weeks),
        .weekdayActivity = QList<int>(totals.weekdays.cbegin(), totals.weekdays.cend()),
        .hourActivity = QList<int>(totals.hours.cbegin(), totals.hours.cend()),
        .topContributors = topContributors(totals.contributors),
        .languageBreakdown = languageBreakdown(paths),
    };
}

QString classifyLanguageName(QStringView path) {
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and takes the whole path.
    const QString name = path.sliced(path.lastIndexOf(u'/') + 1).toString().toLower();
    // Checked before the extension, since "Dockerfile.dev" would otherwise be looked up as "dev"
    // and end up as "Other".
    if (name == u"dockerfile" || name.startsWith(u"dockerfile.")) return QStringLiteral("Docker");
    // Only the part after the last dot counts: "archive.tar.gz" is looked up as "gz" and
    // ".gitignore" as "gitignore", and both give "Other".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return QStringLiteral("Other");
    const QStringView extension = QStringView(name).sliced(dot + 1);
    for (const LanguageRule& rule : languageRules()) {
        for (const QStringView candidate : rule.extensions)
            if (extension == candidate) return rule.language.toString();
    }
    return QStringLiteral("Other");
}

QString colorHex(QStringView language) {
    // Keys must match the names that classifyLanguageName returns. Names without an entry, such as
    // "Ruby", "C/C++" and "Other", share the default colour below.
    static const QHash<QString, QString> colors{
        {"Swift", "#F05138"},    {"TypeScript", "#3178C6"}, {"JavaScript", "#F7DF1E"}, {"Python", "#3776AB"},
        {"Go", "#00ADD8"},       {"Rust", "#DEA584"},       {"HTML", "#E34F26"},       {"CSS", "#563D7C"},
        {"JSON", "#22C55E"},     {"YAML/TOML", "#A855F7"},  {"Markdown", "#0EA5E9"},   {"SQL", "#EAB308"},
        {"Shell", "#10B981"},    {"Docker", "#2496ED"},     {"Assets", "#EC4899"},
    };
    return colors.value(language.toString(), QStringLiteral("#64748B"));
}

}  // namespace RepositoryAnalytics
