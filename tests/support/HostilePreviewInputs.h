#pragma once

// Files a repository can hold that cost a preview far more than their size: small to store, huge to decode,
// deep to walk. The tests show each is refused or bounded; the benchmarks time them at full size.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QString>

#include <algorithm>

namespace HostilePreviewInputs {

// `image` stored as a file of `format`.
inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG of `size` pixels that takes a few kilobytes: one bit a pixel, all of them the same.
inline QByteArray pngOfSize(QSize size) {
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    return encoded(image, "PNG");
}

// An 8 by 8 drawing holding `content`.
inline QByteArray drawing(const QByteArray& content, const QByteArray& rootAttributes = R"(width="8" height="8")") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )" + rootAttributes +
           ">" + content + "</svg>";
}

// An image element drawing `data` (a picture's bytes) through an inline data link of `type`.
inline QByteArray linkedPicture(const QByteArray& type, const QByteArray& data) {
    return R"(<image width="8" height="8" xlink:href="data:)" + type + ";base64," + data.toBase64() + R"("/>)";
}

// A drawing holding `count` drawings of `side` by `side` pixels, each in its own data link.
inline QByteArray nestedDrawings(int count, int side) {
    const QByteArray inner = drawing(R"(<rect width="8" height="8" fill="#0f0"/>)",
                                     QByteArray("width=\"") + QByteArray::number(side) + "\" height=\"" +
                                         QByteArray::number(side) + "\"");
    QByteArray content;
    for (int i = 0; i < count; ++i) content += linkedPicture("image/svg+xml", inner);
    return drawing(content);
}

// A drawing holding `count` PNG pictures of `size` pixels in data links.
inline QByteArray rasterLinks(int count, QSize size) {
    const QByteArray png = pngOfSize(size);
    QByteArray content;
    for (int i = 0; i < count; ++i) content += linkedPicture("image/png", png);
    return drawing(content);
}

// A drawing whose groups nest `depth` deep.
inline QByteArray nestedGroups(int depth) {
    return drawing(QByteArray("<g>").repeated(depth) + R"(<rect width="8" height="8"/>)" +
                   QByteArray("</g>").repeated(depth));
}

// A drawing that draws a square through `levels` levels of groups, each using the one below `fanout` times:
// fanout to the power of levels squares from a few hundred bytes.
inline QByteArray usesOfUses(int levels, int fanout, const QByteArray& rootAttributes = R"(width="8" height="8")") {
    QByteArray content = R"(<defs><g id="level0"><rect width="8" height="8" fill="#0f0"/></g>)";
    for (int level = 1; level <= levels; ++level) {
        content += "<g id=\"level" + QByteArray::number(level) + "\">";
        for (int use = 0; use < fanout; ++use) content += "<use href=\"#level" + QByteArray::number(level - 1) + "\"/>";
        content += "</g>";
    }
    return drawing(content + "</defs><use href=\"#level" + QByteArray::number(levels) + "\"/>", rootAttributes);
}

// --- Drawings whose elements cost far more to draw than one each: text, style rules, long point lists. ---

// `count` text elements of `characters` letters each, in a drawing of `rootAttributes`.
inline QByteArray texts(int count, int characters = 1, const QByteArray& rootAttributes = R"(width="8" height="8")") {
    return drawing((R"(<text x="0" y="8" font-size="8">)" + QByteArray(characters, 'a') + "</text>").repeated(count),
                   rootAttributes);
}

// A style sheet of `rules` rules, each naming a class of its own, over `shapes` squares of those classes in
// turn: QtSvg matches every rule against every element.
inline QByteArray styleRules(int rules, int shapes) {
    QByteArray sheet, content;
    for (int rule = 0; rule < rules; ++rule) sheet += ".c" + QByteArray::number(rule) + "{fill:#0f0}";
    for (int shape = 0; shape < shapes; ++shape)
        content += R"(<rect class="c)" + QByteArray::number(shape % std::max(rules, 1)) + R"(" width="8" height="8"/>)";
    return drawing("<style>" + sheet + "</style>" + content);
}

// One line through `points` points zigzagging across the drawing: a polyline, or a path when `isPath`.
inline QByteArray lineThrough(int points, bool isPath = false) {
    QByteArray list = isPath ? "M" : "";
    list.reserve(qsizetype(points) * 6);
    for (int point = 0; point < points; ++point)
        list += QByteArray::number(point % 8) + ',' + QByteArray::number((point / 8) % 8) + ' ';
    const QByteArray element = isPath ? R"(<path fill="none" stroke="#0f0" d=")"
                                      : R"(<polyline fill="none" stroke="#0f0" points=")";
    return drawing(element + list + R"("/>)");
}

// `count` drawings in data links, each of 8 by 8 holding `textsEach` text elements.
inline QByteArray nestedDrawingsOfTexts(int count, int textsEach) {
    QByteArray content;
    const QByteArray inner = texts(textsEach);
    for (int i = 0; i < count; ++i) content += linkedPicture("image/svg+xml", inner);
    return drawing(content);
}

// A JSON list nested `depth` deep holding `leaves` numbers: every key path is `depth` steps long.
inline QString deepJSON(int depth, int leaves) {
    QString numbers = QStringLiteral("1,").repeated(leaves);
    numbers.chop(1);
    return QString(depth, u'[') + numbers + QString(depth, u']');
}

