#pragma once

#include "Core/Models/WorktreeLFSBisectModels.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

// One finding of a code review, as a card: the severity's symbol and label in its colour, the title, the
// file (one line, shortened in the middle) and the detail, which can be selected and copied.
//
// A review holds at most a few dozen findings whose details are selectable text, so each is a widget of
// its own in a scrolled column rather than a painted row of a list view.
class ReviewFindingRow final : public QWidget {
public:
    explicit ReviewFindingRow(const AICodeReviewFinding& finding, QWidget* parent = nullptr);

    // What the sheet shows of each severity.
    static QString label(AICodeReviewFinding::Severity severity);
    static QString symbolName(AICodeReviewFinding::Severity severity);
    static QColor color(AICodeReviewFinding::Severity severity, const QPalette& palette);
};
