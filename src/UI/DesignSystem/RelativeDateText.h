#pragma once

#include <QDateTime>
#include <QString>

// The time from `date` to `now` as people say it ("5 minutes ago", "yesterday", "3 weeks ago"); a date
// in the future or under a minute old reads "just now". Lists repaint it as time passes.
QString relativeDateText(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTimeUtc());
