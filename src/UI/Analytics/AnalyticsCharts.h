#pragma once

#include "Core/Models/AnalyticsCIModels.h"

#include <QColor>
#include <QList>
#include <QStringList>

class QWidget;

// The charts of the analytics sheet, built on Qt Charts with the chart's own axes, ticks and grid lines and
// no legend or titles, on a transparent background whose texts follow the palette.
namespace AnalyticsCharts {

// Commits per week: a smooth area (cobalt at 32 % fading to aquamarine at 4 %) under a 2-point cobalt line.
QWidget* weeklyActivity(const QList<WeeklyActivityPoint>& weeks, int height, QWidget* parent);

// One bar per count, labelled by `categories`, or by its position as a number when there are none, filled
// with a gentle top-to-bottom shading of `color`, with corners rounded to `cornerRadius`.
QWidget* bars(const QList<int>& counts, const QStringList& categories, const QColor& color, double cornerRadius,
              int height, QWidget* parent);

}  // namespace AnalyticsCharts
