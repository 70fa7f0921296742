/*
 * Looks only at the first character, so an empty value passes; the throwing form reuses the
 * returned text.
 */
#include "Core/GitEngine/GitArgumentGuards.h"

#include "Core/GitEngine/GitCLIError.h"

std::optional<QString> optionLikeNameProblem(const QString& value, const QString& what) {
    if (!value.startsWith('-')) return std::nullopt;
    // One arg() call fills both places, so a "%1" inside `value` stays as typed.
    return QStringLiteral("The %1 \u201C%2\u201D begins with \u201C-\u201D, which git would read as an option.")
        .arg(what, value);
}

void requireNotOption(const QString& value, const QString& what) {
    if (const auto problem = optionLikeNameProblem(value, what)) throw GitCLIError::invalidArgument(*problem);
}
