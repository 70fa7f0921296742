#include "Core/Models/GraphemeText.h"

#include <gtest/gtest.h>

#include <QList>

TEST(GraphemeText, CountsUserPerceivedCharacters) {
    struct Case { QString text; qsizetype characters; };
    const QList<Case> cases{
        {"", 0},
        {"Fix the build", 13},
        {QString::fromUtf8("e\u0301t\u00e9"), 3},                                  // e + combining accent, t, é
        {QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1},    // a family: one emoji
        {QString::fromUtf8("\U0001F44D\U0001F3FD ok"), 4},                        // a toned thumbs-up, space, o, k
        {QString::fromUtf8("\U0001F1E9\U0001F1EA"), 1},                           // a flag
    };
    for (const Case& c : cases) EXPECT_EQ(GraphemeText::characterCount(c.text), c.characters) << c.text.toStdString();
}
