/*
 * Draws version 4 UUIDs from a generator seeded once per sequence; each next() advances that
 * generator without a lock, so threads must not share one unguarded.
 */
#include "Core/Models/RecordIdSequence.h"

#include <array>

namespace {

QRandomGenerator seededFromSystem() {
    std::array<quint32, 8> seed{};
    QRandomGenerator::system()->fillRange(seed.data(), seed.size());
    return QRandomGenerator(seed.data(), qsizetype(seed.size()));
}

}  // namespace

RecordIdSequence::RecordIdSequence() : m_generator(seededFromSystem()) {}

QUuid RecordIdSequence::next() {
    std::array<quint32, 4> bits{};
    // For example, a low half of 0xABCD in bits[1] becomes 0x4BCD, and a top byte of 0xFF in
    // bits[2] becomes 0xBF.
    m_generator.fillRange(bits.data(), bits.size());
    // The version (4, random) and the variant (RFC 4122) take six of the 128 bits.
    return QUuid(bits[0], ushort(bits[1] >> 16), ushort((bits[1] & 0x0FFF) | 0x4000),
                 uchar(((bits[2] >> 24) & 0x3F) | 0x80), uchar(bits[2] >> 16), uchar(bits[2] >> 8), uchar(bits[2]),
                 uchar(bits[3] >> 24), uchar(bits[3] >> 16), uchar(bits[3] >> 8), uchar(bits[3]));
}
