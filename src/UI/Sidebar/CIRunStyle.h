#pragma once

#include "Core/Models/AnalyticsCIModels.h"

#include <QColor>
#include <QPalette>
#include <QString>

// How the sidebar shows a CI run's state: the symbol, its colour, the long status text and the short badge
// text. The conclusion decides when there is one, else the status.
struct CIRunStyle {
    QString icon;
    QColor color;
    QString label;
    QString shortBadge;

    bool operator==(const CIRunStyle&) const = default;
};

CIRunStyle ciRunStyle(const CIPipelineRunInfo& run, const QPalette& palette);
// Every white-space separated word with an upper-case first letter and the rest lower case.
QString capitalizedWords(const QString& text);
