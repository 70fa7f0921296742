// Reading painted text must not depend on the machine's fonts: a run Qt draws in several pieces, as it does
// where a fallback font supplies some characters, reads as the one run it is.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include "support/PaintedTexts.h"

namespace {

// Paints each piece where the previous one ended, as Qt does with the pieces of one run in several fonts,
// and then a text of its own on the next row and one after a gap.
class PiecewiseTextWidget final : public QWidget {
public:
    explicit PiecewiseTextWidget(QStringList pieces) : m_pieces(std::move(pieces)) { resize(400, 80); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetricsF metrics(font());
        painter.translate(10, 0);  // the widget's own offsets move every piece alike
        qreal x = 0;
        for (const QString& piece : m_pieces) {
            painter.drawText(QPointF(x, 20), piece);
            x += metrics.horizontalAdvance(piece);
        }
        painter.drawText(QPointF(0, 50), QStringLiteral("next row"));
        painter.drawText(QPointF(x + 40, 20), QStringLiteral("apart"));
    }

private:
    QStringList m_pieces;
};

}  // namespace

TEST(PaintedTexts, JoinsThePiecesOfOneRunAndKeepsSeparateTextsApart) {
    PiecewiseTextWidget widget({QStringLiteral("first"), QStringLiteral("\u21b5"), QStringLiteral("second half")});
    EXPECT_EQ(paintedTexts(widget),
              (QStringList{QStringLiteral("first\u21b5second half"), QStringLiteral("next row"), QStringLiteral("apart")}));
}
