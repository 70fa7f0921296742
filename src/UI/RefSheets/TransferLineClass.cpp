/*
 * Sorts a line of output by tests on its text and turns a fraction into a percentage.
 */
#include "UI/RefSheets/TransferLineClass.h"

#include <cmath>

TransferLineStyle transferLineStyle(QStringView line) {
    const QString lowered = line.toString().toLower();
    const bool isEcho = line.startsWith(u"$ ");
    // Bold is settled before the class is chosen, so "$ git push rejected" becomes an error in the
    // tests below and still stays bold.
    TransferLineStyle style{.lineClass = TransferLineClass::plain, .isBold = isEcho};
    if (lowered.startsWith(u"fatal:") || lowered.startsWith(u"error:") || lowered.contains(u"rejected") ||
        lowered.contains(u"permission denied")) {
        style.lineClass = TransferLineClass::error;
    } else if (lowered.startsWith(u"hint:")) {
        style.lineClass = TransferLineClass::hint;
    } else if (isEcho) {
        style.lineClass = TransferLineClass::commandEcho;
    }
    return style;
}

QString transferPercentText(double fraction) {
    return QString::number(std::lround(fraction * 100.0)) + QLatin1Char('%');
}
