/*
 * Cuts a log into lines, narrows them to a query and sorts a line into a kind. The lines from
 * split and filter are views into the caller's text, so that text must outlive them unchanged.
 */
#include "UI/CIInspector/CILogLines.h"

#include "Core/GitEngine/TextLines.h"

namespace CILogLines {

QList<QStringView> split(QStringView log) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype index = 0; index < log.size(); ++index) {
        if (!TextLines::isLineBreak(log[index])) continue;
        // With "a\r\nb" the break at 1 yields "a", the break at 2 an empty line, and "b" is left
        // for after the loop.
        lines.append(log.sliced(start, index - start));
        start = index + 1;
    }
    lines.append(log.sliced(start));
    return lines;
}

QList<QStringView> filter(const QList<QStringView>& lines, QStringView query) {
    const QStringView trimmed = query.trimmed();
    if (trimmed.isEmpty()) return lines;
    QList<QStringView> kept;
    for (const QStringView line : lines)
        if (line.contains(trimmed, Qt::CaseInsensitive)) kept.append(line);
    return kept;
}

Kind classify(QStringView line) {
    // Errors are tested first, so "warning: step failed" is an error line.
    if (line.contains(u"error:", Qt::CaseInsensitive) || line.contains(u"failed", Qt::CaseInsensitive) ||
        line.contains(u"##[error]", Qt::CaseInsensitive))
        return Kind::error;
    if (line.contains(u"warning:", Qt::CaseInsensitive) || line.contains(u"##[warning]", Qt::CaseInsensitive))
        return Kind::warning;
    return Kind::plain;
}

QString toggledErrorsOnly(const QString& filter) {
    return filter == u"error" ? QString() : QStringLiteral("error");
}

}  // namespace CILogLines
