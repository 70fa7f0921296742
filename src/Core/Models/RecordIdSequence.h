#pragma once

#include <QRandomGenerator>
#include <QUuid>

// Fresh random ids for records made by the thousand, such as the commits of one history read.
// QUuid::createUuid asks the system's random source for every id, which costs about a microsecond each
// (more than parsing the commit it names); this sequence asks it once, for a seed, and draws the ids from a
// generator seeded with it. The ids are version 4 UUIDs like createUuid's: they only need to differ from
// every other id, not to be secret.
class RecordIdSequence {
public:
    RecordIdSequence();
    QUuid next();

private:
    QRandomGenerator m_generator;
};
