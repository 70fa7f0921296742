#pragma once

#include <QRectF>

class QPainter;
class QPalette;

// The card the block modes show first for a file git marks unmerged without any conflict block in it
// (a modify/delete conflict, say): it explains the case and offers to take one side whole.
namespace StageSummaryCard {

qreal height(qreal width);

struct Buttons {
    QRectF useOurs;
    QRectF useTheirs;
};
Buttons paint(QPainter& painter, const QRectF& rect, const QPalette& palette);

}  // namespace StageSummaryCard
