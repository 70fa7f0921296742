/*
 * Builds the `git log` options, with U+001F between a commit's fields and U+001E after the last.
 */
#include "Core/GitEngine/GitLogArguments.h"

#include "Core/GitEngine/GitOutputText.h"

namespace {

// A body (%b) can span several lines, so a line feed could not mark a commit's end.
constexpr QChar recordSeparator(0x1E);

QStringList withFormat(const QStringList& placeholders) {
    return {"--no-color", "--no-show-signature", "--decorate=full", "--encoding=UTF-8",
            "--format=" + placeholders.join(QChar(GitOutputText::fieldSeparator)) + recordSeparator};
}

}  // namespace

namespace GitLogArguments {

QStringList history() {
    return withFormat({"%H", "%P", "%an", "%ae", "%aI", "%D", "%s", "%b", "%G?", "%GS"});
}

QStringList fileHistory() {
    // The first eight fields keep the positions they have in history().
    return withFormat({"%H", "%P", "%an", "%ae", "%aI", "%D", "%s", "%b"});
}

}  // namespace GitLogArguments
