#include "Core/GitEngine/GitOutputText.h"

#include "Core/Platform/LargeBuffer.h"

#include <QString>
#include <QStringDecoder>

namespace GitOutputText {

QString decoded(const QByteArray& output) {
    // Below a few huge pages the advice saves too little to matter.
    constexpr qsizetype largeOutputBytes = qsizetype(4) << 20;
    if (output.size() < largeOutputBytes) return QString::fromUtf8(output);
    // UTF-8 never decodes to more UTF-16 code units than it has bytes.
    QString text(output.size(), Qt::Uninitialized);
    LargeBuffer::prepareForFilling(text.data(), std::size_t(text.size()) * sizeof(QChar));
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QChar* end = decoder.appendToBuffer(text.data(), output);
    text.truncate(end - text.constData());
    return text;
}

QList<QStringView> nonEmptyLines(QStringView output) {
    QList<QStringView> lines;
    for (const QStringView line : output.tokenize(u'\n')) {
        const QStringView record = withoutTrailingCarriageReturn(line);
        if (!record.isEmpty()) lines.append(record);
    }
    return lines;
}

QStringView withoutTrailingCarriageReturn(QStringView line) {
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

QList<QStringView> fields(QStringView line) { return line.split(fieldSeparator); }

namespace {

bool isDigit(QChar character) { return character >= u'0' && character <= u'9'; }

// "yyyy-MM-ddTHH:mm:ss": digits everywhere except the separators at their fixed places.
bool hasDateTimeShape(QStringView text) {
    static constexpr char16_t pattern[] = u"0000-00-00T00:00:00";
    for (qsizetype index = 0; index < 19; ++index) {
        const char16_t expected = pattern[index];
        if (expected == u'0' ? !isDigit(text[index]) : text[index] != QChar(expected)) return false;
    }
    return true;
}

// "Z", or a sign and "HH:mm".
bool hasZoneShape(QStringView zone) {
    if (zone == u"Z") return true;
    return zone.size() == 6 && (zone[0] == u'+' || zone[0] == u'-') && isDigit(zone[1]) && isDigit(zone[2]) &&
           zone[3] == u':' && isDigit(zone[4]) && isDigit(zone[5]);
}

}  // namespace

std::optional<QDateTime> parseISO8601Date(QStringView text) {
    // Qt's own ISO reader also takes fractional seconds, a bare date and other forms git never prints
    // here, so the shape is checked first.
    if (text.size() < 20 || !hasDateTimeShape(text) || !hasZoneShape(text.sliced(19))) return std::nullopt;
    const QDateTime date = QDateTime::fromString(text.toString(), Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    return date.toUTC();
}

QDateTime parseISO8601DateOrNow(QStringView text) {
    if (const auto date = parseISO8601Date(text)) return *date;
    return QDateTime::currentDateTimeUtc();
}

}  // namespace GitOutputText
