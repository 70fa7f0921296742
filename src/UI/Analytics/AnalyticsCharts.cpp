/*
 * Turns commit counts into ready-made chart widgets. Each builder first fills its series while
 * tracking the highest count, then creates a position axis and a count axis, adds them to the
 * chart and attaches them to the series, and finally wraps the chart in a view of fixed height.
 * Series and axes must be added to the chart before they are attached to each other. The bar chart
 * keeps an invisible Qt series for geometry and paints its visible bars through a separate
 * graphics item that maps through that series.
 */
#include "UI/Analytics/AnalyticsCharts.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/Analytics/CatmullRomCurve.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QPainter>
#include <QPainterPath>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace AnalyticsCharts {

namespace {

// Takes over a finished chart: the view owns it from here on, and the chart owns its series and
// axes. Both the chart's margins and its layout's margins are zeroed, because each would otherwise
// leave its own border around the plot.
QChartView* chartView(QChart* chart, int height, QWidget* parent) {
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    setPaletteFollowingStyleSheet(*view, QStringLiteral("background: transparent"));
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

// Axis texts in the secondary style and grid lines faint, from the view's palette.
void styleAxis(QAbstractAxis* axis, const QPalette& palette) {
    axis->setLabelsFont(DesignFonts::system(9.5));
    axis->setLabelsColor(ForegroundStyle::secondary(palette));
    axis->setLinePenColor(KelvoTheme::withOpacity(palette.color(QPalette::Text), 0.25));
    axis->setGridLineColor(KelvoTheme::withOpacity(palette.color(QPalette::Text), 0.08));
}

// Room above the highest value, so the top of a curve or bar is never cut; at least one whole commit.
QValueAxis* countAxis(int highest, const QPalette& palette) {
    auto* axis = new QValueAxis;
    // With a highest count of 4, 4 * 1.15 = 4.6 rounds up to 5, which gives six ticks from 0 to 5.
    // With 10, 11.5 becomes 12 and the axis picks its own round steps, which may widen the range.
    // With no commits the axis still runs from 0 to 1, so the range is never empty.
    const int top = std::max(1, int(std::ceil(highest * 1.15)));
    axis->setRange(0, top);
    axis->setLabelFormat(QStringLiteral("%d"));
    // Whole commits only: a small range gets a tick per commit, a larger one round steps.
    if (top <= 5)
        axis->setTickCount(top + 1);
    else
        axis->applyNiceNumbers();
    styleAxis(axis, palette);
    return axis;
}

// Qt Charts paints bars as square rectangles; this item paints them instead, rounded, over the plot area
// at the places the (invisible) series gives, so axes, ticks and grid stay the chart's own.
class RoundedBars : public QGraphicsItem {
public:
    // Being a child item of the chart, it is deleted with it, so the chart pointer stays valid for
    // the item's lifetime. The bar width is in category units and has to match the width set on
    // the series.
    RoundedBars(QChart* chart, QBarSeries* series, QList<int> counts, QBrush fill, double cornerRadius, double barWidth)
        : QGraphicsItem(chart), m_chart(chart), m_series(series), m_counts(std::move(counts)), m_fill(std::move(fill)),
          m_cornerRadius(cornerRadius), m_barWidth(barWidth) {
        // The bounding rectangle is the plot area, so the scene must be told whenever layout or
        // resizing changes that area; otherwise it would go on using the old bounds.
        QObject::connect(chart, &QChart::plotAreaChanged, chart, [this] {
            prepareGeometryChange();
            update();
        });
    }

    QRectF boundingRect() const override { return m_chart->plotArea(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setClipRect(m_chart->plotArea());
        for (qsizetype index = 0; index < m_counts.size(); ++index) {
            // A zero count leaves its slot empty instead of drawing a flat sliver on the axis.
            if (m_counts[index] <= 0) continue;
            // A bar series centres category i on x = i, so with a width of 0.7 bar 2 spans 1.65 to
            // 2.35. This point is the bar's lower left corner and the next one its upper right.
            const QPointF left = m_chart->mapToPosition(QPointF(index - m_barWidth / 2, 0), m_series);
            const QPointF top = m_chart->mapToPosition(QPointF(index + m_barWidth / 2, m_counts[index]), m_series);
            // Pixel y grows downwards, so the rectangle from lower left to upper right has a
            // negative height until it is normalized.
            const QRectF bar = QRectF(left, top).normalized();
            QPainterPath path;
            // Limits the corners to half the bar's shorter side: a bar 3 pixels high gets a radius
            // of 1.5 even when 4 is asked for.
            const double radius = std::min({m_cornerRadius, bar.width() / 2, bar.height() / 2});
            path.addRoundedRect(bar, radius, radius);
            painter->fillPath(path, m_fill);
        }
    }

private:
    QChart* m_chart;
    QBarSeries* m_series;
    QList<int> m_counts;
    QBrush m_fill;
    double m_cornerRadius;
    double m_barWidth;
};

}  // namespace

// Expects the weeks in ascending order, since the curve runs through them as given and the axis
// range comes from the first and last. Time is plotted as milliseconds since the epoch, the unit
// QDateTimeAxis uses.
QWidget* weeklyActivity(const QList<WeeklyActivityPoint>& weeks, int height, QWidget* parent) {
    QList<QPointF> points;
    int highest = 0;
    for (const WeeklyActivityPoint& week : weeks) {
        points.append(QPointF(double(week.weekStart.toMSecsSinceEpoch()), week.commitCount));
        highest = std::max(highest, week.commitCount);
    }
    const QList<QPointF> curve = centripetalCatmullRom(points);

    auto* chart = new QChart;
    QList<QPointF> clamped;
    clamped.reserve(curve.size());
    // The smoothed curve can dip below zero between a busy week and empty ones, so negative
    // heights are raised to 0. The area and the line share these points and therefore coincide
    // exactly.
    for (const QPointF& point : curve) clamped.append(QPointF(point.x(), std::max(0.0, point.y())));
    auto* upper = new QLineSeries;
    upper->setName(QStringLiteral("Commits"));
    upper->append(clamped);
    auto* area = new QAreaSeries(upper);
    QLinearGradient fill(0, 0, 0, 1);
    // In bounding mode the gradient's 0 to 1 spans the filled shape, so the fade adapts to any
    // chart size.
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, KelvoTheme::withOpacity(KelvoTheme::cobalt(), 0.32));
    fill.setColorAt(1, KelvoTheme::withOpacity(KelvoTheme::aquamarine(), 0.04));
    area->setBrush(fill);
    area->setPen(Qt::NoPen);
    chart->addSeries(area);

    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Commits"));
    line->append(clamped);
    line->setPen(QPen(KelvoTheme::cobalt(), 2));
    // Added after the area so that the line is drawn on top of it.
    chart->addSeries(line);

    const QPalette palette = parent->palette();
    auto* weekAxis = new QDateTimeAxis;
    weekAxis->setFormat(QStringLiteral("MMM d"));
    // At least two ticks mark both ends of the range and at most six keep the dates from crowding:
    // 1 week gives 2, 4 weeks give 4, 52 weeks give 6.
    weekAxis->setTickCount(std::clamp(int(weeks.size()), 2, 6));
    if (!weeks.isEmpty()) {
        // One week of room on each side when there is a single week, so its point is not on the axis.
        const QDateTime first = weeks.first().weekStart;
        const QDateTime last = weeks.last().weekStart;
        weekAxis->setRange(first == last ? first.addDays(-7) : first, first == last ? last.addDays(7) : last);
    }
    styleAxis(weekAxis, palette);
    QValueAxis* commitAxis = countAxis(highest, palette);
    chart->addAxis(weekAxis, Qt::AlignBottom);
    chart->addAxis(commitAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(area), static_cast<QAbstractSeries*>(line)}) {
        series->attachAxis(weekAxis);
        series->attachAxis(commitAxis);
    }
    return chartView(chart, height, parent);
}

