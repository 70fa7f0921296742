#include "Core/GitEngine/GitArgumentGuards.h"

#include "Core/GitEngine/GitCLIError.h"

void requireNotOption(const QString& value, const QString& what) {
    if (value.startsWith('-'))
        throw GitCLIError::invalidArgument(QStringLiteral("The %1 \u201C%2\u201D begins with \u201C-\u201D, which git would read as an option.")
                                               .arg(what, value));
}
