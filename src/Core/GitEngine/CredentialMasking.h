#pragma once

#include <QString>
#include <QStringView>

// Hides the user-info part of every URL in a text before it is shown or logged, so a token written into
// a remote URL (`https://user:token@host/repo.git`) never reaches the activity log, the console, a toast
// or a label. Only the user-info is replaced; scheme, host and path stay readable.
namespace CredentialMasking {

// The text shown in place of a URL's user-info.
inline constexpr QStringView maskedUserInfo = u"***";

// Returns `text` with the user-info of each `scheme://user-info@host` replaced by maskedUserInfo.
// The authority of a URL ends at white space, a quote, "<", ">", "/", "?" or "#"; its user-info is
// everything before its last "@", so an unescaped "@" inside a password is hidden too. Masking is
// idempotent, and a text without such a URL comes back unchanged.
QString maskURLCredentials(QStringView text);

// True for the characters that end a URL's authority in running text.
bool endsURLAuthority(QChar character);

} // namespace CredentialMasking
