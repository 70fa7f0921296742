#include "UI/Support/MenuText.h"

QString menuText(QString title) { return title.replace(QLatin1Char('&'), QStringLiteral("&&")); }
