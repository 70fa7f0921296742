#include "Core/GitEngine/UnifiedDiffArguments.h"

QStringList unifiedDiffOptions(int contextLines) {
    return {QStringLiteral("--no-color"), QStringLiteral("--no-ext-diff"), QStringLiteral("--no-textconv"),
            QStringLiteral("-U%1").arg(contextLines)};
}
