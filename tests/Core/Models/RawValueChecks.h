#pragma once

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

// Checks shared by the enumerations with raw values: every case comes back from its own raw value, no two
// cases share one, and the same text in another letter case or with a blank around it gives no value.
namespace RawValueChecks {

template <typename Enum, typename Cases, typename FromRawValue>
void expectExactRoundTrip(const Cases& cases, FromRawValue fromRawValue) {
    QSet<QString> seen;
    for (const Enum value : cases) {
        const QString raw = rawValue(value);
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(fromRawValue(raw), value);
        EXPECT_FALSE(seen.contains(raw)) << "raw value used twice";
        seen.insert(raw);

        const QString otherCase = raw.toUpper() != raw ? raw.toUpper() : raw.toLower();
        if (otherCase != raw) {
            EXPECT_FALSE(fromRawValue(otherCase).has_value());
        }
        EXPECT_FALSE(fromRawValue(QLatin1Char(' ') + raw).has_value());
        EXPECT_FALSE(fromRawValue(raw + QLatin1Char('\n')).has_value());
    }
    EXPECT_FALSE(fromRawValue(QString()).has_value());
}

}  // namespace RawValueChecks
