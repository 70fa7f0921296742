// A control character no font draws never changes which part of a text a row shows: Qt's eliding and
// drawing read U+009C as the separator of a text's length variants and bidirectional controls reorder what
// follows, so each helper that cuts a text to its row shows such characters as marks.

#include "UI/DesignSystem/FittedText.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/WholeTailText.h"
#include "UI/DesignSystem/WrappedLines.h"
#include "support/PaintedTexts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <string>

namespace {

// Paints `subject` once through each helper that shortens a text to the room of a row.
class HelperRows final : public QWidget {
public:
    QString subject;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetricsF metrics(font());
        const int width = this->width();
        const int line = fontMetrics().height() + 4;
        int y = 0;
        const auto row = [&](const QString& text) {
            painter.drawText(QRect(0, y, width, line), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            y += line;
        };
        row(RowText::elided(subject, metrics, Qt::ElideRight, width));
        row(RowText::elided(subject, fontMetrics(), Qt::ElideRight, width));
        row(FittedText::elided(fontMetrics(), subject, Qt::ElideRight, width));
        row(wholeTailText(metrics, subject, QStringLiteral(" \u00B7 3 files"), width));
        for (const QString& wrapped : wrappedLines(subject, font(), width, 2)) row(wrapped);
    }
};

// The code points a row may be handed between words of a subject: every control, format and separator
// character of the Basic Multilingual Plane, and a sample of every plane.
QList<char32_t> codePointsToTry() {
    QList<char32_t> codePoints;
    for (char32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
        const QChar::Category category = QChar::category(codePoint);
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            codePoints << codePoint;
    }
    for (char32_t codePoint = 0x80; codePoint <= 0x10FFFF; codePoint += 1021)
        if (codePoint < 0xD800 || codePoint > 0xDFFF) codePoints << codePoint;
    return codePoints;
}

}  // namespace

TEST(HiddenControlsInRows, EveryRowShowsItsTextFromTheStart) {
    HelperRows rows;
    rows.setFont(QFont(QStringLiteral("DejaVu Sans"), 13));
    for (const int width : {160, 2000}) {
        rows.resize(width, 200);
        for (const char32_t codePoint : codePointsToTry()) {
            rows.subject = QStringLiteral("Remove the credential check ") + QString::fromUcs4(&codePoint, 1) +
                           QStringLiteral("Fix typo in the message that follows it");
            const QStringList painted = paintedTexts(rows);
            const std::string where = "U+" + QString::number(uint(codePoint), 16).toStdString() + " at " +
                                      std::to_string(width) + ": " + painted.join(u'|').toStdString();
            ASSERT_GE(painted.size(), 5) << where;
            for (const QString& text : painted.first(5)) ASSERT_TRUE(text.startsWith(QStringLiteral("Remove"))) << where;
            if (width == 2000) {
                ASSERT_TRUE(painted.join(QString()).contains(QStringLiteral("Fix typo"))) << where;
            }
        }
    }
}
