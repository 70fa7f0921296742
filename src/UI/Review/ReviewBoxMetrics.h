#pragma once

#include <QColor>
#include <QPalette>

// The shape that thread boxes and the comment composer share under a diff row: inset from the row's
// edges, rounded, padded, on the control background.
namespace ReviewBoxMetrics {

constexpr int leadingInset = 94;   // clears the comment button, both line numbers and the marker
constexpr int trailingInset = 14;
constexpr int verticalInset = 6;
constexpr int padding = 10;
constexpr qreal cornerRadius = 8;

inline QColor fill(const QPalette& palette) { return palette.color(QPalette::Base); }

}  // namespace ReviewBoxMetrics
