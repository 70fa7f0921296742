/*
 * Builds argument lists for git's diff commands, without running them.
 */
#include "Core/GitEngine/UnifiedDiffArguments.h"

#include <limits>

QStringList unifiedDiffOptions(int contextLines, bool ignoreWhitespace) {
    // A width of 98 stays "-U98"; 99 or more becomes "-U2147483647", so distant changes still
    // share one hunk.
    const int context = contextLines >= fullFileContextLines ? std::numeric_limits<int>::max() : contextLines;
    QStringList options{QStringLiteral("--no-color"), QStringLiteral("--no-ext-diff"), QStringLiteral("--no-textconv"),
                        QStringLiteral("-U%1").arg(context)};
    if (ignoreWhitespace) options << QStringLiteral("-w");
    return options;
}

QStringList pinnedPathPrefixes() { return {QStringLiteral("--src-prefix=a/"), QStringLiteral("--dst-prefix=b/")}; }
