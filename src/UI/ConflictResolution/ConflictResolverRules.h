#pragma once

#include "Core/Models/OperationStateModels.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The resolver's rules over its working copy of a conflicted file, as pure functions: what the file
// becomes, whether it still holds markers, and how each control changes the blocks. Every operation on a
// block is given the block's position in the segments and does nothing when that position holds no
// conflict block.
namespace ConflictResolverRules {

using Segments = QList<ConflictFileDocument::ConflictSegment>;

// The file as resolved so far: the segments' written texts joined with line feeds. A block resolved to
// no line (a side with no lines, a missing base) adds no line, while a side of one empty line adds that
// line; a block that ends the file ends it as its chosen side does, with or without a final line feed.
QString assembledOutput(const Segments& segments);

// Whether the text still holds a conflict marker ("<<<<<<<" or ">>>>>>>") anywhere.
bool hasUnresolvedMarkers(QStringView text);

QList<ConflictBlock> conflictBlocks(const Segments& segments);
int resolvedCount(const Segments& segments);
// The position in conflictBlocks() of the block with `id`; none when there is no such block.
std::optional<int> conflictPosition(const Segments& segments, const QUuid& id);

// What a click on the ribbon from one side makes of the current choice: the side taken second goes after
// the side taken first, a click on the only chosen side clears the block, and on any other block the
// clicked side alone is kept.
ConflictResolutionChoice choiceAfterOursRibbon(ConflictResolutionChoice current);
ConflictResolutionChoice choiceAfterTheirsRibbon(ConflictResolutionChoice current);
bool includesOurs(ConflictResolutionChoice choice);
bool includesTheirs(ConflictResolutionChoice choice);

// The focus after moving `delta` blocks from `current` among `count`, wrapping both ways; 0 without blocks.
int wrappedConflictIndex(int current, int delta, int count);

void applyChoiceToAll(Segments& segments, ConflictResolutionChoice choice);
void setBlockChoice(Segments& segments, int segmentIndex, ConflictResolutionChoice choice);
// Switches the block to a custom text seeded with what it resolves to now (ours while unresolved); a
// block already custom keeps its text.
void beginCustomEdit(Segments& segments, int segmentIndex);
void setCustomContent(Segments& segments, int segmentIndex, const QString& text);
// Stores an AI merge as the block's custom text, only when the block at that position is still the one
// asked about, unchanged since (same choice and custom text). Returns whether it was stored.
bool applyAIMerge(Segments& segments, int segmentIndex, const ConflictBlock& asked, const QString& mergedCode);

// One line of a run of unchanged text as shown between conflicts; a line without a number is the marker
// standing for `hiddenLines` folded lines.
struct DisplayLine {
    std::optional<int> number;
    QString text;
    int hiddenLines = 0;
    bool operator==(const DisplayLine&) const = default;
};
// The lines of `text`, numbered from 1; with `fold`, a run of more than 10 lines shows its first and last
// three around the marker. Only the rows from `firstRow` on, at most `rowCount` of them, are made: a paint
// asks for the rows it shows, and the lines outside them are never copied.
QList<DisplayLine> displayLines(QStringView text, bool fold, int firstRow = 0, int rowCount = -1);
// How many numbered lines and fold markers displayLines gives for a text of `lineCount` lines, without
// making them.
struct DisplayLineCount {
    int numbered = 0;
    int folds = 0;
};
DisplayLineCount displayLineCount(int lineCount, bool fold);

}  // namespace ConflictResolverRules
