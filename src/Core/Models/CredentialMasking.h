#pragma once

#include <QString>
#include <QStringView>

// Hides the user-info part of every URL in a text ("https://user:token@host/x" becomes
// "https://***@host/x"), so credentials never reach a log or a label. The user info is everything before
// the last "@" of the authority, which ends at the first "/", "?", "#" or white space, so whatever git
// reads as a user name or password is hidden. Text without such URLs comes back unchanged.
QString maskURLCredentials(QStringView text);
