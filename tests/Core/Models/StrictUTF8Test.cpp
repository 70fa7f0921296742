#include <gtest/gtest.h>

#include "Core/Models/StrictUTF8.h"

TEST(StrictUTF8, DecodesOnlyWholeValidUTF8) {
    struct Case { QByteArray bytes; std::optional<QString> text; };
    const Case cases[] = {
        {"plain", QStringLiteral("plain")},
        {"", QString()},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", QStringLiteral("caf\u00e9 \U0001F600")},
        {"bad \xff byte", std::nullopt},
        {"cut off \xc3", std::nullopt},
        {"overlong \xc0\xaf", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(strictUTF8(c.bytes), c.text);
    }
}

TEST(StrictUTF8, KeepsAByteOrderMarkOnlyWhenAsked) {
    struct Case { QByteArray bytes; ByteOrderMark mark; QString text; };
    const Case cases[] = {
        {"\xef\xbb\xbf" "a", ByteOrderMark::drop, QStringLiteral("a")},
        {"\xef\xbb\xbf" "a", ByteOrderMark::keep, QStringLiteral("\uFEFFa")},
        {"a\xef\xbb\xbf", ByteOrderMark::drop, QStringLiteral("a\uFEFF")},  // only a leading one is a mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(strictUTF8(c.bytes, c.mark), c.text);
    }
}
