#pragma once

#include <QFontMetricsF>
#include <QString>

// A text whose end must stay whole (a count, a date) after a part that may be shortened (a name, a
// branch): within `width`, `head` is shortened with "…" before anything of `tail` is lost; when even the
// tail alone does not fit, nothing is shown rather than a cut number.
QString wholeTailText(const QFontMetricsF& metrics, const QString& head, const QString& tail, qreal width);
