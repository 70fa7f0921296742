#include "Core/GitEngine/GitParsers+Log.h"

#include "Core/GitEngine/GitParsers+Lanes.h"
#include "Core/Models/RecordIdSequence.h"
#include "Core/Platform/LargeBuffer.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

namespace GitParsers {

namespace {

constexpr QChar recordSeparator(0x1E);
constexpr QChar fieldSeparator(0x1F);
constexpr int requiredFieldCount = 7;
constexpr int readFieldCount = 10;

// Two decimal digits at `position`, or -1 when either is not a digit.
int twoDigits(QStringView text, qsizetype position) {
    const char16_t tens = text[position].unicode();
    const char16_t ones = text[position + 1].unicode();
    if (tens < u'0' || tens > u'9' || ones < u'0' || ones > u'9') return -1;
    return (tens - u'0') * 10 + (ones - u'0');
}

// Days from 1970-01-01 to the given proleptic Gregorian date (the civil-from-days inverse).
qint64 daysSinceEpoch(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468;
}

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Strict internet date and time as git's %aI prints it: "YYYY-MM-DDTHH:MM:SS" followed by "Z" or by a
// numeric offset "+HH:MM" / "-HH:MM"; no fractional seconds, nothing around it. Hand-written because it
// runs once per commit of a history of any length, and because Qt::ISODate accepts more than this.
std::optional<QDateTime> parseInternetDateTime(QStringView text) {
    constexpr qsizetype baseLength = 19;
    if (text.size() != baseLength + 1 && text.size() != baseLength + 6) return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int century = twoDigits(text, 0);
    const int yearInCentury = twoDigits(text, 2);
    const int month = twoDigits(text, 5);
    const int day = twoDigits(text, 8);
    const int hour = twoDigits(text, 11);
    const int minute = twoDigits(text, 14);
    const int second = twoDigits(text, 17);
    if (century < 0 || yearInCentury < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const int year = century * 100 + yearInCentury;
    if (day > daysInMonth(year, month)) return std::nullopt;

    int offsetSeconds = 0;
    const QChar zone = text[baseLength];
    if (zone == u'Z') {
        if (text.size() != baseLength + 1) return std::nullopt;
    } else {
        if (text.size() != baseLength + 6 || (zone != u'+' && zone != u'-') || text[baseLength + 3] != u':')
            return std::nullopt;
        const int offsetHours = twoDigits(text, baseLength + 1);
        const int offsetMinutes = twoDigits(text, baseLength + 4);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59) return std::nullopt;
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (zone == u'-' ? -1 : 1);
    }
    const qint64 localSeconds = daysSinceEpoch(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return QDateTime::fromSecsSinceEpoch(localSeconds - offsetSeconds, Qt::UTC);
}

// One shared string per distinct text: a history repeats a few author names and e-mail addresses many
// thousand times, and each commit's hash was already read as a parent of a commit above it. Sharing them
// saves most of the allocations (and memory) of a long history. Keys view the output, which outlives the
// pool.
class TextPool {
public:
    QString text(QStringView text) {
        if (const auto found = m_texts.constFind(text); found != m_texts.cend()) return *found;
        QString owned = text.toString();
        m_texts.insert(text, owned);
        return owned;
    }

    // A hash read as a parent waits here for its own record, which takes it out again; so the pool holds
    // about as many hashes as the graph has open lines.
    QString parentHash(QStringView hash) { return text(hash); }
    QString commitHash(QStringView hash) {
        const auto found = m_texts.find(hash);
        if (found == m_texts.end()) return hash.toString();
        QString shared = std::move(*found);
        m_texts.erase(found);
        return shared;
    }

private:
    QHash<QStringView, QString> m_texts;
};

QStringList splitParents(QStringView field, TextPool& hashes) {
    QStringList parents;
    qsizetype start = 0;
    while (start < field.size()) {
        qsizetype end = field.indexOf(u' ', start);
        if (end < 0) end = field.size();
        if (end > start) parents.append(hashes.parentHash(field.sliced(start, end - start)));
        start = end + 1;
    }
    return parents;
}

void appendBadge(QList<CommitRefBadge>& badges, QStringView name, CommitRefBadge::Kind kind) {
    if (name.isEmpty()) return;
    CommitRefBadge badge;
    badge.name = name.toString();
    badge.kind = kind;
    badges.append(std::move(badge));
}

QStringView withoutPrefix(QStringView text, QStringView prefix) {
    return text.startsWith(prefix) ? text.sliced(prefix.size()) : text;
}

void appendDecorationBadges(QList<CommitRefBadge>& badges, QStringView item) {
    using Kind = CommitRefBadge::Kind;
    constexpr QStringView headArrow = u"HEAD -> ";
    constexpr QStringView tagMark = u"tag: ";
    constexpr QStringView localNamespace = u"refs/heads/";
    constexpr QStringView remoteNamespace = u"refs/remotes/";
    constexpr QStringView tagNamespace = u"refs/tags/";

    if (item.startsWith(headArrow)) {
        appendBadge(badges, u"HEAD", Kind::head);
        appendBadge(badges, withoutPrefix(item.sliced(headArrow.size()), localNamespace), Kind::localBranch);
    } else if (item == u"HEAD") {
        appendBadge(badges, item, Kind::head);
    } else if (item.startsWith(tagMark)) {
        appendBadge(badges, withoutPrefix(item.sliced(tagMark.size()), tagNamespace), Kind::tag);
    } else if (item.startsWith(localNamespace)) {
        appendBadge(badges, item.sliced(localNamespace.size()), Kind::localBranch);
    } else if (item.startsWith(remoteNamespace)) {
        // A remote's symbolic HEAD ("origin/HEAD") repeats the branch it points at.
        if (!item.endsWith(u"/HEAD")) appendBadge(badges, item.sliced(remoteNamespace.size()), Kind::remoteBranch);
    }
}

// How many commits to make room for, so the result is sized once: growing a list of large records step by
// step moves every record several times and touches far more memory than the result needs. The count of
// record separators is capped by what real records can take (a full hash and a date alone are 60
// characters), so text made of separators cannot ask for memory out of proportion to its own size.
qsizetype expectedRecordCount(QStringView output) {
    constexpr qsizetype shortestRealRecord = 60;
    const qsizetype cap = output.size() / shortestRealRecord + 1;
    qsizetype count = 0;
    for (qsizetype at = output.indexOf(recordSeparator); at >= 0 && count < cap;
         at = output.indexOf(recordSeparator, at + 1))
        ++count;
    return std::min(count + 1, cap);
}

} // namespace

QList<CommitRefBadge> parseDecorations(QStringView decorations) {
    QList<CommitRefBadge> badges;
    decorations = decorations.trimmed();
    qsizetype start = 0;
    while (start < decorations.size()) {
        qsizetype end = decorations.indexOf(u", ", start);
        if (end < 0) end = decorations.size();
        const QStringView item = decorations.sliced(start, end - start).trimmed();
        if (!item.isEmpty()) appendDecorationBadges(badges, item);
        start = end + 2;
    }
    return badges;
}

QList<Commit> parseCommitLog(QStringView output) {
    QList<Commit> commits;
    commits.reserve(expectedRecordCount(output));
    LargeBuffer::prepareForFilling(commits.data(), std::size_t(commits.capacity()) * sizeof(Commit));
    std::optional<QDateTime> now;  // read once, only when some date does not parse
    TextPool hashes;
    TextPool people;
    RecordIdSequence ids;

    qsizetype recordStart = 0;
    while (recordStart < output.size()) {
        qsizetype recordEnd = output.indexOf(recordSeparator, recordStart);
        if (recordEnd < 0) recordEnd = output.size();
        const QStringView record = output.sliced(recordStart, recordEnd - recordStart).trimmed();
        recordStart = recordEnd + 1;
        if (record.isEmpty()) continue;

        std::array<QStringView, readFieldCount> fields;
        int fieldCount = 0;
        qsizetype fieldStart = 0;
        while (fieldCount < readFieldCount) {
            qsizetype fieldEnd = record.indexOf(fieldSeparator, fieldStart);
            const bool last = fieldEnd < 0;
            if (last) fieldEnd = record.size();
            fields[fieldCount++] = record.sliced(fieldStart, fieldEnd - fieldStart);
            if (last) break;
            fieldStart = fieldEnd + 1;
        }
        if (fieldCount < requiredFieldCount) continue;

        Commit& commit = commits.emplace_back(Commit{.id = ids.next()});
        commit.sha = hashes.commitHash(fields[0]);
        commit.parentSHAs = splitParents(fields[1], hashes);
        commit.authorName = people.text(fields[2]);
        commit.authorEmail = people.text(fields[3]);
        if (auto date = parseInternetDateTime(fields[4])) {
            commit.date = *date;
        } else {
            if (!now) now = QDateTime::currentDateTimeUtc();
            commit.date = *now;
        }
        commit.refBadges = parseDecorations(fields[5]);
        commit.subject = fields[6].toString();
        if (fieldCount > 7) commit.body = fields[7].trimmed().toString();
        if (fieldCount > 8) commit.signatureStatus = commitSignatureStatusFromGitCode(fields[8]);
        if (fieldCount > 9) commit.signer = fields[9].trimmed().toString();
    }
    return computeDAGLanes(std::move(commits));
}

} // namespace GitParsers
