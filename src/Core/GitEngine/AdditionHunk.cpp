/*
 * Builds the hunk in memory, one addition per line of text. The lines are cut to `maxLines` before
 * the header is written, so its count agrees with the lines that follow.
 */
#include "Core/GitEngine/AdditionHunk.h"

#include "Core/GitEngine/TextLines.h"

QList<DiffHunk> additionOnlyHunks(QStringView text, const QString& contextSymbol, qsizetype maxLines) {
    if (text.isEmpty()) return {};
    QList<QStringView> lines = TextLines::split(text);
    // "a\nb\n" splits into "a", "b" and "". The empty piece must go before the cut, or a limit of
    // 2 would lose "b".
    if (text.back() == u'\n') lines.removeLast();
    if (lines.size() > maxLines) lines.resize(maxLines);
    DiffHunk hunk;
    hunk.header = QStringLiteral("@@ -0,0 +1,%1 @@").arg(lines.size());
    hunk.contextSymbol = contextSymbol;
    hunk.lines.reserve(lines.size());
    int number = 0;
    for (QStringView line : lines) {
        // As git's diff shows it: a carriage return that ends a line is no part of its content.
        const bool carriageReturn = line.endsWith(u'\r');
        if (carriageReturn) line.chop(1);
        // The id is taken from the index before the append, so it starts at 0 while line numbers
        // start at 1.
        hunk.lines.append(DiffLine{.id = hunk.lineID(hunk.lines.size()),
                                   .kind = DiffLine::Kind::addition,
                                   .newLineNumber = ++number,
                                   .content = line.toString(),
                                   .endsWithCarriageReturn = carriageReturn});
    }
    return {hunk};
}
