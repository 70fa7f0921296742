#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Makes the local time zone UTC for one scope, so local-time buckets of fixed instants are known.
class UTCLocalTime {
public:
    UTCLocalTime() : m_hadValue(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ")) {
        qputenv("TZ", "UTC");
        tzset();
    }
    ~UTCLocalTime() {
        if (m_hadValue)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    UTCLocalTime(const UTCLocalTime&) = delete;
    UTCLocalTime& operator=(const UTCLocalTime&) = delete;

private:
    bool m_hadValue;
    QByteArray m_previous;
};
