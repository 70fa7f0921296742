#include "UI/DiffViewer/SVGSanitizer.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace SVGSanitizer {

namespace {

bool isLocalReference(QStringView value) {
    const QStringView trimmed = value.trimmed();
    return trimmed.startsWith(u'#') || trimmed.startsWith(u"data:", Qt::CaseInsensitive);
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

}  // namespace

QByteArray withoutExternalReferences(const QByteArray& svg) {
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
                const bool isReference = attribute.name() == u"href" || attribute.name() == u"src";
                if (isReference && !isLocalReference(attribute.value())) continue;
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

}  // namespace SVGSanitizer
