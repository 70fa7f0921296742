#pragma once

#include "UI/ConflictResolution/PaintedRowsCanvas.h"

#include "Core/Models/OperationStateModels.h"

// The rows of the interactive-rebase plan, oldest commit first: each with its drag handle, action picker,
// short SHA, subject and author and move buttons, and a message editor while its action is reword or
// squash. Rows can be dragged to a new place. Edits go to the plan the planner holds, through `changed`.
class RebasePlanCanvas final : public PaintedRowsCanvas {
    Q_OBJECT
public:
    explicit RebasePlanCanvas(QList<InteractiveRebaseEntry>& entries, QWidget* parent = nullptr);

signals:
    void planChanged();

protected:
    QList<Row> layoutRows(qreal width) override;
    void paintRow(QPainter& painter, int row, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void change(const std::function<void()>& edit);
    void chooseAction(int index, QPoint where);
    int rowAt(qreal y) const;
    qreal editorHeight(const InteractiveRebaseEntry& entry) const;

    QList<InteractiveRebaseEntry>& m_entries;
    QList<qreal> m_rowTops;
    std::optional<int> m_dragRow;
    QPointF m_dragStart;
    std::optional<int> m_dropIndex;
};
