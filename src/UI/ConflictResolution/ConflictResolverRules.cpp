/*
 * Builds the resolved text of a conflicted file from its segments and changes the choices its
 * conflict blocks hold. Nothing is kept between calls: the caller owns the segment list, and the
 * changing functions edit it in place. They reach a block by its position through blockAt, so an
 * index out of range or on a run of unchanged text leaves the list as it was. The display
 * functions work on the text of one run and share a single folding test, which keeps the counted
 * rows equal to the rows made.
 */
#include "UI/ConflictResolution/ConflictResolverRules.h"

#include <algorithm>

namespace ConflictResolverRules {

namespace {

using Choice = ConflictResolutionChoice;

// The block at `segmentIndex`, or none when that position holds no conflict.
ConflictBlock* blockAt(Segments& segments, int segmentIndex) {
    if (segmentIndex < 0 || segmentIndex >= segments.size()) return nullptr;
    return std::get_if<ConflictBlock>(&segments[segmentIndex].content);
}

constexpr int linesKeptAroundAFold = 3;
// The shortest run that folds has 11 lines: it becomes 7 rows, three at each end and a marker for
// the 5 hidden lines.
bool folds(int lineCount, bool fold) { return fold && lineCount > 10; }

}  // namespace

QString assembledOutput(const Segments& segments) {
    // The blocks' texts are made first and the runs are read where they lie, so the output is allocated
    // once, at its final size.
    QStringList blockTexts;
    // The views point at characters owned by blockTexts and by the segments, so neither may change
    // before the output is built. Growing blockTexts moves its QString objects but not their
    // characters, which keeps the earlier views valid.
    QList<QStringView> pieces;
    pieces.reserve(segments.size());
    qsizetype size = 0;
    for (const auto& segment : segments) {
        if (const auto* block = std::get_if<ConflictBlock>(&segment.content)) {
            QString text = block->writtenText();
            if (!hasLines(text)) continue;  // resolved to no line: no empty line in its place
            blockTexts.append(std::move(text));
            pieces.append(blockTexts.last());
        } else {
            pieces.append(std::get<ConflictFileDocument::ConflictSegment::Common>(segment.content).text());
        }
        size += pieces.last().size();
    }
    QString output;
    // One line feed goes between neighbouring pieces: "a" and "b\nc" need 1 + 3 + 1 = 5
    // characters. The maximum keeps the count from becoming -1 when no piece is left.
    output.reserve(size + std::max<qsizetype>(pieces.size() - 1, 0));
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        if (index > 0) output.append(u'\n');
        output.append(pieces[index]);
    }
    return output;
}

bool hasUnresolvedMarkers(QStringView text) {
    return text.contains(u"<<<<<<<") || text.contains(u">>>>>>>");
}

QList<ConflictBlock> conflictBlocks(const Segments& segments) {
    QList<ConflictBlock> blocks;
    for (const auto& segment : segments)
        if (const auto* block = std::get_if<ConflictBlock>(&segment.content)) blocks.append(*block);
    return blocks;
}

// A custom block counts as resolved whatever its text, even an empty one.
int resolvedCount(const Segments& segments) {
    int count = 0;
    for (const auto& segment : segments)
        if (const auto* block = std::get_if<ConflictBlock>(&segment.content))
            count += block->choice != Choice::unresolved ? 1 : 0;
    return count;
}

// Only blocks are counted: in run, block, run, block, the second block is segment 3 but position
// 1.
std::optional<int> conflictPosition(const Segments& segments, const QUuid& id) {
    int position = 0;
    for (const auto& segment : segments) {
        if (const auto* block = std::get_if<ConflictBlock>(&segment.content)) {
            if (block->id == id) return position;
            ++position;
        }
    }
    return std::nullopt;
}

// Starting from unresolved, ours then theirs gives both, while theirs then ours gives bothReverse.
// From both, bothReverse or custom the click falls to the default and keeps ours alone.
ConflictResolutionChoice choiceAfterOursRibbon(ConflictResolutionChoice current) {
    switch (current) {
    case Choice::ours: return Choice::unresolved;
    case Choice::theirs: return Choice::bothReverse;
    default: return Choice::ours;
    }
}

