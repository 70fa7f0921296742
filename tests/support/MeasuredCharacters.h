#pragma once

#include <QtGlobal>

// Counts the characters that code hands Qt's font metrics to measure or elide (QFontMetrics and
// QFontMetricsF: horizontalAdvance and elidedText of a string) while a counter lives: what a paint costs,
// read without a clock. The test binary stands in for those functions and passes each call on to Qt.
class MeasuredCharacters {
public:
    MeasuredCharacters();
    ~MeasuredCharacters();
    MeasuredCharacters(const MeasuredCharacters&) = delete;
    MeasuredCharacters& operator=(const MeasuredCharacters&) = delete;

    // The characters measured since the counter was made, and the most measured in one call.
    qsizetype total() const;
    qsizetype longest() const;
};
