#include "Core/Models/CredentialMasking.h"

namespace {

// The authority of a URL ends at its path, query or fragment, or where the URL itself ends in running
// text (white space, quotes, angle brackets).
bool endsAuthority(QChar c) {
    switch (c.unicode()) {
    case u'/': case u'?': case u'#': case u'\'': case u'"': case u'`': case u'<': case u'>':
        return true;
    default:
        return c.isSpace();
    }
}

}  // namespace

QString maskURLCredentials(QStringView text) {
    QString masked;
    qsizetype copiedUpTo = 0;
    qsizetype searchFrom = 0;
    for (qsizetype separator; (separator = text.indexOf(u"://", searchFrom)) >= 0;) {
        const qsizetype authorityStart = separator + 3;
        qsizetype authorityEnd = authorityStart;
        while (authorityEnd < text.size() && !endsAuthority(text[authorityEnd])) ++authorityEnd;
        // The last "@" ends the user info, so a stray "@" inside a password is hidden too.
        const qsizetype at = text.sliced(authorityStart, authorityEnd - authorityStart).lastIndexOf(u'@');
        if (at > 0) {
            masked += text.sliced(copiedUpTo, authorityStart - copiedUpTo);
            masked += u"***";
            copiedUpTo = authorityStart + at;
        }
        searchFrom = authorityEnd;
    }
    if (copiedUpTo == 0) return text.toString();
    masked += text.sliced(copiedUpTo);
    return masked;
}
