/*
 * Pulls the highest version out of an appcast in one forward pass over the XML. newestVersion()
 * finds each item and hands the same reader to itemVersion(), which must stop at that item's end
 * so the outer loop can go on to the next. isNewer() picks the winner.
 */
#include "Core/Platform/AppcastFeed.h"

#include <QVersionNumber>
#include <QXmlStreamReader>

namespace {

QVersionNumber parsed(QStringView text) {
    return QVersionNumber::fromString(text.trimmed());
}

// The version one <item> announces; the reader stands on the item's start and ends on its end.
QString itemVersion(QXmlStreamReader& reader) {
    QString shortVersion;
    QString version;
    // Counts open elements, the item itself included, so 0 means its end tag was read.
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (attribute.name() == u"shortVersionString") shortVersion = attribute.value().toString();
                else if (attribute.name() == u"version") version = attribute.value().toString();
            }
            const bool isShortVersion = reader.name() == u"shortVersionString";
            if (isShortVersion || reader.name() == u"version") {
                (isShortVersion ? shortVersion : version) = reader.readElementText(QXmlStreamReader::SkipChildElements);
                --depth;   // reading the text consumed the element's end
            }
            break;
        }
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    // A blank short version counts as absent.
    return (shortVersion.trimmed().isEmpty() ? version : shortVersion).trimmed();
}

} // namespace

namespace AppcastFeed {

std::optional<QString> newestVersion(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    std::optional<QString> newest;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"item") continue;
        const QString version = itemVersion(reader);
        // Skips an item whose version has no leading number.
        if (parsed(version).isNull()) continue;
        if (!newest || isNewer(version, *newest)) newest = version;
    }
    // An XML error anywhere discards even versions already found.
    if (reader.hasError()) return std::nullopt;
    return newest;
}

bool isNewer(QStringView candidate, QStringView current) {
    const QVersionNumber newer = parsed(candidate);
    // Normalizing drops trailing zeros, so "2.0.0" and "2.0" both become 2 and compare equal.
    return !newer.isNull() && QVersionNumber::compare(newer.normalized(), parsed(current).normalized()) > 0;
}

} // namespace AppcastFeed
