// A code row draws what a row can show: a character under thousands of combining marks draws only the first
// few, which is all that stays legible, instead of holding the paint for seconds. Each coloured piece is
// shaped once for both its width and its drawing, and lands on the very pixels Qt's own text drawing gives it.

#include "UI/DiffViewer/HighlightedTextPainter.h"
#include "Core/GitEngine/TextViewRows.h"
#include "Core/Syntax/SyntaxPalette.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/MarkStacks.h"
#include "support/MeasuredCharacters.h"
#include "support/UnicodeSample.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPicture>

#include <algorithm>
#include <random>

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

// A line of `characters` as a row shows it (one row, marks bounded, tabs as spaces), coloured and marked in
// pieces cut at random characters.
struct PiecedLine {
    QString text;
    HighlightedLine highlighted;
};

PiecedLine piecedLine(const QList<char32_t>& characters, std::mt19937& random) {
    PiecedLine line;
    line.text = TextViewRows::oneRow(MarkStacks::bounded(QString::fromUcs4(characters.constData(), characters.size())));
    line.text.replace(QLatin1Char('\t'), QLatin1String("    "));
    int start = 0;
    while (start < line.text.size()) {
        int length = std::uniform_int_distribution<int>(1, 6)(random);
        length = std::min(length, int(line.text.size()) - start);
        if (line.text[start + length - 1].isHighSurrogate() && start + length < line.text.size()) ++length;
        switch (random() % 3) {
        case 0:
            line.highlighted.runs << SyntaxRun{.start = start, .length = length,
                                               .tokenClass = SyntaxTokenClass(random() % 8)};
            break;
        case 1:
            line.highlighted.changedSpans << TextSpan{.start = start, .length = length};
            break;
        default:
            break;
        }
        start += length;
    }
    return line;
}

constexpr QPointF offRowOrigin(3.3, 2.7);
constexpr qreal offRowHeight = 17.5;

QImage blankRow() {
    QImage image(1400, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The line drawn piece by piece with QPainter::drawText, each piece after the width Qt measures for the one
// before, in the colours the painter gives it.
QImage drawnPieceByPiece(const PiecedLine& line, const QFont& font, const QColor& markTint) {
    QImage image = blankRow();
    QPainter painter(&image);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    QList<qsizetype> cuts{0, line.text.size()};
    for (const SyntaxRun& run : line.highlighted.runs) cuts << run.start << run.start + run.length;
    for (const TextSpan& span : line.highlighted.changedSpans) cuts << span.start << span.start + span.length;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const qreal baseline = offRowOrigin.y() + (offRowHeight - metrics.height()) / 2 + metrics.ascent();
    const QColor markGround = TextContrast::laidOver(markTint, Qt::white);
    qreal x = offRowOrigin.x();
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const QString piece = line.text.sliced(cuts[i], cuts[i + 1] - cuts[i]);
        const qreal width = metrics.horizontalAdvance(piece);
        const auto run = std::find_if(line.highlighted.runs.begin(), line.highlighted.runs.end(),
                                      [&](const SyntaxRun& r) { return r.start == cuts[i]; });
        const bool marked = std::any_of(line.highlighted.changedSpans.begin(), line.highlighted.changedSpans.end(),
                                        [&](const TextSpan& span) { return span.start == cuts[i]; });
        if (marked) painter.fillRect(QRectF(x, offRowOrigin.y() + 1, width, offRowHeight - 2), markTint);
        const QColor color = run != line.highlighted.runs.end() ? SyntaxPalette::color(run->tokenClass, QPalette())
                                                                 : QColor(Qt::black);
        painter.setPen(TextContrast::readable(color, marked ? markGround : QColor(Qt::white),
                                              TextContrast::targetForSmallText));
        painter.drawText(QPointF(x, baseline), piece);
        x += width;
    }
    return image;
}

QImage paintedRow(const PiecedLine& line, const QFont& font, const QColor& markTint) {
    QImage image = blankRow();
    QPainter painter(&image);
    HighlightedTextPainter::paint(painter, font, offRowOrigin, offRowHeight, line.text, line.highlighted, QPalette(),
                                  Qt::black, Qt::white, markTint, 100'000);
    return image;
}

}  // namespace

TEST(HighlightedTextPainter, EveryPieceLandsWhereQtDrawsItOnItsOwn) {
    // Every plane, a sparse sample of each, mixed with spaces and scripts that shape across characters.
    const QList<char32_t> sample = UnicodeSample::scalarValues();
    QList<char32_t> characters;
    for (qsizetype i = 0; i < sample.size(); i += 11) characters << sample[i];
    for (int copy = 0; copy < 20; ++copy)
        for (const char32_t extra : U"  \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 fi ffl \u0915\u094D\u0937 \t")
            characters << extra;
    std::mt19937 random(20261219);
    std::shuffle(characters.begin(), characters.end(), random);
    const QColor markTint(255, 200, 0, 90);
    for (const QFont& font : {QFont(QStringLiteral("DejaVu Sans Mono"), 11), QFont(QStringLiteral("DejaVu Sans"), 13)})
        for (qsizetype start = 0; start < characters.size(); start += 24) {
            const PiecedLine line = piecedLine(characters.mid(start, 24), random);
            ASSERT_EQ(paintedRow(line, font, markTint), drawnPieceByPiece(line, font, markTint))
                << font.family().toStdString() << ": " << line.text.toStdString();
        }
}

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
        painter.end();
        EXPECT_LE(measured.longest(), 2'000) << name;
        EXPECT_LE(measured.total(), 2'000) << name;
        // What is drawn is all that is shaped: the recording holds no more than the row shows.
        EXPECT_LE(picture.size(), 100'000) << name;
    }
}
