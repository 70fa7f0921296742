#pragma once

#include <QChar>
#include <QStringView>

// A Unicode character read backwards out of UTF-16 text, where a character beyond U+FFFF takes two units.
struct CodePoint {
    char32_t value;
    qsizetype length;  // in UTF-16 code units
};

// The code point that ends just before `end` (which must be above 0); a lone surrogate stands for itself.
inline CodePoint codePointBefore(QStringView text, qsizetype end) {
    const QChar last = text[end - 1];
    if (last.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(text[end - 2], last), 2};
    return {last.unicode(), 1};
}
