#include "Core/Models/RecordIdSequence.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(RecordIdSequence, GivesDistinctRandomVersionFourIds) {
    RecordIdSequence first;
    RecordIdSequence second;  // seeded on its own: two history reads never hand out the same ids
    QSet<QUuid> seen;
    for (int index = 0; index < 10000; ++index)
        for (RecordIdSequence* sequence : {&first, &second}) {
            const QUuid id = sequence->next();
            EXPECT_EQ(id.version(), QUuid::Random);
            EXPECT_EQ(id.variant(), QUuid::DCE);
            EXPECT_FALSE(seen.contains(id));
            seen.insert(id);
        }
}
