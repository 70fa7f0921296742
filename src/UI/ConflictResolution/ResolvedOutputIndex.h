#pragma once

#include "UI/ConflictResolution/ConflictResolverRules.h"

#include <QList>

// What each segment of the working copy adds to the resolved file, kept per segment so that a choice on one
// block costs that block, not the file: how many lines it adds (and so the line of the file each segment
// begins on, through running sums), whether it holds a conflict marker, and how many blocks are resolved.
// The resolved file's text itself is assembled only when something needs it whole (a save, the editor).
//
// The segments' order and kinds are fixed once read; only blocks change, and each change is reported with
// update().
class ResolvedOutputIndex {
public:
    // Reads every segment afresh.
    void reset(const ConflictResolverRules::Segments& segments);
    // Reads again the block at `segmentIndex`, which has changed.
    void update(const ConflictResolverRules::Segments& segments, int segmentIndex);

    // The lines the segment adds to the resolved file: none for a block resolved to no line.
    int lineCount(int segmentIndex) const;
    // The line of the resolved file on which the segment's text begins, from 1 (after the last segment: the
    // line after the file's last).
    int firstLine(int segmentIndex) const;
    // Whether the resolved file holds "<<<<<<<" or ">>>>>>>" anywhere. A marker never spans the line feed
    // that joins two segments, so the file holds one exactly when a segment does.
    bool hasMarkers() const { return m_segmentsWithMarkers > 0; }

    int blockCount() const { return int(m_blockSegments.size()); }
    int resolvedCount() const { return m_resolvedBlocks; }
    // The segment of the block at `position` among the blocks; -1 when there is none.
    int segmentOfBlock(int position) const;
    // The position among the blocks of the block at `segmentIndex`; -1 when that segment is no block.
    int blockPosition(int segmentIndex) const;

private:
    struct Entry {
        int lines = 0;
        bool markers = false;
        bool resolved = false;
    };
    static Entry entryOf(const ConflictFileDocument::ConflictSegment& segment);
    void addLines(int segmentIndex, int delta);

    QList<Entry> m_entries;
    // A Fenwick tree of the entries' line counts: a running sum and a change are each log n.
    QList<int> m_lineSums;
    QList<int> m_blockSegments;  // ascending
    int m_segmentsWithMarkers = 0;
    int m_resolvedBlocks = 0;
};
