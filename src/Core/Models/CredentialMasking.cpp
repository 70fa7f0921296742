#include "Core/Models/CredentialMasking.h"

namespace {

// Git's rule: the authority of a URL ends at its path, query or fragment; in running text it also ends
// at white space, which separates the words of a message and which a URL holds only percent-encoded.
// Quotes and angle brackets end nothing: git takes them as part of a user name or a password.
bool endsAuthority(QChar c) {
    switch (c.unicode()) {
    case u'/': case u'?': case u'#': case u' ': case u'\t': case u'\n': case u'\v': case u'\f': case u'\r':
        return true;
    default:
        return false;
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
