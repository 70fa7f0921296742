/*
 * Paints the contributor rows by hand in fixed columns, with only the bar area growing with the
 * widget. Each paint derives the bar scale from the first entry and then lays out every row from
 * its index, left to right. The list is set at construction and also determines the widget's fixed
 * height, so painting and size hints agree on the row height.
 */
#include "UI/Analytics/ContributorBarsView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int nameColumn = 210;
constexpr int countColumn = 48;
constexpr int linesColumn = 125;
constexpr int spacing = 10;

}  // namespace

ContributorBarsView::ContributorBarsView(QList<ContributorStat> contributors, QWidget* parent)
    : QWidget(parent), m_contributors(std::move(contributors)) {
    setObjectName("contributorBars");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The floor keeps tiny shares visible: in a 187-wide area, 50 of 100 commits give 93.5, while 1 of
// 100 would give 1.87 and is raised to 6.
qreal ContributorBarsView::barWidth(qreal areaWidth, int commitCount, int maxCommits) {
    return std::max(6.0, areaWidth * commitCount / std::max(maxCommits, 1));
}

void ContributorBarsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Relies on the list being sorted by commits, largest first; a later, larger entry would draw
    // its bar past the bar area.
    const int maxCommits = m_contributors.isEmpty() ? 1 : m_contributors.first().commitCount;
    const qreal barLeft = nameColumn + spacing;
    // The fixed columns and three gaps take 413, so a width of 600 leaves 187 for the bars. A
    // narrower widget than that gives 0 rather than a negative area.
    const qreal barArea = std::max(0, width() - nameColumn - countColumn - linesColumn - 3 * spacing);
    const QFont nameFont = DesignFonts::system(12.5, QFont::DemiBold);
    const QFont emailFont = DesignFonts::monospaced(10.5);
    const QFont countFont = DesignFonts::monospaced(11.5, QFont::DemiBold);
    const QFont linesFont = DesignFonts::monospaced(10.5);

    for (qsizetype index = 0; index < m_contributors.size(); ++index) {
        const ContributorStat& contributor = m_contributors[index];
        const qreal top = index * rowHeight;
        const qreal middle = top + rowHeight / 2.0;

        painter.setFont(nameFont);
        painter.setPen(ForegroundStyle::primary(palette()));
        // The name takes 3 to 20 and the e-mail 19 to 33 of the 36-high row. The font must be set
        // before eliding, since the painter's metrics are those of its current font.
        painter.drawText(QRectF(0, top + 3, nameColumn, 17), Qt::AlignLeft | Qt::AlignVCenter,
                         RowText::elided(contributor.name, painter.fontMetrics(), Qt::ElideRight, nameColumn));
        painter.setFont(emailFont);
        painter.setPen(ForegroundStyle::secondary(palette()));
        painter.drawText(QRectF(0, top + 19, nameColumn, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         RowText::elided(contributor.email, painter.fontMetrics(), Qt::ElideRight, nameColumn));

        QPainterPath bar;
        bar.addRoundedRect(QRectF(barLeft, middle - 4, barWidth(barArea, contributor.commitCount, maxCommits), 8), 4, 4);
        painter.fillPath(bar, KelvoTheme::withOpacity(KelvoTheme::cobalt(), 0.75));

        const qreal countLeft = barLeft + barArea + spacing;
        painter.setFont(countFont);
        painter.setPen(ForegroundStyle::primary(palette()));
        painter.drawText(QRectF(countLeft, top, countColumn, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(contributor.commitCount));

        // "+added -deleted", right-aligned in their column, 4 apart.
        painter.setFont(linesFont);
        const QString deleted = u'-' + QString::number(contributor.deletions);
        const QString added = u'+' + QString::number(contributor.additions);
        // Adds up to the widget's right edge whenever the bar area is not clamped to 0.
        const qreal linesRight = countLeft + countColumn + spacing + linesColumn;
        // The deleted count is measured first because the added count is right-aligned against its
        // left edge, so the pair stays together however many digits it has.
        const qreal deletedWidth = painter.fontMetrics().horizontalAdvance(deleted);
        painter.setPen(ForegroundStyle::signal(StandardColors::color(StandardColors::Name::red, palette()), palette()));
        painter.drawText(QRectF(linesRight - deletedWidth, top, deletedWidth, rowHeight), Qt::AlignVCenter, deleted);
        painter.setPen(ForegroundStyle::signal(StandardColors::color(StandardColors::Name::green, palette()), palette()));
        painter.drawText(QRectF(linesRight - linesColumn, top, linesColumn - deletedWidth - 4, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, added);
    }
}
