#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Makes the local time zone `zone` (UTC unless named) for one scope, so local-time buckets of fixed
// instants are known.
class ScopedLocalTimeZone {
public:
    explicit ScopedLocalTimeZone(const char* zone = "UTC")
        : m_hadValue(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedLocalTimeZone() {
        if (m_hadValue)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedLocalTimeZone(const ScopedLocalTimeZone&) = delete;
    ScopedLocalTimeZone& operator=(const ScopedLocalTimeZone&) = delete;

private:
    bool m_hadValue;
    QByteArray m_previous;
};
