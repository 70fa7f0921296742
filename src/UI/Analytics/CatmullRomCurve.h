#pragma once

#include <QList>
#include <QPointF>

// A smooth curve through `points` (in order of x), sampled densely for a line or area series: the
// centripetal Catmull-Rom spline (alpha 0.5), which never overshoots into loops or cusps. Knots are spaced
// by distances measured after scaling both axes to the points' ranges, so the curve looks the same whatever
// units x and y are in. The ends are extended by mirroring their neighbours. Fewer than three points are
// returned as they are.
QList<QPointF> centripetalCatmullRom(const QList<QPointF>& points, int samplesPerSegment = 16);
