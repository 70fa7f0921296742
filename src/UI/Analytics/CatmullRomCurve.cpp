/*
 * Interpolates a point list into a dense polyline. A phantom point is added at each end so that
 * every real segment has four control points, and each segment is then sampled by repeated linear
 * interpolation between its knots. The knots come from scaled distances, but the interpolation
 * works on the original coordinates, so the result needs no scaling back.
 */
#include "UI/Analytics/CatmullRomCurve.h"

#include <algorithm>
#include <cmath>

namespace {

struct Scale {
    double x = 1;
    double y = 1;
};

// Two points a quarter of the x range apart at equal height give sqrt(0.25) = 0.5. The result is
// never zero, which keeps the divisions in lerp defined.
double knotInterval(const QPointF& a, const QPointF& b, const Scale& scale) {
    const double dx = (b.x() - a.x()) / scale.x;
    const double dy = (b.y() - a.y()) / scale.y;
    // alpha 0.5: the square root of the distance; a floor keeps coincident points apart.
    return std::max(std::sqrt(std::hypot(dx, dy)), 1e-6);
}

QPointF lerp(const QPointF& a, const QPointF& b, double ta, double tb, double t) {
    return (a * (tb - t) + b * (t - ta)) / (tb - ta);
}

}  // namespace

QList<QPointF> centripetalCatmullRom(const QList<QPointF>& points, int samplesPerSegment) {
    if (points.size() < 3) return points;
    const auto [minX, maxX] = std::minmax_element(points.cbegin(), points.cend(),
                                                   [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    const auto [minY, maxY] = std::minmax_element(points.cbegin(), points.cend(),
                                                   [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // The floor avoids dividing by zero when all points share an x or a y, as in a run of equal
    // counts.
    const Scale scale{std::max(maxX->x() - minX->x(), 1e-9), std::max(maxY->y() - minY->y(), 1e-9)};

    QList<QPointF> extended;
    extended.reserve(points.size() + 2);
    extended.append(2 * points[0] - points[1]);
    extended.append(points);
    extended.append(2 * points.last() - points[points.size() - 2]);

    QList<QPointF> curve;
    curve.reserve((points.size() - 1) * samplesPerSegment + 1);
    for (qsizetype segment = 1; segment + 2 < extended.size(); ++segment) {
        const QPointF& p0 = extended[segment - 1];
        const QPointF& p1 = extended[segment];
        const QPointF& p2 = extended[segment + 1];
        const QPointF& p3 = extended[segment + 2];
        const double t0 = 0;
        const double t1 = t0 + knotInterval(p0, p1, scale);
        const double t2 = t1 + knotInterval(p1, p2, scale);
        const double t3 = t2 + knotInterval(p2, p3, scale);
        // Samples start at p1 and stop short of p2, which the next segment supplies; the last
        // point is appended after the loop. Three points at 16 samples give 2 * 16 + 1 = 33.
        for (int sample = 0; sample < samplesPerSegment; ++sample) {
            const double t = t1 + (t2 - t1) * sample / samplesPerSegment;
            const QPointF a1 = lerp(p0, p1, t0, t1, t);
            const QPointF a2 = lerp(p1, p2, t1, t2, t);
            const QPointF a3 = lerp(p2, p3, t2, t3, t);
            const QPointF b1 = lerp(a1, a2, t0, t2, t);
            const QPointF b2 = lerp(a2, a3, t1, t3, t);
            curve.append(lerp(b1, b2, t1, t2, t));
        }
    }
    curve.append(points.last());
    return curve;
}
