#pragma once

#include <QByteArray>
#include <QImageReader>
#include <QtGlobal>

#include <optional>

// What a preview of a repository's file may cost. Files come from anyone, and a few kilobytes can claim a
// picture of billions of pixels or nest without end, so each preview measures what it would build before
// building it; beyond a budget the view says the file is too large to preview.
namespace PreviewBudget {

// Bytes one picture of the image comparison may take to decode: a 4096 by 4096 picture of four 8-bit
// channels. Each side has this much, half of what a comparison holds, so its two sides together stay within
// 128 MB however deep their pixels are.
constexpr qint64 imageSideBytes = qint64(4096) * 4096 * 4;
// Bytes all the pictures one drawing decodes together may take: the raster data it links and its nested
// drawings, each at the size it is decoded at.
constexpr qint64 drawingBytes = qint64(4096) * 4096 * 4;
// How deep elements may nest in a drawing (and in each drawing nested in it), and what drawing it and every
// drawing nested in it may cost together, in units of about 10 µs of QtSvg's work (SVGDrawingCost): each
// element weighed by what it draws, and each element a <use> draws again counted as a copy ("billion
// laughs" of uses otherwise hold the painting for ever). Within it a drawing is parsed and rendered in
// about a second.
constexpr int drawingNesting = 256;
constexpr qint64 drawingUnits = 100000;
// Characters of one version of a text document a rich preview reads (Markdown, JSON, YAML, CSV), and of one
// line of a document it lays out as text (Qt takes seconds to lay out a paragraph of 100,000 characters).
constexpr qsizetype documentCharacters = qsizetype(2) * 1024 * 1024;
constexpr qsizetype documentLineCharacters = 10000;
// Characters of one Markdown version: it becomes a laid-out rich document, which costs far more than its
// text (2 MB took seconds and over 200 MB to lay out), so it previews within a second up to this size.
constexpr qsizetype markdownCharacters = qsizetype(256) * 1024;
// Pieces of differently styled text one Markdown document lays out: the layout shapes each piece on its own,
// and a file of nothing but tiny styled runs (thousands of code spans a line) took most of a second within
// the characters above. Past them the document's text goes on unstyled, every character kept.
constexpr int markdownStyledPieces = 20000;
// Blocks (paragraphs, headings, lines of code) one Markdown document lays out: each costs its layout and its
// memory however short, and 131,000 one-letter lines took seconds and over 200 MB within the characters
// above. The document shows its first blocks and then says how many lines it leaves out.
constexpr int markdownBlocks = 10000;
// Characters the structured comparison derives from one version: the key paths and values it lists, each
// entry counted with `derivedEntryOverhead` more for what holding it costs.
constexpr qsizetype derivedCharacters = qsizetype(4) * 1024 * 1024;
constexpr qsizetype derivedEntryOverhead = 32;
// Columns of the table preview: its header lays out a section for every column on the main thread (a line
// of two million commas held the window for a quarter of a second and took 100 MB).
constexpr int tableColumns = 10000;
// Rows the table preview holds: every row costs its cells' memory however short they are (349,000 rows of
// three took over 200 MB). The rows past them are counted and said to be left out.
constexpr qsizetype tableRows = 100000;

// The bytes decoding a picture of `format` takes, read from its header without decoding it: its pixels at
// the depth it decodes to (at least 32 bits a pixel, as painting draws it through such a copy; for a format
// whose header does not say, the depth its decoder gives, or else the deepest Qt has), a second copy of
// them for a picture stored turned a quarter, for an icon the largest picture it holds as that
// picture's own header gives it, and for a JPEG whose scans each carry part of the picture, every
// coefficient the decoder holds until the last scan. None when the header gives no size (or an icon's
// directory is broken). Text and metadata a picture carries are not counted: decode a picture only as
// `withPixelChunksOnly` gives it.
std::optional<qint64> decodedBytes(const QByteArray& bytes, const QByteArray& format);
// The same, asked of `reader` reading `bytes` in the format set on it, so that decoding goes on from the
// header it read rather than reading the picture again.
std::optional<qint64> decodedBytes(QImageReader& reader, const QByteArray& bytes);

}  // namespace PreviewBudget
