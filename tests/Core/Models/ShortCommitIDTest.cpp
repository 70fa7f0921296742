#include <gtest/gtest.h>

#include "Core/Models/ShortCommitID.h"

TEST(ShortCommitID, KeepsTheFirstSevenCharacters) {
    struct Case {
        const char* sha;
        const char* expected;
    };
    for (const Case& c : {
             Case{"4b825dc642cb6eb9a060e54bf8d69288fbee4904", "4b825dc"},
             Case{"4b825dc", "4b825dc"},
             Case{"4b82", "4b82"},
             Case{"", ""},
             Case{"ab👍🏽cdefgh", "ab👍🏽cdef"},  // an emoji with its skin tone is one character
             Case{"👍🏽👍🏽👍🏽", "👍🏽👍🏽👍🏽"},
         }) {
        EXPECT_EQ(shortCommitID(QString::fromUtf8(c.sha)), QString::fromUtf8(c.expected)) << c.sha;
    }
}
