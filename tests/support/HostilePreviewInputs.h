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

namespace HostilePreviewInputs {

// A PNG of `size` pixels that takes a few kilobytes: one bit a pixel, all of them the same.
inline QByteArray pngOfSize(QSize size) {
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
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
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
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
