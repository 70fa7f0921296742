#include "UI/DiffViewer/SVGSanitizer.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace SVGSanitizer {

namespace {

// How deep drawings inside drawings are followed; a link past that goes.
constexpr int maxNesting = 3;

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

QByteArray cleanedDrawing(const QByteArray& svg, int nesting);

// The picture held by an inline data link, written again as base64 data of the type its bytes are. Qt's
// image reader ignores the declared type and takes the format from the bytes, so that is what decides: a
// raster picture stays as it is, a drawing is cleaned like the one that holds it, anything else goes.
std::optional<QString> cleanedPictureData(QStringView link, int nesting) {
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
    if (rasterFormats.contains(format))
        return QStringLiteral("data:image/%1;base64,").arg(QString::fromLatin1(format)) +
               QString::fromLatin1(buffer.data().toBase64());
    if (!format.startsWith("svg") || nesting >= maxNesting) return std::nullopt;
    const QByteArray drawing = cleanedDrawing(buffer.data(), nesting + 1);
    if (drawing.isEmpty()) return std::nullopt;
    return QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(drawing.toBase64());
}

// The link an element keeps, as it is written out; none when it goes.
std::optional<QString> keptLink(QStringView element, QStringView link, int nesting) {
    if (drawsALinkedPicture(element)) return isInlineData(link) ? cleanedPictureData(link, nesting) : std::nullopt;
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
// are written out next to each other once comments are dropped.
QList<bool> externalStyleSheets(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    QList<bool> external;
    QString sheet;
    int styleDepth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == u"style" || styleDepth > 0) ++styleDepth;
            break;
        case QXmlStreamReader::EndElement:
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

QByteArray cleanedDrawing(const QByteArray& svg, int nesting) {
    QXmlStreamReader reader(svg);
    QByteArray cleaned;
    QXmlStreamWriter writer(&cleaned);
    const QList<bool> externalSheets = externalStyleSheets(svg);
    qsizetype sheetIndex = -1;
    int styleDepth = 0;
    while (!reader.atEnd()) {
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
                    if (const auto link = keptLink(reader.name(), attribute.value(), nesting))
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
            if (styleDepth > 0 && externalSheets.value(sheetIndex, true)) break;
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
    if (reader.hasError()) return {};
    return cleaned;
}

}  // namespace

QByteArray withoutExternalReferences(const QByteArray& svg) { return cleanedDrawing(svg, 0); }

}  // namespace SVGSanitizer