// With categories, count i belongs to label i, so both lists must be in the same order.
QWidget* bars(const QList<int>& counts, const QStringList& categories, const QColor& color, double cornerRadius,
              int height, QWidget* parent) {
    auto* set = new QBarSet(QStringLiteral("Commits"));
    int highest = 0;
    for (const int count : counts) {
        set->append(count);
        highest = std::max(highest, count);
    }
    QLinearGradient fill(0, 0, 0, 1);
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, color.lighter(115));
    fill.setColorAt(1, color.darker(112));
    // The series places the bars and sets the axes; RoundedBars paints them.
    set->setBrush(Qt::transparent);
    // The set keeps its values but shows nothing; a visible pen would outline the square bars
    // behind the rounded ones.
    set->setPen(Qt::NoPen);
    constexpr double barWidth = 0.7;
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(barWidth);

    auto* chart = new QChart;
    chart->addSeries(series);
    const QPalette palette = parent->palette();
    QAbstractAxis* positionAxis = nullptr;
    if (categories.isEmpty()) {
        // Positions as numbers, labelled every third one so they stay legible in a narrow card.
        auto* numbers = new QValueAxis;
        // Half a unit on each side leaves room for the outer bars: 24 counts give -0.5 to 23.5,
        // and with ticks anchored at 0 the labels read 0, 3, 6 up to 21.
        numbers->setRange(-0.5, counts.size() - 0.5);
        numbers->setTickType(QValueAxis::TicksDynamic);
        numbers->setTickAnchor(0);
        numbers->setTickInterval(3);
        numbers->setLabelFormat(QStringLiteral("%d"));
        positionAxis = numbers;
    } else {
        auto* names = new QBarCategoryAxis;
        names->append(categories);
        positionAxis = names;
    }
    styleAxis(positionAxis, palette);
    positionAxis->setGridLineVisible(false);
    QValueAxis* commitAxis = countAxis(highest, palette);
    chart->addAxis(positionAxis, Qt::AlignBottom);
    chart->addAxis(commitAxis, Qt::AlignLeft);
    series->attachAxis(positionAxis);
    series->attachAxis(commitAxis);
    // Not leaked: the item registers itself as a child of the chart. It comes after the axes are
    // attached because its mapping depends on them.
    new RoundedBars(chart, series, counts, fill, cornerRadius, barWidth);
    return chartView(chart, height, parent);
}

}  // namespace AnalyticsCharts
