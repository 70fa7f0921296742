/*
 * Reads a colour from loosely formatted hex text by trimming it, accumulating its leading digits
 * and taking the low three bytes.
 */
#include "UI/Analytics/HexColor.h"

#include <limits>

namespace {

int hexDigit(QChar character) {
    const char16_t code = character.unicode();
    if (code >= u'0' && code <= u'9') return code - u'0';
    if (code >= u'a' && code <= u'f') return code - u'a' + 10;
    if (code >= u'A' && code <= u'F') return code - u'A' + 10;
    return -1;
}

}  // namespace

QColor colorFromHex(QStringView hex) {
    qsizetype begin = 0;
    qsizetype end = hex.size();
    while (begin < end && !hex[begin].isLetterOrNumber()) ++begin;
    while (end > begin && !hex[end - 1].isLetterOrNumber()) --end;
    QStringView digits = hex.sliced(begin, end - begin);
    // Checked after trimming, so "#0x64748B" also loses its prefix.
    if (digits.size() >= 2 && digits[0] == u'0' && (digits[1] == u'x' || digits[1] == u'X')) digits = digits.sliced(2);

    quint64 value = 0;
    for (const QChar character : digits) {
        const int digit = hexDigit(character);
        if (digit < 0) break;
        // Tests before shifting, because a fifth byte of shift room is not there: the top four
        // bits would be lost and the value would wrap.
        if (value > (std::numeric_limits<quint64>::max() >> 4)) {
            value = std::numeric_limits<quint64>::max();
            break;
        }
        value = (value << 4) | quint64(digit);
    }
    // 64748B gives 100, 116, 139. Short forms are not expanded: F80 reads as 0, 15, 128.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}
