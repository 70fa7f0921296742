#pragma once

#include <QDateTime>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Readers for the pieces that git's machine formats share. Each parser still decides for itself how its
// output splits into lines and whether it trims; these helpers never throw.
namespace GitOutputText {

// git's output bytes as text, exactly as QString::fromUtf8 decodes them (invalid sequences become U+FFFD, a
// byte order mark at the start is dropped). An output of many megabytes is decoded into a buffer backed by huge pages.
QString decoded(const QByteArray& output);

// Separates the fields of one record in every `--format` string the parsers read.
inline constexpr char16_t fieldSeparator = u'\x1f';

// The records of a one-record-per-line listing, in order: the output split at line feeds, a carriage
// return before a line feed dropped, empty lines dropped. Only the line feed ends a record, because the
// free text that git prints inside a record (a subject, a line of a file) may hold any other
// line-breaking character, and a record cut in two would be lost or misread.
QList<QStringView> nonEmptyLines(QStringView output);

// `line` without one carriage return at its end.
QStringView withoutTrailingCarriageReturn(QStringView line);

// The fields of one record: `line` split at every U+001F, empty fields kept.
QList<QStringView> fields(QStringView line);

// A strict ISO 8601 internet date and time as git's `iso-strict` dates print it ("2024-05-01T12:30:00+02:00"
// or "...Z", no fractional seconds), in UTC; no value for any other text.
std::optional<QDateTime> parseISO8601Date(QStringView text);

// `parseISO8601Date`, with the current time for a text that does not parse.
QDateTime parseISO8601DateOrNow(QStringView text);

}  // namespace GitOutputText
