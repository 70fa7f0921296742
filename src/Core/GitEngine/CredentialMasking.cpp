#include "Core/GitEngine/CredentialMasking.h"

namespace CredentialMasking {
namespace {

bool isSchemeCharacter(QChar character) {
    const char16_t unit = character.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
           unit == u'+' || unit == u'-' || unit == u'.';
}

} // namespace

bool endsURLAuthority(QChar character) {
    switch (character.unicode()) {
    case u'/': case u'?': case u'#': case u'\'': case u'"': case u'`': case u'<': case u'>':
        return true;
    default:
        return character.isSpace();
    }
}

QString maskURLCredentials(QStringView text) {
    constexpr QStringView separator = u"://";
    QString masked;
    qsizetype copiedUpTo = 0;  // text before this index is already in `masked`
    qsizetype searchFrom = 0;
    while (true) {
        const qsizetype separatorAt = text.indexOf(separator, searchFrom);
        if (separatorAt < 0) break;
        const qsizetype authorityStart = separatorAt + separator.size();
        searchFrom = authorityStart;
        if (separatorAt == 0 || !isSchemeCharacter(text[separatorAt - 1])) continue;

        qsizetype authorityEnd = authorityStart;
        qsizetype lastAt = -1;
        while (authorityEnd < text.size() && !endsURLAuthority(text[authorityEnd])) {
            if (text[authorityEnd] == u'@') lastAt = authorityEnd;
            ++authorityEnd;
        }
        searchFrom = authorityEnd;
        if (lastAt < 0) continue;

        masked.append(text.mid(copiedUpTo, authorityStart - copiedUpTo));
        masked.append(maskedUserInfo);
        copiedUpTo = lastAt;  // keeps the "@" and the host
    }
    if (copiedUpTo == 0) return text.toString();
    masked.append(text.mid(copiedUpTo));
    return masked;
}

} // namespace CredentialMasking
