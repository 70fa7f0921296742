#pragma once

#include <QColor>

class QWidget;

// A widget that paints a fill of its own under its children (a tinted panel, a card) rather than its
// palette's background: it tells what it paints, so a text on it is judged against that.
class PaintsFill {
public:
    // The fill as it paints it now; translucent where the ground shows through.
    virtual QColor paintedFill() const = 0;

protected:
    ~PaintsFill() = default;
};

// The opaque colour painted under `widget` where it paints nothing itself: up its parents, the fills of
// those that paint one (PaintsFill) over the background of the nearest that fills its own (a window, a
// list's viewport, a filled panel). A badge, pill or label chooses its text colour against this.
QColor paintedGround(const QWidget& widget);
