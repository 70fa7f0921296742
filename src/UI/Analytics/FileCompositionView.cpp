/*
 * Paints a proportion bar and, below it, a legend that wraps into columns. Both run through the
 * same language list in the same order and measure shares against the same total. The number of
 * columns depends on the width, so the height does too; the layout asks for it through
 * heightForWidth, which has to use the same grid arithmetic as the painting.
 */
#include "UI/Analytics/FileCompositionView.h"

#include "UI/Analytics/HexColor.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int barHeight = 10;
constexpr int barToLegend = 8;
constexpr int legendRowHeight = 16;
constexpr int legendRowSpacing = 6;
constexpr int legendColumnWidth = 125;

}  // namespace

FileCompositionView::FileCompositionView(QList<LanguageStat> languages, QWidget* parent)
    : QWidget(parent), m_languages(std::move(languages)) {
    setObjectName("fileComposition");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag in the policy, layouts would not ask for the height that suits a given
    // width and legend rows could be cut off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString FileCompositionView::shareText(int fileCount, int total) {
    return QString::number(std::lround(fileCount * 100.0 / std::max(total, 1))) + u'%';
}

// A width of 500 gives 4 columns; anything below 125 still gives 1, so callers can divide by the
// result.
int FileCompositionView::legendColumns(int width) { return std::max(1, width / legendColumnWidth); }

// Never returns 0, so shares can be divided by it even for an empty list or one without files.
int FileCompositionView::total() const {
    int sum = 0;
    for (const LanguageStat& language : m_languages) sum += language.fileCount;
    return std::max(sum, 1);
}

int FileCompositionView::heightForWidth(int width) const {
    const int columns = legendColumns(width);
    // Rounds up so a partly filled last row counts: 10 languages in 4 columns need 3 rows, for a
    // height of 10 + 8 + 3 * 16 + 2 * 6 = 78.
    const int rows = int((m_languages.size() + columns - 1) / columns);
    return barHeight + barToLegend + rows * legendRowHeight + std::max(0, rows - 1) * legendRowSpacing;
}

void FileCompositionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int sum = total();

    // The bar: segments in list order, 2 apart; what does not fit is clipped at the trailing edge.
    painter.save();
    painter.setClipRect(QRect(0, 0, width(), barHeight));
    qreal x = 0;
    for (const LanguageStat& language : m_languages) {
        // At a width of 500, 1 of 8 files gives 62.5, and 1 of 1000 is raised from 0.5 to 4. The
        // raised widths and the gaps can push the sum past the widget's width.
        const qreal segment = std::max(4.0, qreal(width()) * language.fileCount / sum);
        QPainterPath path;
        path.addRoundedRect(QRectF(x, 0, segment, barHeight), 3, 3);
        painter.fillPath(path, colorFromHex(language.colorHex));
        x += segment + 2;
    }
    painter.restore();

    const int columns = legendColumns(width());
    // Spreads the columns over the whole width: 540 holds 4 columns of 135 each instead of leaving
    // 40 unused.
    const qreal columnWidth = qreal(width()) / columns;
    const QFont nameFont = DesignFonts::system(11.5, QFont::Medium);
    const QFont shareFont = DesignFonts::monospaced(11);
    for (qsizetype index = 0; index < m_languages.size(); ++index) {
        const LanguageStat& language = m_languages[index];
        // Fills the grid row by row: with 4 columns, item 5 goes to column 1 of row 1, counting
        // from 0.
        const qreal left = (index % columns) * columnWidth;
        const qreal top = barHeight + barToLegend + (index / columns) * (legendRowHeight + legendRowSpacing);
        const qreal middle = top + legendRowHeight / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromHex(language.colorHex));
        painter.drawEllipse(QRectF(left, middle - 3.5, 7, 7));

        painter.setFont(nameFont);
        painter.setPen(ForegroundStyle::primary(palette()));
        // The 50 held back covers the dot's 12, the gap of 5 and 33 for the percentage that
        // follows the name.
        const QString name = RowText::elided(language.language, painter.fontMetrics(), Qt::ElideRight,
                                             int(columnWidth) - 50);
        const QRectF nameRect(left + 12, top, columnWidth - 12, legendRowHeight);
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
        // Measured while the name's font is still set, since the share is placed right after the
        // text as drawn.
        const qreal nameWidth = painter.fontMetrics().horizontalAdvance(name);

        painter.setFont(shareFont);
        painter.setPen(ForegroundStyle::secondary(palette()));
        painter.drawText(QRectF(left + 12 + nameWidth + 5, top, columnWidth, legendRowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, shareText(language.fileCount, sum));
    }
}
