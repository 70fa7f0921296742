#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QVBoxLayout;
class QWidget;

// The cards of the analytics sheet: rounded (10) panels on the control background.
namespace AnalyticsCards {

// A card at `opacity` whose column (leading-aligned, `spacing` apart, inset 14) the caller fills, under a
// semibold heading of `headingPoints`.
QWidget* card(const QString& heading, qreal headingPoints, int spacing, qreal opacity, QVBoxLayout** column,
              QWidget* parent);

// A headline card: a tinted symbol and the title, the value large with even digits, and an optional
// one-line subtitle.
QWidget* kpiCard(const QString& title, const QString& value, const std::optional<QString>& subtitle,
                 const QString& symbol, const QColor& tint, QWidget* parent);

}  // namespace AnalyticsCards
