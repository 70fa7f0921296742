#include "UI/DiffViewer/PNGPixelChunks.h"

#include "UI/DiffViewer/IconDirectory.h"

#include <QSet>

namespace {

constexpr qsizetype signatureBytes = 8;
// Each chunk: a 4-byte length, a 4-byte type, its data and a 4-byte check.
constexpr qsizetype chunkFrameBytes = 12;

bool isPNG(const QByteArray& bytes) { return bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")); }

quint32 bigEndianAt(const QByteArray& bytes, qsizetype at) {
    return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16 | quint32(uchar(bytes[at + 2])) << 8 |
           quint32(uchar(bytes[at + 3]));
}

bool changesPixels(QByteArrayView type) {
    // A type whose first letter is upper case is critical: a decoder that does not know it must fail.
    if (type[0] >= 'A' && type[0] <= 'Z') return true;
    static const QSet<QByteArray> colourChunks{"tRNS", "gAMA", "sRGB", "cHRM", "iCCP", "sBIT"};
    return colourChunks.contains(type.toByteArray());
}

}  // namespace

QByteArray pngPixelChunks(const QByteArray& png) {
    if (!isPNG(png)) return png;
    QByteArray kept = png.first(signatureBytes);
    qsizetype at = signatureBytes;
    while (at + chunkFrameBytes <= png.size()) {
        const qint64 chunkBytes = qint64(bigEndianAt(png, at)) + chunkFrameBytes;
        if (chunkBytes > png.size() - at) break;
        if (changesPixels(QByteArrayView(png).sliced(at + 4, 4))) kept += QByteArrayView(png).sliced(at, chunkBytes);
        at += chunkBytes;
    }
    // A picture that holds nothing to drop keeps sharing its bytes.
    if (kept.size() == at) return png;
    kept += QByteArrayView(png).sliced(at);
    return kept;
}

QByteArray withPixelChunksOnly(const QByteArray& picture, const QByteArray& format) {
    if (format == "png") return pngPixelChunks(picture);
    if (format != "ico" && format != "cur") return picture;
    const QList<IconPicture> pictures = iconPictures(picture);
    if (pictures.isEmpty()) return picture;
    QList<QByteArray> kept;
    for (const IconPicture& held : pictures) kept.append(pngPixelChunks(picture.sliced(held.offset, held.size)));
    return iconHolding(picture, kept);
}

std::optional<PNGHeader> pngHeader(const QByteArray& png) {
    // The signature, then the IHDR chunk: its length and type, the width, the height and the bit depth.
    constexpr qsizetype widthAt = signatureBytes + 8, heightAt = widthAt + 4, bitDepthAt = heightAt + 4;
    if (!isPNG(png) || png.size() <= bitDepthAt) return std::nullopt;
    return PNGHeader{bigEndianAt(png, widthAt), bigEndianAt(png, heightAt), uchar(png[bitDepthAt])};
}
