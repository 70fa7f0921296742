/*
 * Builds samples of Unicode text and their UTF-8 bytes for tests. scalarValues() picks the code
 * points; lines() turns such a list into rows of QString and utf8() turns the same list into bytes
 * by its own bit arithmetic, which gives a test a result to compare with Qt's.
 */
#include "support/UnicodeSample.h"

namespace UnicodeSample {

QList<char32_t> scalarValues() {
    QList<char32_t> values;
    for (char32_t value = 0; value < 0x10000; ++value)
        if (value < 0xD800 || value > 0xDFFF) values.append(value);
    for (char32_t value = 0x10000; value <= 0x10FFFF; ++value) {
        // 0x10000 is a multiple of 0x400, so the low ten bits give the second half without
        // subtracting it first: U+1F400 gives 0xDC00 and is kept.
        const char32_t low = 0xDC00 + (value & 0x3FF);
        if (low <= 0xDC0F || low == 0xDFFF || value % 61 == 0) values.append(value);
    }
    return values;
}

QString neighbouringTroublemakers() {
    const QString characters = QString::fromUcs4(U"\v\f\r\u0085\u00A0\u2028\u2029\uFDD0\uFDD1\n\U0001F400x");
    QString pairs;
    for (qsizetype first = 0; first < characters.size(); ++first) {
        // The two halves of U+1F400 are skipped as partners; it follows each pair whole instead.
        // The 11 single units make 121 pairs, 484 units in all.
        if (characters[first].isSurrogate()) continue;
        for (qsizetype second = 0; second < characters.size(); ++second) {
            if (characters[second].isSurrogate()) continue;
            pairs += characters[first];
            pairs += characters[second];
            pairs += QString::fromUcs4(U"\U0001F400");
        }
    }
    return pairs;
}

QString oneLineOfTroublemakers() {
    return QString::fromUcs4(U"\U0001F400\U0001F401\U0001F402\U0001F403\U0001F404\U0001F405\U0001F406\U0001F407"
                             U"\U0001F408 \U00010000\U0010FC08 \v\f\u0085\u00A0\u2028\u2029\uFDD0\uFDD1\U0001F408");
}

// `perLine` must be positive, or the loop never advances. It counts code points, not UTF-16 units:
// 300 values at 128 give rows of 128, 128 and 44.
QStringList lines(const QList<char32_t>& values, qsizetype perLine) {
    QStringList result;
    for (qsizetype start = 0; start < values.size(); start += perLine)
        result.append(QString::fromUcs4(values.constData() + start, std::min(perLine, values.size() - start)));
    result.append(neighbouringTroublemakers());
    return result;
}

QByteArray utf8(const QList<char32_t>& values) {
    QByteArray bytes;
    for (const char32_t value : values) {
        if (value < 0x80) {
            bytes += char(value);
        } else if (value < 0x800) {
            bytes += char(0xC0 | (value >> 6));
            bytes += char(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            bytes += char(0xE0 | (value >> 12));
            bytes += char(0x80 | ((value >> 6) & 0x3F));
            bytes += char(0x80 | (value & 0x3F));
        } else {
            // U+1F400 becomes F0 9F 90 80.
            bytes += char(0xF0 | (value >> 18));
            bytes += char(0x80 | ((value >> 12) & 0x3F));
            bytes += char(0x80 | ((value >> 6) & 0x3F));
            bytes += char(0x80 | (value & 0x3F));
        }
    }
    return bytes;
}

}  // namespace UnicodeSample
