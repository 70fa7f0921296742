#include "Core/GitEngine/AdditionHunk.h"

DiffHunk additionOnlyHunk(const QList<QStringView>& lines, const QString& contextSymbol) {
    DiffHunk hunk;
    hunk.header = QStringLiteral("@@ -0,0 +1,%1 @@").arg(lines.size());
    hunk.contextSymbol = contextSymbol;
    hunk.lines.reserve(lines.size());
    int number = 0;
    for (const QStringView line : lines)
        hunk.lines.append(
            DiffLine{.kind = DiffLine::Kind::addition, .newLineNumber = ++number, .content = line.toString()});
    return hunk;
}
