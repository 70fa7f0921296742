/*
 * Keeps per-segment facts about the resolved text and derives line positions from them. A reset
 * reads the segments and builds the line sums; an update re-reads one segment and applies the
 * difference to the counters and sums, so its cost does not grow with the rest of the text.
 * Queries read these stored values, so they are current only once a change has been passed to
 * update.
 */
#include "UI/ConflictResolution/ResolvedOutputIndex.h"

#include <algorithm>

using Segments = ConflictResolverRules::Segments;

ResolvedOutputIndex::Entry ResolvedOutputIndex::entryOf(const ConflictFileDocument::ConflictSegment& segment) {
    if (const auto* block = std::get_if<ConflictBlock>(&segment.content)) {
        // The written text differs from this one only in how it ends the file, never in a marker character.
        const QString text = block->resolvedText();
        // Line feeds separate lines, so "a\nb" has one of them and counts as 2.
        return {hasLines(text) ? int(text.count(u'\n')) + 1 : 0, ConflictResolverRules::hasUnresolvedMarkers(text),
                block->choice != ConflictResolutionChoice::unresolved};
    }
    const QStringView text = std::get<ConflictFileDocument::ConflictSegment::Common>(segment.content).text();
    // Common text adds at least one line: an empty text is one blank line. It is never marked
    // resolved, so the resolved count covers blocks only.
    return {int(text.count(u'\n')) + 1, ConflictResolverRules::hasUnresolvedMarkers(text), false};
}

void ResolvedOutputIndex::reset(const Segments& segments) {
    const int count = int(segments.size());
    m_entries.resize(count);
    // The zeroes matter: a node may receive sums from its children before the loop reaches it.
    m_lineSums.fill(0, count);
    m_blockSegments.clear();
    m_segmentsWithMarkers = 0;
    m_resolvedBlocks = 0;
    for (int index = 0; index < count; ++index) {
        const Entry entry = entryOf(segments[index]);
        m_entries[index] = entry;
        if (std::holds_alternative<ConflictBlock>(segments[index].content)) m_blockSegments.append(index);
        m_segmentsWithMarkers += entry.markers ? 1 : 0;
        m_resolvedBlocks += entry.resolved ? 1 : 0;
        // Built in one pass: each node passes its sum on to its parent.
        m_lineSums[index] += entry.lines;
        // Index 4 passes its sum to 4 | 5 = 5, and 5 passes its own to 5 | 6 = 7.
        if (const int parent = index | (index + 1); parent < count) m_lineSums[parent] += m_lineSums[index];
    }
}

void ResolvedOutputIndex::update(const Segments& segments, int segmentIndex) {
    if (segmentIndex < 0 || segmentIndex >= m_entries.size() || segmentIndex >= segments.size()) return;
    const Entry entry = entryOf(segments[segmentIndex]);
    Entry& old = m_entries[segmentIndex];
    m_segmentsWithMarkers += int(entry.markers) - int(old.markers);
    m_resolvedBlocks += int(entry.resolved) - int(old.resolved);
    // The delta needs the old line count, so the entry is replaced last.
    addLines(segmentIndex, entry.lines - old.lines);
    old = entry;
}

void ResolvedOutputIndex::addLines(int segmentIndex, int delta) {
    if (delta == 0) return;
    for (int node = segmentIndex; node < m_lineSums.size(); node |= node + 1) m_lineSums[node] += delta;
}

int ResolvedOutputIndex::lineCount(int segmentIndex) const {
    return segmentIndex >= 0 && segmentIndex < m_entries.size() ? m_entries[segmentIndex].lines : 0;
}

int ResolvedOutputIndex::firstLine(int segmentIndex) const {
    int linesBefore = 0;
    for (int node = std::min(segmentIndex, int(m_lineSums.size())) - 1; node >= 0; node = (node & (node + 1)) - 1)
        linesBefore += m_lineSums[node];
    return linesBefore + 1;
}

int ResolvedOutputIndex::segmentOfBlock(int position) const {
    return position >= 0 && position < m_blockSegments.size() ? m_blockSegments[position] : -1;
}

int ResolvedOutputIndex::blockPosition(int segmentIndex) const {
    // With blocks at segments 1 and 3, segment 3 gives position 1, while segment 2 also lands on
    // the 3, does not match and gives -1.
    const auto found = std::lower_bound(m_blockSegments.cbegin(), m_blockSegments.cend(), segmentIndex);
    return found != m_blockSegments.cend() && *found == segmentIndex ? int(found - m_blockSegments.cbegin()) : -1;
}
