/*
 * Turns git's reflog and blame output into records. Reflog lines are read independently of each
 * other, apart from a running position that numbers the entries. Blame output is read as a small
 * state machine: a header line sets the hash and line number, detail lines fill in the current
 * commit, and a line starting with a tab emits one record from that state. Details are kept by
 * hash, so a commit described once serves its later lines too.
 */
#include "Core/GitEngine/GitParsers+Reflog.h"

#include "Core/GitEngine/GitOutputText.h"

#include <QHash>
#include <QString>

using namespace GitOutputText;

namespace GitParsers {

QList<ReflogEntry> parseReflog(QStringView output) {
    QList<ReflogEntry> entries;
    int position = -1;
    for (const QStringView line : nonEmptyLines(output)) {
        ++position;  // a line that is skipped still holds its entry's place
        const QList<QStringView> field = fields(line);
        if (field.size() < 3) continue;
        // "<ref>@{<date>}"
        const QStringView dated = field[1];
        const qsizetype at = dated.indexOf(u"@{");
        const QStringView refName = at > 0 ? dated.first(at) : QStringView(u"HEAD");
        // For "HEAD@{2024-05-01T12:30:00+02:00}" `at` is 4, so the date starts at index 6 and
        // loses its closing brace; without that brace the date text is empty.
        const QStringView dateText = at >= 0 && dated.endsWith(u'}') ? dated.sliced(at + 2).chopped(1) : QStringView();
        // "checkout: moving from main to topic", "commit (amend): fix typo"
        const QStringView subject = field[2];
        // Only the first colon splits: "commit: fix: typo" gives the action "commit" and the
        // message "fix: typo". Without a colon the whole subject becomes the message.
        const qsizetype colon = subject.indexOf(u':');
        entries.append(ReflogEntry{
            .selector = refName.toString() + QStringLiteral("@{") + QString::number(position) + u'}',
            .sha = field[0].toString(),
            .action = colon >= 0 ? subject.first(colon).trimmed().toString() : QStringLiteral("git"),
            .message = (colon >= 0 ? subject.sliced(colon + 1).trimmed() : subject).toString(),
            .date = parseISO8601DateOrNow(dateText),
        });
    }
    return entries;
}

namespace {

bool isHexDigit(QChar character) {
    return (character >= u'0' && character <= u'9') || (character >= u'a' && character <= u'f') ||
           (character >= u'A' && character <= u'F');
}

// The strict length and digit test keeps detail lines of three or more words, such as "committer
// Ann Lee", from being read as headers.
bool isCommitHash(QStringView text) {
    return text.size() == 40 && std::all_of(text.begin(), text.end(), isHexDigit);
}

struct CommitDetails {
    QString authorName = QStringLiteral("Unknown");
    QDateTime date = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    QString summary;
};

// Assigns only when the text differs, so the details that line-porcelain repeats before every line of a
// commit do not copy the same text again and again.
void assign(QString& target, QStringView text) {
    if (target != text) target = text.toString();
}

}  // namespace

QList<BlameLine> parseBlamePorcelain(QStringView output) {
    QList<BlameLine> lines;
    QHash<QString, CommitDetails> detailsByHash;
    QString hash;
    CommitDetails current;
    int lineNumber = 0;
    for (const QStringView rawLine : output.tokenize(u'\n')) {
        const QStringView line = withoutTrailingCarriageReturn(rawLine);
        // Tested first, because file content follows the tab and may itself look like a header or
        // detail line. An empty source line is a lone tab and gives empty content.
        if (line.startsWith(u'\t')) {
            auto details = detailsByHash.constFind(hash);
            // The first content line of a commit fixes its details; later lines with the same hash
            // read this stored copy.
            if (details == detailsByHash.cend()) details = detailsByHash.insert(hash, current);
            lines.append(BlameLine{
                .lineNumber = lineNumber,
                .sha = hash,
                .authorName = details->authorName,
                .date = details->date,
                .summary = details->summary,
                .content = line.sliced(1).toString(),
            });
        } else if (line.startsWith(u"author ")) {
            assign(current.authorName, line.sliced(7));
        } else if (line.startsWith(u"author-time ")) {
            bool isNumber = false;
            const qint64 seconds = line.sliced(12).toLongLong(&isNumber);
            current.date = QDateTime::fromSecsSinceEpoch(isNumber ? seconds : 0, Qt::UTC);
        } else if (line.startsWith(u"summary ")) {
            assign(current.summary, line.sliced(8));
        } else {
            // "<hash> <line in the commit> <line in the file> [<lines in the group>]"; anything else
            // (author-mail, committer, filename, previous, boundary, ...) is not needed.
            QStringView pieces[3];
            qsizetype count = 0;
            for (const QStringView piece : line.tokenize(u' ', Qt::SkipEmptyParts)) {
                pieces[count++] = piece;
                if (count == 3) break;
            }
            if (count < 3 || !isCommitHash(pieces[0])) continue;
            assign(hash, pieces[0]);
            bool isNumber = false;
            const int finalLine = pieces[2].toInt(&isNumber);
            lineNumber = isNumber ? finalLine : int(lines.size()) + 1;
            // Loading the known details lets `assign` find equal text when they are repeated, so
            // nothing is copied.
            if (const auto details = detailsByHash.constFind(hash); details != detailsByHash.cend())
                current = *details;
        }
    }
    return lines;
}

}  // namespace GitParsers
