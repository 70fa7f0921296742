#include "Core/GitEngine/GitParsers+Diff.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// The start lines of a hunk header; absent where the header has no such range.
struct HunkHeader {
    QString range;  // from the opening "@@" up to and including the closing "@@"
    QString contextSymbol;
    std::optional<int> oldStart;
    std::optional<int> newStart;
};

// "12,7" or "12": the start line; 1 when it is no number.
int rangeStart(QStringView range) {
    const qsizetype comma = range.indexOf(u',');
    bool ok = false;
    const int start = (comma < 0 ? range : range.first(comma)).toInt(&ok);
    return ok ? start : 1;
}

HunkHeader parseHunkHeader(QStringView line) {
    HunkHeader header;
    const qsizetype close = line.size() < 3 ? -1 : line.indexOf(u" @@", 3);
    if (close < 0) {
        header.range = line.toString();
        return header;
    }
    header.range = line.first(close + 3).toString();
    header.contextSymbol = line.sliced(close + 3).trimmed().toString();
    for (const QStringView piece : line.sliced(3, close - 3).tokenize(u' ', Qt::SkipEmptyParts)) {
        if (piece.startsWith(u'-'))
            header.oldStart = rangeStart(piece.sliced(1));
        else if (piece.startsWith(u'+'))
            header.newStart = rangeStart(piece.sliced(1));
    }
    return header;
}

// Drops the terminal control sequences (ESC "[" ... final byte) that coloured output puts around text.
QByteArray withoutColour(QByteArrayView line) {
    QByteArray plain;
    plain.reserve(line.size());
    for (qsizetype index = 0; index < line.size();) {
        if (line[index] == '\x1b' && index + 1 < line.size() && line[index + 1] == '[') {
            index += 2;
            while (index < line.size() && (line[index] < '@' || line[index] > '~')) ++index;
            ++index;  // the final byte
            continue;
        }
        plain.append(line[index++]);
    }
    return plain;
}

// The line number a line takes, then the counter moves on (it stops at the largest int).
int takeNumber(int& counter) {
    const int number = counter;
    if (counter < std::numeric_limits<int>::max()) ++counter;
    return number;
}

// "\ No newline at end of file" speaks of the line before it: a deletion ends the old text, an addition
// the new one, a context line both.
void markNoNewlineAtEnd(DiffHunk& hunk) {
    if (hunk.lines.isEmpty()) return;
    const DiffLine::Kind kind = hunk.lines.constLast().kind;
    if (kind != DiffLine::Kind::addition) hunk.oldHasNoNewlineAtEnd = true;
    if (kind != DiffLine::Kind::deletion) hunk.newHasNoNewlineAtEnd = true;
}

// A path in a patch header, with its "a/" or "b/" prefix, quoted the way git quotes it when it holds
// quotes, backslashes, control characters or non-ASCII characters, so git apply reads the same name back.
QString patchName(QStringView prefix, QStringView path) {
    const QString name = prefix.toString().append(path);
    const bool needsQuotes = std::any_of(path.begin(), path.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() >= 0x7f || c == u'"' || c == u'\\';
    });
    if (!needsQuotes) return name;
    QString quoted = QStringLiteral("\"");
    for (const char byte : name.toUtf8()) {
        const auto value = static_cast<unsigned char>(byte);
        switch (value) {
        case '"': quoted += QStringLiteral("\\\""); break;
        case '\\': quoted += QStringLiteral("\\\\"); break;
        case '\a': quoted += QStringLiteral("\\a"); break;
        case '\b': quoted += QStringLiteral("\\b"); break;
        case '\t': quoted += QStringLiteral("\\t"); break;
        case '\n': quoted += QStringLiteral("\\n"); break;
        case '\v': quoted += QStringLiteral("\\v"); break;
        case '\f': quoted += QStringLiteral("\\f"); break;
        case '\r': quoted += QStringLiteral("\\r"); break;
        default:
            if (value < 0x20 || value >= 0x7f)
                quoted += QStringLiteral("\\%1").arg(uint(value), 3, 8, QChar(u'0'));
            else
                quoted += QChar(char16_t(value));
        }
    }
    quoted += u'"';
    return quoted;
}

