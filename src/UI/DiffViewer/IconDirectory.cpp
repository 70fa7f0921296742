/*
 * Reads the directory at the front of an icon to find where each picture's bytes lie, and writes
 * an icon again around replacement pictures. Both directions share the layout constants and the
 * little-endian helpers, so they agree on where an entry keeps its numbers. iconPictures answers
 * with an empty list when the bytes do not add up, and iconHolding relies on an icon that has
 * passed there.
 */
#include "UI/DiffViewer/IconDirectory.h"

namespace {

constexpr qsizetype directoryStart = 6;
constexpr qsizetype entryBytes = 16;
// Where an entry holds the size and the offset of its picture's bytes.
constexpr qsizetype sizeInEntry = 8, offsetInEntry = 12;

// The highest byte is taken first: 01 02 00 00 gives 0x0201, or 513.
quint32 littleEndianAt(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (int byte = 3; byte >= 0; --byte) value = value << 8 | uchar(bytes[at + byte]);
    return value;
}

void writeLittleEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int byte = 0; byte < 4; ++byte) bytes[at + byte] = char(value >> (8 * byte));
}

int pictureCount(const QByteArray& icon) { return uchar(icon[4]) | uchar(icon[5]) << 8; }

}  // namespace

QList<IconPicture> iconPictures(const QByteArray& icon) {
    if (icon.size() < directoryStart || icon[0] != 0 || icon[1] != 0) return {};
    const int count = pictureCount(icon);
    if (directoryStart + count * entryBytes > icon.size()) return {};
    QList<IconPicture> pictures;
    for (int index = 0; index < count; ++index) {
        const qsizetype entry = directoryStart + index * entryBytes;
        const qsizetype size = littleEndianAt(icon, entry + sizeInEntry);
        const qsizetype offset = littleEndianAt(icon, entry + offsetInEntry);
        if (offset > icon.size() || size > icon.size() - offset) return {};
        const auto side = [](uchar stored) { return stored == 0 ? qint64(256) : qint64(stored); };
        pictures.append({side(uchar(icon[entry])), side(uchar(icon[entry + 1])), offset, size});
    }
    return pictures;
}

QByteArray iconHolding(const QByteArray& icon, const QList<QByteArray>& pictures) {
    QByteArray written = icon.first(directoryStart + pictures.size() * entryBytes);
    for (qsizetype index = 0; index < pictures.size(); ++index) {
        const qsizetype entry = directoryStart + index * entryBytes;
        writeLittleEndian(written, entry + sizeInEntry, quint32(pictures[index].size()));
        // Taken before the picture is appended, so it is where that picture will start: 6 + 2 * 16
        // = 38 for the first of two.
        writeLittleEndian(written, entry + offsetInEntry, quint32(written.size()));
        written += pictures[index];
    }
    return written;
}
