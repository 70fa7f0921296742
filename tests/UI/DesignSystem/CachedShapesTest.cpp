// A shape drawn from its cached pixmap looks as it does drawn directly: at any place within a device pixel,
// on a painter that is translated or scaled, at either device pixel ratio, the first time and from the cache.

#include "UI/DesignSystem/CachedShapes.h"
#include "UI/DesignSystem/ShapePainting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

QImage drawn(qreal ratio, const std::function<void(QPainter&)>& paint) {
    QImage image(QSize(120, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(246, 246, 246));
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

// The largest difference of one channel of one pixel.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

TEST(CachedShapes, LookAsTheShapeDrawnDirectly) {
    struct Case {
        const char* name;
        QRectF rect;
        QTransform transform;
        qreal ratio;
    };
    const QList<Case> cases{
        {"whole pixels", QRectF(10, 8, 90, 40), {}, 1},
        {"inside a pixel", QRectF(10.25, 8.5, 90.5, 40.75), {}, 1},
        {"translated painter", QRectF(3.5, 2.25, 90, 40), QTransform::fromTranslate(7.25, 5.5), 1},
        {"twice the pixels", QRectF(10.25, 8.75, 90, 40), {}, 2},
        {"scaled painter", QRectF(5, 4, 45, 20), QTransform::fromScale(2, 2), 1},
    };
    const QColor fill(255, 255, 255, 140);
    const QColor border(20, 110, 230, 90);
    for (const Case& c : cases) {
        const auto paint = [&](const std::function<void(QPainter&)>& shape) {
            return drawn(c.ratio, [&](QPainter& painter) {
                painter.setTransform(c.transform);
                shape(painter);
            });
        };
        const QImage direct =
            paint([&](QPainter& painter) { ShapePainting::fillAndStrokeInside(painter, c.rect, 10, fill, border, 1.0); });
        // Drawn twice: the second time comes from the cache, over the first.
        for (int time = 0; time < 2; ++time) {
            const QImage cached =
                paint([&](QPainter& painter) { CachedShapes::fillAndStrokeInside(painter, c.rect, 10, fill, border, 1.0); });
            EXPECT_LE(largestDifference(direct, cached), 2) << c.name << ", time " << time + 1;
        }
    }
}

}  // namespace