// The hunk's line indexes in the order a patch writes them. A last line whose only change is its final
// newline can only be shown as a deletion and an addition of the same text; the two are one line of the
// file, so the patch writes them side by side: a line chosen beside it then comes back, or stays, on the
// side of that line where the file has it. Deletions keep their order among themselves and additions
// theirs, so both sides of the patch stay the hunk's.
QList<qsizetype> linesInPatchOrder(const DiffHunk& hunk, qsizetype lastOldLine, qsizetype lastNewLine) {
    using Kind = DiffLine::Kind;
    const QList<DiffLine>& lines = hunk.lines;
    QList<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Both lines of such a pair belong to the last run of changed lines: after a side's last line come
    // only lines of the other side.
    qsizetype lastRun = lines.size();
    while (lastRun > 0 && lines[lastRun - 1].kind != Kind::context) --lastRun;
    const auto lacksNewline = [&](qsizetype index) {
        return (index == lastOldLine && hunk.oldHasNoNewlineAtEnd) || (index == lastNewLine && hunk.newHasNoNewlineAtEnd);
    };
    const auto twinOf = [&](qsizetype end, Kind kind) -> qsizetype {
        for (qsizetype other = lastRun; other < lines.size(); ++other)
            if (lines[other].kind == kind && !lacksNewline(other) &&
                lines[other].endsWithCarriageReturn == lines[end].endsWithCarriageReturn &&
                hunk.bytesOf(lines[other]) == hunk.bytesOf(lines[end]))
                return other;
        return -1;
    };
    qsizetype deletion = -1;
    qsizetype addition = -1;
    if (lastOldLine >= lastRun && lines[lastOldLine].kind == Kind::deletion && lacksNewline(lastOldLine)) {
        deletion = lastOldLine;
        addition = twinOf(lastOldLine, Kind::addition);
    }
    if (addition < 0 && lastNewLine >= lastRun && lines[lastNewLine].kind == Kind::addition && lacksNewline(lastNewLine)) {
        addition = lastNewLine;
        deletion = twinOf(lastNewLine, Kind::deletion);
    }
    if (deletion < 0 || addition < 0) return order;

    // What stands before the pair on each side, then the pair, then what follows it on each side.
    order.resize(lastRun);
    const auto appendRange = [&](Kind kind, qsizetype from, qsizetype to) {
        for (qsizetype index = from; index < to; ++index)
            if (lines[index].kind == kind) order.append(index);
    };
    appendRange(Kind::deletion, lastRun, deletion);
    appendRange(Kind::addition, lastRun, addition);
    order << deletion << addition;
    appendRange(Kind::deletion, deletion + 1, lines.size());
    appendRange(Kind::addition, addition + 1, lines.size());
    return order;
}

void appendPatchLine(QByteArray& patch, char prefix, QByteArrayView bytes, const DiffLine& line, bool noNewlineAtEnd) {
    patch += prefix;
    patch += bytes;
    if (line.endsWithCarriageReturn) patch += '\r';
    patch += '\n';
    if (noNewlineAtEnd) patch += "\\ No newline at end of file\n";
}

}  // namespace

