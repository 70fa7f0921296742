#include "UI/DiffViewer/PreviewBudget.h"

#include "UI/DiffViewer/IconDirectory.h"
#include "UI/DiffViewer/PNGPixelChunks.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace PreviewBudget {

namespace {

// Painting draws a picture through a copy of 32 bits a pixel at least; a picture whose header does not say
// how deep it decodes counts as the deepest format Qt has (four 32-bit floating-point channels).
constexpr qint64 shallowestBytesPerPixel = 4;
constexpr qint64 deepestBytesPerPixel = 16;

int byteAt(const QByteArray& bytes, qsizetype at) { return at < bytes.size() ? uchar(bytes[at]) : 0; }
int wordAt(const QByteArray& bytes, qsizetype at) { return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1); }

// The coefficients a JPEG decoder holds for the whole picture until its last scan: none for a picture
// decoded one row of blocks at a time (one scan holding every component), two bytes for each coefficient of
// each component otherwise (a progressive picture, or one that sends its components in separate scans).
// Markers are read up to the first scan as the decoder reads them: bytes before a marker are passed over.
qint64 multiScanJPEGCoefficientBytes(const QByteArray& jpeg) {
    if (wordAt(jpeg, 0) != 0xFFD8) return 0;
    qsizetype at = 2;
    bool isProgressive = false;
    qint64 coefficientBytes = 0;
    int frameComponents = 0;
    while (at + 1 < jpeg.size()) {
        if (byteAt(jpeg, at) != 0xFF || byteAt(jpeg, at + 1) == 0xFF) {
            ++at;
            continue;
        }
        const int marker = byteAt(jpeg, at + 1);
        // A zero after 0xFF marks no segment; the markers of restarts, the start of the image and a temporary
        // have no length.
        const bool hasNoLength = marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
        if (hasNoLength) {
            at += 2;
            continue;
        }
        if (marker == 0xD9) return 0;
        const int length = wordAt(jpeg, at + 2);
        const qsizetype segment = at + 4;
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame && frameComponents == 0) {
            isProgressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            const qint64 height = wordAt(jpeg, segment + 1), width = wordAt(jpeg, segment + 3);
            frameComponents = byteAt(jpeg, segment + 5);
            int maxHorizontal = 1, maxVertical = 1;
            for (int component = 0; component < frameComponents; ++component) {
                const int sampling = byteAt(jpeg, segment + 7 + 3 * component);
                maxHorizontal = std::max(maxHorizontal, sampling >> 4);
                maxVertical = std::max(maxVertical, sampling & 0xF);
            }
            for (int component = 0; component < frameComponents; ++component) {
                const int sampling = byteAt(jpeg, segment + 7 + 3 * component);
                const qint64 horizontal = std::max(1, sampling >> 4), vertical = std::max(1, sampling & 0xF);
                const auto blocks = [](qint64 pixels, qint64 factor, qint64 maxFactor) {
                    const qint64 count = (pixels * factor + maxFactor * 8 - 1) / (maxFactor * 8);
                    return (count + factor - 1) / factor * factor;
                };
                coefficientBytes += blocks(width, horizontal, maxHorizontal) * blocks(height, vertical, maxVertical) * 64 * 2;
            }
        }
        if (marker == 0xDA) return isProgressive || byteAt(jpeg, segment) < frameComponents ? coefficientBytes : 0;
        at += 2 + std::max(length, 2);
    }
    return 0;
}

// The bytes a pixel of the picture `reader` reads takes decoded.
qint64 bytesPerPixel(QImageReader& reader) {
    const QImage::Format decodedFormat = reader.imageFormat();
    if (decodedFormat != QImage::Format_Invalid)
        return std::max(shallowestBytesPerPixel, qint64(QImage::toPixelFormat(decodedFormat).bitsPerPixel() + 7) / 8);
    // Qt's WebP reader decodes every picture to 32-bit ARGB.
    if (reader.format() == "webp") return shallowestBytesPerPixel;
    return deepestBytesPerPixel;
}

// The bytes the largest picture of an icon decodes to, each at the size it is decoded at (IconDirectory),
// and at 64 bits a pixel for a PNG whose channels are 16 bits deep. None when its directory is broken: what
// a decoder would make of it is not known.
std::optional<qint64> largestIconPictureBytes(const QByteArray& icon) {
    const QList<IconPicture> pictures = iconPictures(icon);
    if (pictures.isEmpty()) return std::nullopt;
    qint64 largest = 0;
    for (const IconPicture& picture : pictures) {
        qint64 pictureBytes = picture.width * picture.height * shallowestBytesPerPixel;
        if (const std::optional<PNGHeader> png = pngHeader(icon.sliced(picture.offset, picture.size)))
            pictureBytes = png->width * png->height * (png->bitDepth == 16 ? 8 : shallowestBytesPerPixel);
        largest = std::max(largest, pictureBytes);
    }
    return largest;
}

}  // namespace

std::optional<qint64> decodedBytes(const QByteArray& bytes, const QByteArray& format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return decodedBytes(reader, bytes);
}

std::optional<qint64> decodedBytes(QImageReader& reader, const QByteArray& bytes) {
    const QSize size = reader.size();
    if (!size.isValid()) return std::nullopt;
    const QByteArray format = reader.format();
    const bool isIcon = format == "ico" || format == "cur";
    const std::optional<qint64> pixelBytes =
        isIcon ? largestIconPictureBytes(bytes) : qint64(size.width()) * size.height() * bytesPerPixel(reader);
    if (!pixelBytes) return std::nullopt;
    // A picture stored turned is mirrored in place and painted turned, so it costs no copy.
    const qint64 coefficientBytes = format == "jpeg" || format == "jpg" ? multiScanJPEGCoefficientBytes(bytes) : 0;
    return *pixelBytes + coefficientBytes;
}

}  // namespace PreviewBudget
