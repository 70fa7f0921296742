#pragma once

#include <QColor>
#include <QRect>

#include <string>

class QImage;

// A text as the eye gets it from the pixels painted: the fill is the commonest colour inside `rect`, the
// text the pixel there that stands farthest from the fill, and their contrast the WCAG ratio (1 to 21).
// `rect` should hold one element (a badge, a button, a line of text) and, at its edges, little else.
struct PaintedContrast {
    QColor fill;
    QColor text;

    double contrast() const;
    // "#rrggbb on #rrggbb: 4.61", for failure messages.
    std::string described() const;
};

PaintedContrast measurePaintedContrast(const QImage& image, const QRect& rect);
