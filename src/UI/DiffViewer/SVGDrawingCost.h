#pragma once

#include <QByteArray>
#include <QtGlobal>

// What QtSvg's parsing and painting of a cleaned drawing costs, in units of about 10 µs each at the size the
// image comparison shows it (PreviewBudget::drawingUnits): every element at least one, and more for what it
// draws (the letters of its text, the points of its line or shape), each element a <use> draws again
// counted again, and every rule of a style sheet once for each element it is matched against. Drawings it
// links are not in it: each is weighed on its own. Past `limit` the count stops and gives `limit` + 1, as it
// does for uses that name one another in a circle or chain deeper than PreviewBudget::drawingNesting.
qint64 svgDrawingCost(const QByteArray& svg, qint64 limit);
