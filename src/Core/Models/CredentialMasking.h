#pragma once

#include <QString>
#include <QStringView>

// Hides the user-info part of every URL in a text ("https://user:token@host/x" becomes
// "https://***@host/x"), so credentials never reach a log or a label. Text without such URLs comes back
// unchanged.
QString maskURLCredentials(QStringView text);