// A JSON object of `keys` members, "k0" to "k<keys - 1>", each holding `value`.
inline QString jsonOfKeys(int keys, int value) {
    QString json = QStringLiteral("{");
    for (int key = 0; key < keys; ++key) json += QStringLiteral("\"k%1\": %2,").arg(key).arg(value);
    json.chop(1);
    return json + u'}';
}

// --- What showing costs more than the file declares: pictures by the bytes they decode to, drawings at the
// size QtSvg gives them, texts by the size git gives them before they are read. ---

// A drawing holding `count` drawings whose root declares `length` for its width and height over a view box
// of 8 by 8 ("5000PX": QtSvg reads the number as pixels, whatever follows it).
inline QByteArray nestedDrawingsDeclaring(int count, const QByteArray& length) {
    const QByteArray inner = drawing(R"(<rect width="8" height="8" fill="#0f0"/>)",
                                     "width=\"" + length + "\" height=\"" + length + "\" viewBox=\"0 0 8 8\"");
    QByteArray content;
    for (int i = 0; i < count; ++i) content += linkedPicture("image/svg+xml", inner);
    return drawing(content);
}

// A PNG of `size` pixels with 16 bits a channel, all of them the same: a 4096 by 4096 one takes about 140 KB
// and decodes to 128 MB.
inline QByteArray deepPNGOfSize(QSize size) {
    QImage image(size, QImage::Format_RGBA64);
    image.fill(QColor(40, 90, 160));
    return encoded(image, "PNG");
}

// A WebP of `size` pixels, all of them the same (empty where Qt has no WebP plugin).
inline QByteArray webpOfSize(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(40, 90, 160));
    return encoded(image, "webp");
}

// A JPEG of `size` pixels, progressive or baseline: decoding a progressive one holds every coefficient of
// the whole picture besides the picture itself.
inline QByteArray jpegOfSize(QSize size, bool progressive) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return jpeg;
}

// A PNG's chunk of `type` holding `data`, its check computed as a decoder checks it.
inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    const auto bigEndian = [](quint32 value) {
        QByteArray out;
        for (const int shift : {24, 16, 8, 0}) out += char(value >> shift);
        return out;
    };
    // A chunk whose check fails is passed over unread, so the check is the real CRC-32 of type and data.
    const QByteArray typed = type + data;
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : typed) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return bigEndian(quint32(data.size())) + typed + bigEndian(~crc);
}

// `png` with `chunks` compressed text chunks (zTXt) before its pixels, each inflating to `inflatedBytes`
// bytes of one letter: about a thousandth of that stored. Qt's reader inflates every one of them whole.
inline QByteArray pngWithCompressedText(const QByteArray& png, int chunks, qsizetype inflatedBytes) {
    // qCompress puts the inflated length before the zlib stream; the chunk holds the stream alone.
    const QByteArray text = pngChunk("zTXt", QByteArray("Comment\0\0", 9) +
                                                 qCompress(QByteArray(inflatedBytes, 'a'), 9).sliced(4));
    constexpr qsizetype afterHeader = 8 + 25;  // the signature and the IHDR chunk
    return png.first(afterHeader) + text.repeated(chunks) + png.sliced(afterHeader);
}

// An icon whose directory says its one picture is `claimed` (at most 256 by 256) while the picture it holds
// is `png`, decoded at the size its own header gives.
inline QByteArray iconHoldingPNG(QSize claimed, const QByteArray& png) {
    const auto littleEndian = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i));
        return out;
    };
    constexpr quint32 directoryBytes = 6 + 16;
    return littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(1, 2) + char(claimed.width() % 256) +
           char(claimed.height() % 256) + littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(32, 2) +
           littleEndian(quint32(png.size()), 4) + littleEndian(directoryBytes, 4) + png;
}

// `jpeg` carrying an EXIF orientation (1 upright, 6 turned a quarter clockwise, ...), as a phone writes it
// for a picture taken sideways: the decoder turns the picture upright.
inline QByteArray jpegWithOrientation(const QByteArray& jpeg, quint16 orientation) {
    // A big-endian TIFF header and one directory of one entry: tag 0x0112, a short, one of it.
    const QByteArray exif = QByteArray("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24) +
                            char(orientation >> 8) + char(orientation) + QByteArray(6, '\0');
    const quint16 length = quint16(exif.size() + 2);
    return jpeg.first(2) + "\xff\xe1" + char(length >> 8) + char(length) + exif + jpeg.sliced(2);
}

// A Markdown text of `bytes` bytes: short lines of prose.
inline QByteArray markdownOfSize(qsizetype bytes) {
    const QByteArray line = "A line of prose, one of very many in a long document.\n";
    QByteArray text = line.repeated(bytes / line.size() + 1);
    text.truncate(bytes);
    return text;
}

// ---- Long texts and pictures costly to decode, for the structured, table, Markdown and image previews ----

// A JSON object of one member whose key, or whose string value, is `length` characters long.
inline QString jsonWithLongKey(qsizetype length) { return "{\"" + QString(length, u'k') + "\": 1}"; }
inline QString jsonWithLongValue(qsizetype length) { return "{\"k\": \"" + QString(length, u'v') + "\"}"; }

// `count` lines, each `line` repeated `times`: a line of thousands of styled runs ("*a* ", "`a` ",
// "[a](b)"), of openers that never close ("*a "), or of cells.
inline QString repeatedLines(const QString& line, int times, int count) {
    return (line.repeated(times) + u'\n').repeated(count);
}

// A letter carrying `marks` combining accents: one character wide, however long.
inline QString accentedLetter(int marks) { return u'a' + QString(marks, QChar(0x0301)); }

}  // namespace HostilePreviewInputs
