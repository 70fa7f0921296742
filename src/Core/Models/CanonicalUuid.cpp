#include "Core/Models/CanonicalUuid.h"

namespace CanonicalUuid {

namespace {

constexpr qsizetype canonicalLength = 36;

bool isHyphenPosition(qsizetype position) {
    return position == 8 || position == 13 || position == 18 || position == 23;
}

bool isHexDigit(QChar character) {
    const char16_t unit = character.unicode();
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

}  // namespace

QString toText(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> fromText(QStringView text) {
    // QUuid::fromString also takes braces and reports failure as the null UUID, which is itself a valid
    // canonical text; checking the form first keeps both apart.
    if (text.size() != canonicalLength) return std::nullopt;
    for (qsizetype position = 0; position < canonicalLength; ++position) {
        const bool fits = isHyphenPosition(position) ? text[position] == u'-' : isHexDigit(text[position]);
        if (!fits) return std::nullopt;
    }
    return QUuid::fromString(text);
}

}  // namespace CanonicalUuid