ConflictResolutionChoice choiceAfterTheirsRibbon(ConflictResolutionChoice current) {
    switch (current) {
    case Choice::theirs: return Choice::unresolved;
    case Choice::ours: return Choice::both;
    default: return Choice::theirs;
    }
}

bool includesOurs(ConflictResolutionChoice choice) {
    return choice == Choice::ours || choice == Choice::both || choice == Choice::bothReverse;
}

bool includesTheirs(ConflictResolutionChoice choice) {
    return choice == Choice::theirs || choice == Choice::both || choice == Choice::bothReverse;
}

int wrappedConflictIndex(int current, int delta, int count) {
    if (count <= 0) return 0;
    // The remainder takes the sign of its left operand in C++, hence the added count: from 0 back
    // by 1 among 3 gives -1, then 2.
    return ((current + delta) % count + count) % count;
}

void applyChoiceToAll(Segments& segments, ConflictResolutionChoice choice) {
    for (int index = 0; index < segments.size(); ++index)
        if (auto* block = blockAt(segments, index)) block->choice = choice;
}

void setBlockChoice(Segments& segments, int segmentIndex, ConflictResolutionChoice choice) {
    if (auto* block = blockAt(segments, segmentIndex)) block->choice = choice;
}

void beginCustomEdit(Segments& segments, int segmentIndex) {
    auto* block = blockAt(segments, segmentIndex);
    if (!block || block->choice == Choice::custom) return;
    const Choice seed = block->choice == Choice::unresolved ? Choice::ours : block->choice;
    // The text is read while the block still has its old choice; custom is set only at the end.
    block->customContent = block->choice == Choice::unresolved ? block->oursContent : block->resolvedText();
    // At the end of the file the text keeps the ending it was seeded with, so an untouched edit changes nothing.
    if (block->fileEnding) block->fileEnding->custom = *block->fileEndingAs(seed);
    block->choice = Choice::custom;
}

void setCustomContent(Segments& segments, int segmentIndex, const QString& text) {
    if (auto* block = blockAt(segments, segmentIndex)) block->customContent = text;
}

// The custom text is compared as well because a block that was already custom can be edited while
// its id and choice stay the same.
bool applyAIMerge(Segments& segments, int segmentIndex, const ConflictBlock& asked, const QString& mergedCode) {
    auto* block = blockAt(segments, segmentIndex);
    // The user may have resolved the block meanwhile, or the file been reloaded: the answer is then stale.
    if (!block || block->id != asked.id || block->choice != asked.choice || block->customContent != asked.customContent)
        return false;
    block->customContent = mergedCode;
    block->choice = Choice::custom;
    return true;
}

QList<DisplayLine> displayLines(QStringView text, bool fold, int firstRow, int rowCount) {
    constexpr int kept = linesKeptAroundAFold;
    // Empty text counts as one line, and a final line feed opens one more, empty line.
    const int count = int(text.count(u'\n')) + 1;
    const bool folded = folds(count, fold);
    const int rows = folded ? 2 * kept + 1 : count;
    // The sum is made in 64 bits so that a large firstRow and rowCount cannot overflow; a negative
    // rowCount means all rows.
    const int end = rowCount < 0 ? rows : int(std::min<qint64>(rows, qint64(std::max(firstRow, 0)) + rowCount));
    QList<DisplayLine> shown;
    int line = 0;       // the line that starts at `at`, from 0
    qsizetype at = 0;
    for (int row = std::max(firstRow, 0); row < end; ++row) {
        if (folded && row == kept) {
            shown.append({std::nullopt, {}, count - 2 * kept});
            continue;
        }
        const int wanted = folded && row > kept ? count - rows + row : row;
        // The position only moves forward, so skipped and hidden lines are searched for their line
        // feed once and not copied.
        for (; line < wanted; ++line) at = text.indexOf(u'\n', at) + 1;
        const qsizetype lineEnd = text.indexOf(u'\n', at);
        shown.append({wanted + 1, text.sliced(at, (lineEnd < 0 ? text.size() : lineEnd) - at).toString()});
    }
    return shown;
}

DisplayLineCount displayLineCount(int lineCount, bool fold) {
    if (folds(lineCount, fold)) return {2 * linesKeptAroundAFold, 1};
    return {lineCount, 0};
}

}  // namespace ConflictResolverRules
