#pragma once

#include "UI/ConflictResolution/PaintedRowsCanvas.h"

#include "Core/Models/OperationStateModels.h"
#include "Core/Syntax/SyntaxLanguage.h"

class ConflictResolverSession;

// The rows of the "Visual 3-Way" mode: unchanged runs repeated dimmed across the three columns (folded
// when long), and each conflict block as ours, the merged result and theirs side by side, with the flow
// ribbons between them, its choice buttons, its AI merge and, when custom, an editor in the merged column.
class ThreeWayConflictCanvas final : public PaintedRowsCanvas {
    Q_OBJECT
public:
    explicit ThreeWayConflictCanvas(ConflictResolverSession& session, QWidget* parent = nullptr);

    // The three code columns and the two ribbon strips of a row `width` wide, left to right.
    struct Columns {
        QRectF ours, leftRibbon, merged, rightRibbon, theirs;
    };
    static Columns columns(qreal left, qreal width, qreal top, qreal height);

protected:
    QList<Row> layoutRows(qreal width) override;
    void paintRow(QPainter& painter, int row, const QRectF& rect) override;

private:
    struct Metrics {
        QFont code;
        QFont common;
        qreal codeLine = 0;
        qreal commonLine = 0;
    };
    void paintCommonRow(QPainter& painter, int segmentIndex, const QRectF& rect);
    void paintConflictRow(QPainter& painter, int segmentIndex, const QRectF& rect);
    void paintHeaderButtons(QPainter& painter, const ConflictBlock& block, int segmentIndex, const QRectF& strip);
    qreal conflictColumnsHeight(const ConflictBlock& block, int segmentIndex) const;

    ConflictResolverSession& m_session;
    Metrics m_metrics;
    SyntaxLanguage m_language;
    QList<int> m_rowSegments;  // per row, its segment index; -1 for the stage summary card
};
