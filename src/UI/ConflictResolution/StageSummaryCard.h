#pragma once

#include "Core/Models/OperationStateModels.h"

#include <QRectF>

class QPainter;
class QPalette;

// The card the block modes show first for a file git marks unmerged without any conflict block in it
// (a modify/delete conflict, say): it explains the case and offers to take one side whole.
namespace StageSummaryCard {

qreal height(qreal width);

// The title of the choice of one whole stage (git's :2 when `ours`, else :3); a side without its stage
// deleted the file, and its title says that taking it deletes the file.
QString stageTitle(const ConflictFileDocument& document, bool ours);

struct Buttons {
    QRectF useOurs;
    QRectF useTheirs;
};
Buttons paint(QPainter& painter, const QRectF& rect, const QPalette& palette, const ConflictFileDocument& document);

}  // namespace StageSummaryCard
