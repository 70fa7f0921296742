/*
 * Computes heights and rectangles from a line's fields and the rectangle given, without any state.
 * Gaps, side padding and indent are taken off the item first and the content is placed in what
 * remains; lineHeight adds the same gaps back, so the two must change together.
 */
#include "UI/Repositories/LibraryContentGeometry.h"

#include "UI/Repositories/LibraryContentSpacing.h"

#include <algorithm>
#include <cmath>

namespace LibraryContentGeometry {

namespace {

// A negative section index marks a line outside the sections.
qreal columnSpacing(const LibraryContentLine& line) {
    return line.section >= 0 ? LibraryContentSpacing::sectionCardSpacing : LibraryContentSpacing::gridSpacing;
}

QRectF contentRect(const LibraryContentLine& line, const QRectF& itemRect) {
    return itemRect.adjusted(line.sidePadding + line.indent, line.gapAbove, -line.sidePadding, -line.gapBelow);
}

}  // namespace

int gridColumns(qreal viewportWidth, bool inSections) {
    using namespace LibraryContentSpacing;
    const qreal spacing = inSections ? sectionCardSpacing : gridSpacing;
    // The padding counts on both sides but the indent once, because contentRect indents the left
    // side alone.
    const qreal available = inSections ? viewportWidth - 2 * listPadding - sectionBodyIndent : viewportWidth - 2 * gridPadding;
    // n cards have n - 1 gaps between them, so one spacing is added before dividing. With cards of
    // 290 and a spacing of 10, a room of 890 gives 900 / 300 = 3 columns and 889 gives 2. A list
    // too narrow for one card still gets one column.
    return std::max(1, int(std::floor((available + spacing) / (cardMinimumWidth + spacing))));
}

qreal lineHeight(const LibraryContentLine& line) {
    using Kind = LibraryContentLine::Kind;
    qreal content = 0;
    switch (line.kind) {
    case Kind::sectionHeader: content = LibraryContentSpacing::sectionHeaderHeight; break;
    case Kind::row: content = LibraryContentSpacing::rowHeight; break;
    case Kind::cardLine: {
        // A single repository with commits makes the whole line taller, as its cards share one
        // height.
        const bool anySubject = std::any_of(line.repositories.begin(), line.repositories.end(),
                                            [](const RepositoryItem& repository) { return !repository.commits.isEmpty(); });
        content = LibraryContentSpacing::cardHeight + (anySubject ? LibraryContentSpacing::cardSubjectHeight : 0);
        break;
    }
    }
    return line.gapAbove + content + line.gapBelow;
}

QList<QRectF> repositoryRects(const LibraryContentLine& line, const QRectF& itemRect, int columns) {
    const QRectF content = contentRect(line, itemRect);
    if (line.kind == LibraryContentLine::Kind::row) return {content};
    if (line.kind != LibraryContentLine::Kind::cardLine) return {};
    columns = std::max(1, columns);
    const qreal spacing = columnSpacing(line);
    // Divided by the column count and not by the cards present, so a last line that is not full
    // keeps the card size. With 1000 of room, 2 columns and a spacing of 10, 495 is cut to 380;
    // 770 are used and the first card starts 115 in.
    const qreal width = std::min(LibraryContentSpacing::cardMaximumWidth,
                                 (content.width() - spacing * (columns - 1)) / columns);
    // Cards at their widest leave room over: the grid stays centred in the list.
    const qreal used = columns * width + spacing * (columns - 1);
    const qreal left = content.left() + std::max<qreal>(0, (content.width() - used) / 2);
    QList<QRectF> rects;
    for (size_t column = 0; column < line.repositories.size(); ++column)
        rects.append(QRectF(left + column * (width + spacing), content.top(), width, content.height()));
    return rects;
}

QRectF sectionHeaderRect(const LibraryContentLine& line, const QRectF& itemRect) { return contentRect(line, itemRect); }

QRectF sectionMenuRect(const QRectF& headerRect) {
    // In a header ending at 400 the button reaches from 372 to 394, over the full height.
    return QRectF(headerRect.right() - 6 - 22, headerRect.top(), 22, headerRect.height());
}

QRectF rowStarRect(const QRectF& rowRect) {
    return QRectF(rowRect.left() + 6, rowRect.center().y() - 12, 24, 24);
}

QRectF cardStarRect(const QRectF& cardRect) { return QRectF(cardRect.right() - 14 - 18, cardRect.top() + 10, 24, 24); }

}
