#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

// The symbol and colour of a run's or job's state, judged on its conclusion when it has one (even an empty
// one), else its status, lower-cased: success green-blue, failure coral, waiting orange, anything else a
// secondary minus.
struct CIStatusSymbol {
    QString symbol;
    QColor color;

    static CIStatusSymbol of(const QString& status, const std::optional<QString>& conclusion, const QPalette& palette);
};
