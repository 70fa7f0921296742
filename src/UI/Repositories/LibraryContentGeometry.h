#pragma once

#include "UI/Repositories/LibraryContentModel.h"

#include <QList>
#include <QRectF>

// Where things sit inside one line of the library's repository list, shared by the painting delegate and
// the view's hit testing so that a click lands on what is drawn there.
namespace LibraryContentGeometry {

// How many cards fit in a line of a list `viewportWidth` wide (cards are 290 to 380 wide).
int gridColumns(qreal viewportWidth, bool inSections);

qreal lineHeight(const LibraryContentLine& line);

// The rectangles of the line's repositories (one for a row, one per card), in the line's item rectangle.
QList<QRectF> repositoryRects(const LibraryContentLine& line, const QRectF& itemRect, int columns);

// A section header's rectangle, its clickable toggle (the label) and its batch menu button.
QRectF sectionHeaderRect(const LibraryContentLine& line, const QRectF& itemRect);
QRectF sectionMenuRect(const QRectF& headerRect);

// The favourite star of a row or a card, which toggles the favourite instead of opening.
QRectF rowStarRect(const QRectF& rowRect);
QRectF cardStarRect(const QRectF& cardRect);

}
