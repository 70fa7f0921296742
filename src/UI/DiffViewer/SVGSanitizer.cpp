#include "UI/DiffViewer/SVGSanitizer.h"

#include "UI/DiffViewer/PNGPixelChunks.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/DiffViewer/SVGDrawingCost.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace SVGSanitizer {

namespace {

// How deep drawings inside drawings are followed; a link past that goes.
constexpr int maxNesting = 3;

// What the drawing and the drawings nested in it may still decode and cost to draw, shared by all of them.
struct Budget {
    qint64 bytesLeft = PreviewBudget::drawingBytes;
    qint64 unitsLeft = PreviewBudget::drawingUnits;
    bool isExceeded = false;

    // Takes `bytes` from what is left; false, and the budget exceeded, when they do not fit or are unknown.
    bool spend(std::optional<qint64> bytes) {
        if (!bytes || *bytes > bytesLeft) isExceeded = true;
        else bytesLeft -= *bytes;
        return !isExceeded;
    }
    // Takes what drawing `svg` costs from what is left; false, and the budget exceeded, when it does not fit.
    bool spendDrawing(const QByteArray& svg) {
        const qint64 units = svgDrawingCost(svg, unitsLeft);
        if (units > unitsLeft) isExceeded = true;
        else unitsLeft -= units;
        return !isExceeded;
    }
};

// The bytes QtSvg decodes a drawing into when another drawing links it as a picture: four a pixel at the
// size its renderer gives the drawing. That size comes of the root element alone, so QtSvg is asked with the
// root element and nothing in it: nothing the drawing holds is decoded to learn it. None when QtSvg
// gives no size (it would take the size of whatever the drawing draws), which counts as too large.
std::optional<qint64> linkedDrawingBytes(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {}
    if (reader.tokenType() != QXmlStreamReader::StartElement) return std::nullopt;
    // QtSvg reads the root's attributes by their plain names, so those are all it needs.
    QByteArray root;
    QXmlStreamWriter writer(&root);
    writer.writeStartElement(reader.name().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        if (attribute.namespaceUri().isEmpty()) writer.writeAttribute(attribute.name().toString(), attribute.value().toString());
    writer.writeEndElement();
    const QSize size = QSvgRenderer(root).defaultSize();
    if (size.isEmpty()) return std::nullopt;
    return qint64(size.width()) * size.height() * 4;
}

bool isFragment(QStringView value) { return value.trimmed().startsWith(u'#'); }

bool isInlineData(QStringView value) { return value.trimmed().startsWith(u"data:", Qt::CaseInsensitive); }

bool isLocalReference(QStringView value) { return isFragment(value) || isInlineData(value); }

// Elements whose link names another element of the same drawing.
bool refersToAnElement(QStringView element) {
    static const QSet<QString> names{"use",  "linearGradient", "radialGradient", "pattern",
                                     "clipPath", "mask",       "marker",         "filter"};
    return names.contains(element.toString());
}

// Elements that draw the picture their link names.
bool drawsALinkedPicture(QStringView element) { return element == u"image" || element == u"feImage"; }

QByteArray cleanedDrawing(const QByteArray& svg, int nesting, Budget& budget);

// The picture held by an inline data link, written again as base64 data of the type its bytes are. Qt's
// image reader ignores the declared type and takes the format from the bytes, so that is what decides: a
// raster picture stays as it is, a drawing is cleaned like the one that holds it, anything else goes. Each
// picture kept is charged to the budget the bytes it decodes to, before anything decodes it.
std::optional<QString> cleanedPictureData(QStringView link, int nesting, Budget& budget) {
    static const QSet<QByteArray> rasterFormats{"png", "jpeg", "gif", "webp", "bmp", "ico", "tiff"};
    const QStringView trimmed = link.trimmed();
    const qsizetype comma = trimmed.indexOf(u',');
    if (comma < 0) return std::nullopt;
    const bool isBase64 = trimmed.first(comma).endsWith(u";base64", Qt::CaseInsensitive);
    const QByteArray encoded = trimmed.sliced(comma + 1).toUtf8();
    QBuffer buffer;
    buffer.setData(isBase64 ? QByteArray::fromBase64(encoded) : QByteArray::fromPercentEncoding(encoded));
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (rasterFormats.contains(format)) {
        // QtSvg would decode the text a picture carries too; it draws none of it.
        const QByteArray picture = withPixelChunksOnly(buffer.data(), format);
        // A header that gives no size is of a picture that would not decode anyway: the link goes.
        const std::optional<qint64> bytes = PreviewBudget::decodedBytes(picture, format);
        if (!bytes || !budget.spend(bytes)) return std::nullopt;
        return QStringLiteral("data:image/%1;base64,").arg(QString::fromLatin1(format)) +
               QString::fromLatin1(picture.toBase64());
    }
    if (!format.startsWith("svg") || nesting >= maxNesting) return std::nullopt;
    const QByteArray drawing = cleanedDrawing(buffer.data(), nesting + 1, budget);
    if (drawing.isEmpty() || !budget.spend(linkedDrawingBytes(drawing))) return std::nullopt;
    return QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(drawing.toBase64());
}

// The link an element keeps, as it is written out; none when it goes.
std::optional<QString> keptLink(QStringView element, QStringView link, int nesting, Budget& budget) {
    if (drawsALinkedPicture(element))
        return isInlineData(link) ? cleanedPictureData(link, nesting, budget) : std::nullopt;
    if (refersToAnElement(element) && isFragment(link)) return link.toString();
    return std::nullopt;
}

// Every url(...) in a text, with its target (quotes removed).
bool hasExternalURL(QStringView text) {
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*['"]?([^'")]*))"),
                                        QRegularExpression::CaseInsensitiveOption);
    auto matches = url.globalMatch(text);
    while (matches.hasNext())
        if (!isLocalReference(matches.next().capturedView(1))) return true;
    return text.contains(u"@import", Qt::CaseInsensitive);
}

// For each outermost style element, in document order: whether its style sheet refers outside. A sheet is
// judged whole, all its text and CDATA pieces (and those of anything nested in it) joined, since the pieces
// are written out next to each other once comments are dropped. None when elements nest deeper than the
// budget allows.
std::optional<QList<bool>> externalStyleSheets(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    QList<bool> external;
    QString sheet;
    int styleDepth = 0;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > PreviewBudget::drawingNesting) return std::nullopt;
            if (reader.name() == u"style" || styleDepth > 0) ++styleDepth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (styleDepth > 0 && --styleDepth == 0) {
                external.append(hasExternalURL(sheet));
                sheet.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0) sheet += reader.text();
            break;
        default:
            break;
        }
    }
    return external;
}

