#pragma once

#include <QString>
#include <QStringView>

// How one line of a transfer's output is shown: its colour class, and bold for the echoed command line.
// Worked out from the line alone, as stored: leading blanks count, so " fatal:" is no error by its prefix.
enum class TransferLineClass { error, hint, commandEcho, plain };

struct TransferLineStyle {
    TransferLineClass lineClass = TransferLineClass::plain;
    bool isBold = false;

    bool operator==(const TransferLineStyle&) const = default;
};

// Errors ("fatal:", "error:" at the start, "rejected" or "permission denied" anywhere, any letter case)
// win over hints ("hint:" at the start), which win over the command echo ("$ " at the start). Only the
// echo is bold, also when it is coloured as an error.
TransferLineStyle transferLineStyle(QStringView line);

// A progress fraction as a whole percentage, halves rounded away from zero: 0.125 gives "13%".
QString transferPercentText(double fraction);
