#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>

class QWidget;

// The texts `widget` paints itself (not its children), each run of text as the painter drew it, in the
// order they were drawn: for views that paint their words rather than showing them in labels. Pieces of one
// run that Qt draws in separate fonts come back joined, whatever fonts the machine has.
QStringList paintedTexts(QWidget& widget);

// A text or a picture (an icon, a symbol) that a widget painted, and where it shows in the host's image.
struct PaintedMark {
    enum class Kind { text, picture };
    Kind kind;
    QString text;  // a text's run, joined as paintedTexts joins it; empty for a picture
    QColor pen;    // a text's pen, with the painter's opacity in its alpha
    QRect rect;    // in the host's coordinates, cut to what shows; empty for a text cut by its view's edge
    const QWidget* widget;  // the widget that painted it
    QPixmap picture;        // a picture as it was handed to the painter; null for a text
    qreal opacity;          // the painter's opacity as it drew the mark
};

// Every mark `host` and each child that shows in it paint, each widget painted on its own, so every mark
// is known with the widget that painted it. What a higher sibling that fills its background hides does not
// show.
QList<PaintedMark> paintedMarks(QWidget& host);