QByteArray cleanedDrawing(const QByteArray& svg, int nesting, Budget& budget) {
    const std::optional<QList<bool>> externalSheets = externalStyleSheets(svg);
    if (!externalSheets) {
        budget.isExceeded = true;
        return {};
    }
    QXmlStreamReader reader(svg);
    QByteArray cleaned;
    QXmlStreamWriter writer(&cleaned);
    qsizetype sheetIndex = -1;
    int styleDepth = 0;
    while (!reader.atEnd() && !budget.isExceeded) {
        reader.readNext();
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
            for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations())
                writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (attribute.name() == u"href" || attribute.name() == u"src") {
                    if (const auto link = keptLink(reader.name(), attribute.value(), nesting, budget))
                        writer.writeAttribute(attribute.namespaceUri().toString(), attribute.name().toString(), *link);
                    continue;
                }
                if (hasExternalURL(attribute.value())) continue;
                writer.writeAttribute(attribute);
            }
            if (styleDepth == 0 && reader.name() == u"style") ++sheetIndex;
            if (reader.name() == u"style" || styleDepth > 0) ++styleDepth;
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            if (styleDepth > 0) --styleDepth;
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0 && externalSheets->value(sheetIndex, true)) break;
            if (reader.isCDATA()) writer.writeCDATA(reader.text().toString());
            else writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            break;
        }
    }
    if (reader.hasError() || budget.isExceeded) return {};
    if (!budget.spendDrawing(cleaned)) return {};
    return cleaned;
}

}  // namespace

CleanedDrawing withoutExternalReferences(const QByteArray& svg) {
    Budget budget;
    QByteArray cleaned = cleanedDrawing(svg, 0, budget);
    if (budget.isExceeded) return {.svg = {}, .isTooLarge = true};
    return {.svg = std::move(cleaned)};
}

}  // namespace SVGSanitizer