namespace GitParsers {

QList<DiffHunk> parseUnifiedDiff(QByteArrayView diff, bool isStaged) {
    // Plain output never begins a line with an escape character, so it is never touched here.
    const bool coloured = diff.startsWith("\x1b[") || diff.contains("\n\x1b[");
    QList<DiffHunk> hunks;
    DiffHunk hunk;
    bool insideHunk = false;
    int oldNumber = 0;
    int newNumber = 0;
    const auto finishHunk = [&] {
        if (insideHunk) hunks.append(std::move(hunk));
        insideHunk = false;
    };

    for (qsizetype position = 0; position < diff.size();) {
        const qsizetype lineFeed = diff.indexOf('\n', position);
        const qsizetype end = lineFeed < 0 ? diff.size() : lineFeed;
        QByteArrayView line = diff.sliced(position, end - position);
        position = end + 1;

        QByteArray plain;
        if (coloured) {
            plain = withoutColour(line);
            line = plain;
        }
        const bool carriageReturn = line.endsWith('\r');
        if (carriageReturn) line.chop(1);

        if (line.startsWith("@@ ")) {
            finishHunk();
            const HunkHeader header = parseHunkHeader(QString::fromUtf8(line));
            hunk = DiffHunk{};
            hunk.header = header.range;
            hunk.contextSymbol = header.contextSymbol;
            hunk.isStaged = isStaged;
            oldNumber = header.oldStart.value_or(1);
            newNumber = header.newStart.value_or(1);
            insideHunk = true;
            continue;
        }
        if (!insideHunk) continue;  // file headers, mode and rename lines, binary notices
        if (line.startsWith("\\ ")) {
            markNoNewlineAtEnd(hunk);
            continue;
        }
        if (line.startsWith("diff --git ")) {
            finishHunk();  // the next file's header lines are not hunk lines
            continue;
        }

        DiffLine diffLine{.id = hunk.lineID(hunk.lines.size())};
        diffLine.endsWithCarriageReturn = carriageReturn;
        if (line.isEmpty()) {
            // An empty context line whose blank git left out (diff.suppressBlankEmpty); git apply reads
            // it the same way.
            if (carriageReturn) continue;
            diffLine.kind = DiffLine::Kind::context;
            diffLine.oldLineNumber = takeNumber(oldNumber);
            diffLine.newLineNumber = takeNumber(newNumber);
        } else if (line[0] == '+') {
            diffLine.kind = DiffLine::Kind::addition;
            diffLine.newLineNumber = takeNumber(newNumber);
        } else if (line[0] == '-') {
            diffLine.kind = DiffLine::Kind::deletion;
            diffLine.oldLineNumber = takeNumber(oldNumber);
        } else if (line[0] == ' ') {
            diffLine.kind = DiffLine::Kind::context;
            diffLine.oldLineNumber = takeNumber(oldNumber);
            diffLine.newLineNumber = takeNumber(newNumber);
        } else {
            continue;
        }
        if (!line.isEmpty()) {
            const QByteArrayView bytes = line.sliced(1);
            diffLine.content = QString::fromUtf8(bytes);
            diffLine.byteOffset = hunk.lineBytes.size();
            diffLine.byteLength = bytes.size();
            hunk.lineBytes += bytes;
        }
        hunk.lines.append(std::move(diffLine));
    }
    finishHunk();
    return hunks;
}

QByteArray buildPatch(const DiffHunk& hunk, QStringView filePath, const std::optional<QSet<QUuid>>& selectedLineIDs,
                      bool reverse) {
    using Kind = DiffLine::Kind;
    const QList<DiffLine>& lines = hunk.lines;

    // The last line of each side of the hunk is the one a missing final newline belongs to.
    qsizetype lastOldLine = -1;
    qsizetype lastNewLine = -1;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (lines[index].kind != Kind::addition) lastOldLine = index;
        if (lines[index].kind != Kind::deletion) lastNewLine = index;
    }

    struct PatchLine {
        char prefix;
        const DiffLine* line;
        bool lacksNewline;
    };
    QList<PatchLine> patchLines;
    patchLines.reserve(lines.size());
    qint64 oldCount = 0;
    qint64 newCount = 0;
    const auto take = [&](qsizetype index) {
        const DiffLine& line = lines[index];
        const bool selected = !selectedLineIDs || selectedLineIDs->contains(line.id);
        // A forward patch is matched against the old side, where unchosen deletions still stand and
        // unchosen additions are not yet; a reverse patch against the new side, the other way round.
        char prefix = ' ';
        if (line.kind == Kind::addition) {
            if (!selected && !reverse) return;
            prefix = selected ? '+' : ' ';
        } else if (line.kind == Kind::deletion) {
            if (!selected && reverse) return;
            prefix = selected ? '-' : ' ';
        }
        if (prefix != '+') ++oldCount;
        if (prefix != '-') ++newCount;
        const bool lacksNewline =
            (line.kind != Kind::addition && index == lastOldLine && hunk.oldHasNoNewlineAtEnd) ||
            (line.kind != Kind::deletion && index == lastNewLine && hunk.newHasNoNewlineAtEnd);
        patchLines.append({prefix, &line, lacksNewline});
    };
    for (const qsizetype index : linesInPatchOrder(hunk, lastOldLine, lastNewLine)) take(index);

