#pragma once

#include "UI/ConflictResolution/PaintedRowsCanvas.h"

#include "Core/Models/OperationStateModels.h"
#include "Core/Syntax/SyntaxLanguage.h"

class ConflictResolverSession;

// The rows of the "Hunk Cards" mode: each unchanged run as a faint box of dimmed text (folded when long),
// and each conflict block as a card with its choice buttons over its versions side by side, and its custom
// text editor while it is resolved by hand.
class HunkCardsCanvas final : public PaintedRowsCanvas {
    Q_OBJECT
public:
    explicit HunkCardsCanvas(ConflictResolverSession& session, QWidget* parent = nullptr);

protected:
    QList<Row> layoutRows(qreal width) override;
    void paintRow(QPainter& painter, int row, const QRectF& rect) override;

private:
    struct Pane {
        QString title;
        QString content;
        QColor accent;
        bool isChosen = false;
    };
    QList<Pane> panes(const ConflictBlock& block) const;
    qreal panesHeight(const ConflictBlock& block) const;
    void paintCommonBox(QPainter& painter, int segmentIndex, QStringView text, const QRectF& rect);
    void paintCard(QPainter& painter, int segmentIndex, const QRectF& rect);

    ConflictResolverSession& m_session;
    SyntaxLanguage m_language;
    QFont m_codeFont;
    qreal m_codeLine = 0;
    QList<int> m_rowSegments;  // per row, its segment index; -1 for the stage summary card
};
