#include "UI/DiffViewer/SVGSanitizer.h"

#include "UI/DiffViewer/PreviewBudget.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace SVGSanitizer {

namespace {

// How deep drawings inside drawings are followed; a link past that goes.
constexpr int maxNesting = 3;

// What the drawing and the drawings nested in it may still decode, shared by all of them.
struct Budget {
    qint64 pixelsLeft = PreviewBudget::drawingPixels;
    bool isExceeded = false;

    // Takes `pixels` from what is left; false, and the budget exceeded, when they do not fit.
    bool spend(std::optional<qint64> pixels) {
        if (!pixels || *pixels > pixelsLeft) isExceeded = true;
        else pixelsLeft -= *pixels;
        return !isExceeded;
    }
};

// One length of the root element in pixels as QtSvg reads it ("12", "3.5mm", "2in"); a percentage of
// `reference`. None when it is absent or written in a unit whose size depends on fonts.
std::optional<double> lengthInPixels(QStringView text, std::optional<double> reference) {
    static const QRegularExpression length(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*(px|pt|pc|mm|cm|in|%)?\s*$)"));
    const QRegularExpressionMatch match = length.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const double value = match.capturedView(1).toDouble();
    const QStringView unit = match.capturedView(2);
    if (unit == u"%") return reference ? std::optional(*reference * value / 100) : std::nullopt;
    const double factor = unit == u"pt" ? 1.25 : unit == u"pc" ? 15 : unit == u"mm" ? 3.543307 : unit == u"cm" ? 35.43307
                          : unit == u"in" ? 90 : 1;
    return value * factor;
}

// The pixels QtSvg decodes a drawing into when another drawing links it as a picture: its width and height,
// or its view box where those are missing or relative (the larger of the two where both could apply). None
// when neither tells, for then QtSvg takes the size of whatever the drawing draws.
std::optional<qint64> drawingPixels(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {}
    if (reader.tokenType() != QXmlStreamReader::StartElement) return std::nullopt;
    const QXmlStreamAttributes attributes = reader.attributes();
    std::optional<double> boxWidth, boxHeight;
    const QList<QStringView> box = attributes.value(QLatin1StringView("viewBox")).split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                                                      Qt::SkipEmptyParts);
    if (box.size() == 4) {
        boxWidth = box[2].toDouble();
        boxHeight = box[3].toDouble();
    }
    const auto side = [](std::optional<double> length, std::optional<double> boxLength) -> std::optional<double> {
        if (!length && !boxLength) return std::nullopt;
        return std::max(length.value_or(0), boxLength.value_or(0));
    };
    const std::optional<double> width = side(lengthInPixels(attributes.value(QLatin1StringView("width")), boxWidth), boxWidth);
    const std::optional<double> height = side(lengthInPixels(attributes.value(QLatin1StringView("height")), boxHeight), boxHeight);
    if (!width || !height) return std::nullopt;
    if (*width <= 0 || *height <= 0) return 0;
    // Beyond any budget already: a product that overflows reads as too many.
    if (*width * *height >= double(std::numeric_limits<qint64>::max() / 2)) return std::numeric_limits<qint64>::max();
    return qint64(std::ceil(*width) * std::ceil(*height));
}

// How many elements QtSvg draws for a document: each element once, and each <use> also draws the element it
// names with everything in it, again. The count stops past `PreviewBudget::drawnElements`; uses that name
// one another in a circle, or chains of uses deeper than the nesting budget, count as past it too.
class DrawnElements {
public:
    explicit DrawnElements(const QByteArray& svg) {
        QXmlStreamReader reader(svg);
        QList<qsizetype> open;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const qsizetype index = m_subtreeEnds.size();
                open.append(index);
                m_subtreeEnds.append(index + 1);
                const QXmlStreamAttributes attributes = reader.attributes();
                const QString id = attributes.value(QLatin1StringView("id")).toString();
                if (!id.isEmpty() && !m_elementsByID.contains(id)) m_elementsByID.insert(id, index);
                if (reader.name() == u"use")
                    for (const QXmlStreamAttribute& attribute : attributes)
                        if (attribute.name() == u"href" && attribute.value().trimmed().startsWith(u'#'))
                            m_uses.append({index, attribute.value().trimmed().sliced(1).toString()});
            } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
                m_subtreeEnds[open.takeLast()] = m_subtreeEnds.size();
            }
        }
    }

    bool isPastBudget() {
        return m_subtreeEnds.isEmpty() ? false : cost(0, 0) > PreviewBudget::drawnElements;
    }

private:
    struct Use {
        qsizetype element;
        QString target;
    };

    // What drawing element `index` draws; past the budget, the budget plus one.
    qint64 cost(qsizetype index, int chain) {
        constexpr qint64 pastBudget = PreviewBudget::drawnElements + 1;
        if (const auto known = m_costs.constFind(index); known != m_costs.cend()) return *known;
        if (m_inProgress.contains(index) || chain > PreviewBudget::drawingNesting) return pastBudget;
        m_inProgress.insert(index);
        const qsizetype end = m_subtreeEnds[index];
        qint64 total = end - index;
        const auto first = std::lower_bound(m_uses.cbegin(), m_uses.cend(), index,
                                            [](const Use& use, qsizetype at) { return use.element < at; });
        for (auto use = first; use != m_uses.cend() && use->element < end && total < pastBudget; ++use)
            if (const auto target = m_elementsByID.constFind(use->target); target != m_elementsByID.cend())
                total += cost(*target, chain + 1);
        m_inProgress.remove(index);
        total = std::min(total, pastBudget);
        m_costs.insert(index, total);
        return total;
    }

    QList<qsizetype> m_subtreeEnds;  // by element, in document order: the index after its last descendant
    QHash<QString, qsizetype> m_elementsByID;
    QList<Use> m_uses;  // in document order
    QHash<qsizetype, qint64> m_costs;
    QSet<qsizetype> m_inProgress;
};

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
// picture kept is charged to the budget at the size it decodes to, before anything decodes it.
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
        // A header that gives no size is of a picture that would not decode anyway: the link goes.
        const std::optional<qint64> pixels = PreviewBudget::pixelsInHeader(buffer.data(), format);
        if (!pixels || !budget.spend(pixels)) return std::nullopt;
        return QStringLiteral("data:image/%1;base64,").arg(QString::fromLatin1(format)) +
               QString::fromLatin1(buffer.data().toBase64());
    }
    if (!format.startsWith("svg") || nesting >= maxNesting) return std::nullopt;
    const QByteArray drawing = cleanedDrawing(buffer.data(), nesting + 1, budget);
    if (drawing.isEmpty() || !budget.spend(drawingPixels(drawing))) return std::nullopt;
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
    if (DrawnElements(cleaned).isPastBudget()) {
        budget.isExceeded = true;
        return {};
    }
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