    // The lines of the matched side that stand before the patch. Every line of that side is in the
    // patch, so its first numbered line tells; a hunk without lines on that side has git's start there
    // (the line before the change), or, without a readable header, the other side's first number.
    qint64 linesBefore = 0;
    if (!patchLines.isEmpty()) {
        const auto firstNumber = [&lines](bool newSide) -> std::optional<qint64> {
            for (const DiffLine& line : lines) {
                const std::optional<int>& number = newSide ? line.newLineNumber : line.oldLineNumber;
                if (number) return qint64(*number) - 1;
            }
            return std::nullopt;
        };
        std::optional<qint64> before = firstNumber(reverse);
        if (!before) {
            const HunkHeader header = parseHunkHeader(hunk.header);
            const std::optional<int> headerStart = reverse ? header.newStart : header.oldStart;
            before = headerStart ? std::optional<qint64>(*headerStart) : firstNumber(!reverse);
        }
        linesBefore = std::max<qint64>(before.value_or(0), 0);
    }
    const auto start = [linesBefore](qint64 count) { return count > 0 ? linesBefore + 1 : linesBefore; };

    const QString oldName = patchName(u"a/", filePath);
    const QString newName = patchName(u"b/", filePath);
    // git ends a name that holds a blank with a tab, so trailing blanks stay part of it.
    const QString nameEnd = filePath.contains(u' ') ? QStringLiteral("\t") : QString();
    QByteArray patch = QStringLiteral("diff --git %1 %2\n--- %1%3\n+++ %2%3\n").arg(oldName, newName, nameEnd).toUtf8();
    patch += QStringLiteral("@@ -%1,%2 +%3,%4 @@\n")
                 .arg(start(oldCount))
                 .arg(oldCount)
                 .arg(start(newCount))
                 .arg(newCount)
                 .toLatin1();
    if (patchLines.isEmpty()) patch += '\n';

    qsizetype lastOldPatchLine = -1;
    qsizetype lastNewPatchLine = -1;
    for (qsizetype index = 0; index < patchLines.size(); ++index) {
        if (patchLines[index].prefix != '+') lastOldPatchLine = index;
        if (patchLines[index].prefix != '-') lastNewPatchLine = index;
    }
    for (qsizetype index = 0; index < patchLines.size(); ++index) {
        const PatchLine& patchLine = patchLines[index];
        const QByteArrayView bytes = hunk.bytesOf(*patchLine.line);
        const bool endsOld = index == lastOldPatchLine;
        const bool endsNew = index == lastNewPatchLine;
        if (patchLine.prefix == ' ' && patchLine.lacksNewline && endsOld != endsNew) {
            // The file's last line stays, but other lines now follow it on one side: there it gains a
            // line break, so it is written once per side.
            appendPatchLine(patch, '-', bytes, *patchLine.line, endsOld);
            appendPatchLine(patch, '+', bytes, *patchLine.line, endsNew);
            continue;
        }
        const bool endsItsSides = patchLine.prefix == '-'   ? endsOld
                                  : patchLine.prefix == '+' ? endsNew
                                                            : endsOld && endsNew;
        appendPatchLine(patch, patchLine.prefix, bytes, *patchLine.line, patchLine.lacksNewline && endsItsSides);
    }
    return patch;
}

}  // namespace GitParsers
