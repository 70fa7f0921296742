#pragma once

#include "Core/Models/OperationStateModels.h"

#include <QUuid>
#include <QWidget>

class ConflictResolverSession;

// The narrow strip at the right of the "Visual 3-Way" mode: one mark per conflict block, placed by the
// block's position among the segments and coloured by its state; a click focuses the block and scrolls
// to it.
class ConflictMinimapRail final : public QWidget {
    Q_OBJECT
public:
    static constexpr int railWidth = 18;

    explicit ConflictMinimapRail(ConflictResolverSession& session, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {railWidth, 100}; }

    // The top of the mark of the segment at `position` among `count` in a rail `height` tall.
    static qreal markTop(int position, int count, qreal height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Mark {
        QRectF rect;
        QUuid id;
        int blockNumber = 0;
        ConflictResolutionChoice choice = ConflictResolutionChoice::unresolved;
        bool isResolved() const { return choice != ConflictResolutionChoice::unresolved; }
        QString toolTip() const;
    };
    QList<Mark> marks() const;

    ConflictResolverSession& m_session;
};
