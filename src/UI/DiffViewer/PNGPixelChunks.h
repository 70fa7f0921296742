#pragma once

#include <QByteArray>

#include <optional>

// A PNG's bytes with only the chunks that decide its pixels: the critical ones (IHDR, PLTE, IDAT, IEND and
// any other a decoder must understand) and the ancillary ones that change colours or transparency (tRNS,
// gAMA, sRGB, cHRM, iCCP, sBIT). Text and metadata chunks (tEXt, zTXt, iTXt, eXIf, ...) go: Qt's reader
// inflates every compressed text chunk whole, and a few kilobytes of them inflate to gigabytes, while a
// preview shows none of it. Bytes that are not a PNG, or whose chunk list breaks off, are kept from there on
// as they are, for the decoder to judge.
QByteArray pngPixelChunks(const QByteArray& png);

// The bytes of a picture of `format` (a file name's extension or a Qt format name) as a preview decodes
// them: a PNG, and each PNG an icon holds, with only the chunks that decide its pixels; any other picture
// as it is.
QByteArray withPixelChunksOnly(const QByteArray& picture, const QByteArray& format);

// What a PNG's header says it decodes to; none when the bytes are not a PNG.
struct PNGHeader {
    qint64 width, height;
    int bitDepth;  // bits of each channel (or palette index)
};
std::optional<PNGHeader> pngHeader(const QByteArray& png);
