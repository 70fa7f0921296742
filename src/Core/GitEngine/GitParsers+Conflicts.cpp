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

// Whole lines that follow one another in the raw text, as offsets: from the start of the first line to
// the end of the last, the line feeds between them included.
struct LineRun {
    qsizetype start = -1;  // none yet
    qsizetype end = 0;

    bool isEmpty() const { return start < 0; }
    void add(qsizetype lineStart, qsizetype lineEnd) {
        if (start < 0) start = lineStart;
        end = lineEnd;
    }
    // No lines give the null string, one empty line the empty one: a side's two forms (see ConflictBlock).
    QString text(QStringView rawText) const {
        if (isEmpty()) return QString();
        return end == start ? QStringLiteral("") : rawText.sliced(start, end - start).toString();
    }
};

// How `side`, a side's lines in the last block of the file, ends the file, from its stage's text.
ConflictSideEnding sideEnding(QStringView stage, const QString& side) {
    if (!hasLines(side) || stage.isEmpty() || stage.endsWith(u'\n')) return ConflictSideEnding::lineFeed;
    // Git ended the stage's last line for its marker, with a carriage return too in a CR LF file.
    const QStringView lastLine = stage.sliced(stage.lastIndexOf(u'\n') + 1);
    const QStringView lines(side);
    return lines.endsWith(u'\r') && lines.chopped(1).endsWith(lastLine) ? ConflictSideEnding::noneAfterGitsCarriageReturn
                                                                       : ConflictSideEnding::none;
}

QString markerLabel(QStringView markerLine, QStringView fallback) {
    const QStringView label = markerLine.sliced(7).trimmed();
    return (label.isEmpty() ? fallback : label).toString();
}

}  // namespace

QList<ConflictSegment> parseConflictMarkers(const QString& rawText, const ConflictStageTexts& stages) {
    enum class Section { outside, ours, base, theirs };

    // Every line feed ends a line and a carriage return stays in its line, so the segments join back
    // into the text; a text that ends with a line feed has a last, empty line. The text is walked in
    // place: no list of its lines is made, and the common runs share it rather than copy it.
    const QStringView text(rawText);
    QList<ConflictSegment> segments;
    LineRun common;
    LineRun ours;
    LineRun base;
    LineRun theirs;
    bool hasBase = false;
    Section section = Section::outside;
    QStringView openingLine;
    qsizetype openingStart = 0;
    qsizetype openingIndex = 0;
    int blockCount = 0;
    bool endsTheFile = false;  // the last block's closing marker ended the text

    const auto appendCommon = [&] {
        if (common.isEmpty()) return;
        segments.append(ConflictSegment{
            ConflictSegment::Common{.source = rawText, .start = common.start, .length = common.end - common.start}});
        common = {};
    };

    qsizetype lineStart = 0;
    for (qsizetype index = 0;; ++index) {
        const qsizetype feed = text.indexOf(u'\n', lineStart);
        const qsizetype lineEnd = feed < 0 ? text.size() : feed;
        const QStringView line = text.sliced(lineStart, lineEnd - lineStart);
        switch (section) {
        case Section::outside:
            if (isMarker(line, u'<')) {
                appendCommon();
                openingLine = line;
                openingStart = lineStart;
                openingIndex = index;
                ours = base = theirs = {};
                hasBase = false;
                section = Section::ours;
            } else {
                common.add(lineStart, lineEnd);
            }
            break;
        case Section::ours:
            if (isMarker(line, u'|')) {
                hasBase = true;
                section = Section::base;
            } else if (isMarker(line, u'=')) {
                section = Section::theirs;
            } else {
                ours.add(lineStart, lineEnd);
            }
            break;
        case Section::base:
            if (isMarker(line, u'='))
                section = Section::theirs;
            else
                base.add(lineStart, lineEnd);
            break;
        case Section::theirs:
            if (isMarker(line, u'>')) {
                const QString oursContent = ours.text(text);
                ConflictBlock block{
                    .index = ++blockCount,
                    .startLine = int(openingIndex + 1),
                    .endLine = int(index + 1),
                    .oursLabel = markerLabel(openingLine, u"HEAD"),
                    .theirsLabel = markerLabel(line, u"Incoming"),
                    .oursContent = oursContent,
                    .baseContent = hasBase ? std::optional(base.text(text)) : std::nullopt,
                    .theirsContent = theirs.text(text),
                    .choice = ConflictResolutionChoice::unresolved,
                    .customContent = oursContent,
                };
                endsTheFile = feed >= 0 && feed + 1 == text.size();
                if (endsTheFile) {
                    const ConflictSideEnding oursEnding = sideEnding(stages.ours, block.oursContent);
                    block.fileEnding = ConflictFileEnding{
                        .ours = oursEnding,
                        .base = sideEnding(stages.base, block.baseContent.value_or(QString())),
                        .theirs = sideEnding(stages.theirs, block.theirsContent),
                        .custom = oursEnding,  // the custom text starts as ours
                    };
                }
                segments.append(ConflictSegment{std::move(block)});
                section = Section::outside;
            } else {
                theirs.add(lineStart, lineEnd);
            }
            break;
        }
        if (feed < 0 || endsTheFile) break;
        lineStart = feed + 1;
    }
    // A block without its closing marker is no conflict git wrote: its lines, markers included, are kept
    // as they are, so nothing of the file is lost when the segments are joined again.
    if (section != Section::outside) common.add(openingStart, text.size());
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
    QStringList patterns;
    for (const LFSTrackedPattern& tracked : parseLFSTrackedPatterns(output)) patterns.append(tracked.pattern);
    return patterns;
}

QList<LFSTrackedPattern> parseLFSTrackedPatterns(QStringView output) {
    // "Listing tracked patterns", then "    *.psd (.gitattributes)" per pattern; the excluded patterns
    // ("-filter" attributes) follow under their own heading and are not tracked.
    QList<LFSTrackedPattern> patterns;
    for (const QStringView rawLine : output.tokenize(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (line.startsWith(u"Listing excluded patterns")) break;
        if (line.isEmpty() || line.startsWith(u"Listing ")) continue;
        const qsizetype source = line.indexOf(u" (");
        if (source < 0) continue;
        const QStringView pattern = line.first(source).trimmed();
        QStringView attributesFile = line.sliced(source + 2);
        if (attributesFile.endsWith(u')')) attributesFile.chop(1);
        if (!pattern.isEmpty()) patterns.append({pattern.toString(), attributesFile.toString()});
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
