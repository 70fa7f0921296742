#include "Core/GitEngine/GitParsers+Conflicts.h"

#include "Core/GitEngine/GitOutputText.h"

#include <QString>

using namespace GitOutputText;
using ConflictSegment = ConflictFileDocument::ConflictSegment;

namespace GitParsers {

namespace {

// Seven marker characters and then the end of the line or white space, as git writes conflict markers.
bool isMarker(QStringView line, char16_t marker) {
    constexpr qsizetype markerSize = 7;
    if (line.size() < markerSize) return false;
    for (qsizetype index = 0; index < markerSize; ++index) {
        if (line[index] != QChar(marker)) return false;
    }
    return line.size() == markerSize || line[markerSize].isSpace();
}

// Lines that follow one another in the raw text, joined by their line feeds: the stretch of the text from
// the first to the end of the last, copied at once.
QString joinedLines(const QList<QStringView>& lines) {
    if (lines.isEmpty()) return {};
    const QChar* begin = lines.first().data();
    const QChar* end = lines.last().data() + lines.last().size();
    return QStringView(begin, end).toString();
}

QString markerLabel(QStringView markerLine, QStringView fallback) {
    const QStringView label = markerLine.sliced(7).trimmed();
    return (label.isEmpty() ? fallback : label).toString();
}

}  // namespace

QList<ConflictSegment> parseConflictMarkers(QStringView rawText) {
    enum class Section { outside, ours, base, theirs };

    // Every line feed ends a line and a carriage return stays in its line, so the segments join back
    // into the text; a text that ends with a line feed has a last, empty line.
    const QList<QStringView> lines = rawText.split(u'\n');
    QList<ConflictSegment> segments;
    QList<QStringView> common;
    QList<QStringView> ours;
    QList<QStringView> base;
    QList<QStringView> theirs;
    bool hasBase = false;
    Section section = Section::outside;
    qsizetype openingIndex = 0;
    int blockCount = 0;

    const auto appendCommon = [&] {
        if (common.isEmpty()) return;
        segments.append(ConflictSegment{ConflictSegment::Common{.text = joinedLines(common)}});
        common.clear();
    };

    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QStringView line = lines[index];
        switch (section) {
        case Section::outside:
            if (isMarker(line, u'<')) {
                appendCommon();
                openingIndex = index;
                ours.clear();
                base.clear();
                theirs.clear();
                hasBase = false;
                section = Section::ours;
            } else {
                common.append(line);
            }
            break;
        case Section::ours:
            if (isMarker(line, u'|')) {
                hasBase = true;
                section = Section::base;
            } else if (isMarker(line, u'=')) {
                section = Section::theirs;
            } else {
                ours.append(line);
            }
            break;
        case Section::base:
            if (isMarker(line, u'='))
                section = Section::theirs;
            else
                base.append(line);
            break;
        case Section::theirs:
            if (isMarker(line, u'>')) {
                const QString oursContent = joinedLines(ours);
                segments.append(ConflictSegment{ConflictBlock{
                    .index = ++blockCount,
                    .startLine = int(openingIndex + 1),
                    .endLine = int(index + 1),
                    .oursLabel = markerLabel(lines[openingIndex], u"HEAD"),
                    .theirsLabel = markerLabel(line, u"Incoming"),
                    .oursContent = oursContent,
                    .baseContent = hasBase ? std::optional(joinedLines(base)) : std::nullopt,
                    .theirsContent = joinedLines(theirs),
                    .choice = ConflictResolutionChoice::unresolved,
                    .customContent = oursContent,
                }});
                section = Section::outside;
            } else {
                theirs.append(line);
            }
            break;
        }
    }
    // A block without its closing marker is no conflict git wrote: its lines, markers included, are kept
    // as they are, so nothing of the file is lost when the segments are joined again.
    if (section != Section::outside) common.append(lines.sliced(openingIndex));
    appendCommon();
    return segments;
}

QList<WorktreeItem> parseWorktrees(QStringView output) {
    static constexpr QStringView branchPrefix = u"refs/heads/";
    QList<WorktreeItem> worktrees;
    WorktreeItem current;
    const auto finishCurrent = [&] {
        if (!current.path.isEmpty()) {
            current.isMain = worktrees.isEmpty();
            if (current.isDetached)
                current.branch = QStringLiteral("(detached HEAD)");
            else if (current.isBare)
                current.branch = QStringLiteral("(bare)");
            worktrees.append(current);
        }
        current = WorktreeItem{};
    };
    // Lines are not trimmed: a path may end in a blank.
    for (const QStringView rawLine : output.tokenize(u'\n')) {
        const QStringView line = withoutTrailingCarriageReturn(rawLine);
        if (line.isEmpty()) {
            finishCurrent();
        } else if (line.startsWith(u"worktree ")) {
            finishCurrent();
            current.path = line.sliced(9).toString();
        } else if (line.startsWith(u"HEAD ")) {
            current.headSHA = line.sliced(5).toString();
        } else if (line.startsWith(u"branch ")) {
            const QStringView ref = line.sliced(7);
            current.branch = (ref.startsWith(branchPrefix) ? ref.sliced(branchPrefix.size()) : ref).toString();
        } else if (line == u"bare") {
            current.isBare = true;
        } else if (line == u"detached") {
            current.isDetached = true;
        } else if (line == u"locked" || line.startsWith(u"locked ")) {
            current.isLocked = true;
        }
    }
    finishCurrent();
    return worktrees;
}

QStringList parseLFSTrackOutput(QStringView output) {
    // "Listing tracked patterns", then "    *.psd (.gitattributes)" per pattern; the excluded patterns
    // ("-filter" attributes) follow under their own heading and are not tracked.
    QStringList patterns;
    for (const QStringView rawLine : output.tokenize(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (line.startsWith(u"Listing excluded patterns")) break;
        if (line.isEmpty() || line.startsWith(u"Listing ")) continue;
        const qsizetype source = line.indexOf(u" (");
        if (source < 0) continue;
        const QStringView pattern = line.first(source).trimmed();
        if (!pattern.isEmpty()) patterns.append(pattern.toString());
    }
    return patterns;
}

QList<GitLFSFile> parseLFSFilesOutput(QStringView output) {
    // "<oid> <* or -> <path> (<size>)"; a path may hold blanks and parentheses of its own.
    QList<GitLFSFile> files;
    for (const QStringView rawLine : output.tokenize(u'\n')) {
        const QStringView line = rawLine.trimmed();
        const qsizetype oidEnd = line.indexOf(u' ');
        if (oidEnd <= 0) continue;
        const QStringView afterOid = line.sliced(oidEnd).trimmed();
        const qsizetype markEnd = afterOid.indexOf(u' ');
        if (markEnd <= 0) continue;
        const QStringView rest = afterOid.sliced(markEnd).trimmed();
        QStringView path = rest;
        QStringView sizeText;
        if (const qsizetype open = rest.lastIndexOf(u'('); open >= 0 && rest.endsWith(u')')) {
            sizeText = rest.sliced(open + 1).chopped(1);
            path = rest.first(open).trimmed();
        }
        files.append(GitLFSFile{
            .oid = line.first(oidEnd).toString(),
            .isDownloaded = afterOid.first(markEnd) == u"*",
            .path = path.toString(),
            .sizeText = sizeText.toString(),
        });
    }
    return files;
}

}  // namespace GitParsers
