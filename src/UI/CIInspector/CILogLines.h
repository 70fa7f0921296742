#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// How the CI inspector reads a job log: its lines, the filter typed over it and the colour of a line.
namespace CILogLines {

// Every line-break character ends a line, a carriage return before a line feed included (which leaves an
// empty line between them); a text that ends in a break has a last empty line, an empty text one line.
QList<QStringView> split(QStringView log);

// The lines that contain `query` (trimmed of white space, compared without case), in order; every line
// for a blank query.
QList<QStringView> filter(const QList<QStringView>& lines, QStringView query);

enum class Kind { plain, warning, error };
// "error:", "failed" or "##[error]" in any case make an error line; else "warning:" or "##[warning]" a
// warning line.
Kind classify(QStringView line);

// What "Errors Only" turns the filter into: empty when it is exactly "error", else "error".
QString toggledErrorsOnly(const QString& filter);

}  // namespace CILogLines
