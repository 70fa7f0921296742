// A code row draws what a row can show: a character under thousands of combining marks draws only the first
// few, which is all that stays legible, instead of holding the paint for seconds.

#include "UI/DiffViewer/HighlightedTextPainter.h"
#include "UI/DiffViewer/MarkStacks.h"
#include "support/MeasuredCharacters.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPicture>

namespace {

// What painting `text` on one row records: the same bytes for rows that draw the same.
QByteArray paintedCodeRow(const QString& text) {
    QPicture picture;
    QPainter painter(&picture);
    HighlightedTextPainter::paint(painter, QFont(QStringLiteral("DejaVu Sans Mono")), QPointF(0, 0), 18, text,
                                  HighlightedLine{}, QPalette(), Qt::black, Qt::white, std::nullopt, 800);
    painter.end();
    return QByteArray(picture.data(), int(picture.size()));
}

}  // namespace

TEST(HighlightedTextPainter, ACharacterDrawsTheFirstFewMarksStackedOnIt) {
    const QString few(MarkStacks::drawnMarks, QChar(0x0301));
    EXPECT_EQ(paintedCodeRow("a" + QString(9998, QChar(0x0301)) + " b"), paintedCodeRow("a" + few + " b"));
    EXPECT_NE(paintedCodeRow("a" + few + " b"), paintedCodeRow("a b"));
}

TEST(HighlightedTextPainter, ALineOfMegabytesIsMeasuredOnlyAsFarAsTheRowReaches) {
    const QString line(1'000'000, u'x');
    HighlightedLine coloured;
    coloured.runs = {SyntaxRun{.start = 10, .length = 500'000, .tokenClass = SyntaxTokenClass::string}};
    coloured.changedSpans = {TextSpan{.start = 0, .length = 900'000}};
    const QList<std::pair<const char*, HighlightedLine>> lines{{"one plain segment", HighlightedLine{}},
                                                                {"coloured and marked segments", coloured}};
    for (const auto& [name, highlighted] : lines) {
        QPicture picture;
        QPainter painter(&picture);
        MeasuredCharacters measured;
        HighlightedTextPainter::paint(painter, QFont(QStringLiteral("DejaVu Sans Mono")), QPointF(0, 0), 18, line,
                                      highlighted, QPalette(), Qt::black, Qt::white, QColor(Qt::yellow), 800);
        EXPECT_LE(measured.longest(), 2'000) << name;
        EXPECT_LE(measured.total(), 2'000) << name;
    }
}
