/*
 * Turns a pull request into the colour, symbol name and label that show its state. All three
 * functions ask isMerged() first, so a merged request looks merged whatever its state text or
 * draft flag says.
 */
#include "UI/GitHub/PullRequestStateStyle.h"

#include "UI/DesignSystem/ForegroundStyle.h"

#include <QStringList>

namespace PullRequestStateStyle {

namespace {

const QColor purple(0xaf, 0x52, 0xde);
const QColor green(0x28, 0xa7, 0x45);
const QColor red(0xe5, 0x3e, 0x3e);

}  // namespace

QColor color(const GitHubPullRequest& pullRequest, const QPalette& palette) {
    if (pullRequest.isMerged()) return purple;
    if (pullRequest.state == u"open") return pullRequest.isDraft() ? ForegroundStyle::secondary(palette) : green;
    return red;
}

QString symbol(const GitHubPullRequest& pullRequest) {
    return pullRequest.isMerged() ? QStringLiteral("arrow.triangle.merge") : QStringLiteral("arrow.triangle.pull");
}

QString label(const GitHubPullRequest& pullRequest) {
    if (pullRequest.isMerged()) return QStringLiteral("Merged");
    // The draft flag counts here in whatever state, whereas color() looks at it only when the
    // state is "open".
    if (pullRequest.isDraft()) return QStringLiteral("Draft");
    return capitalised(pullRequest.state);
}

QString capitalised(const QString& text) {
    // Lower-casing everything first leaves just the word starts to change: "CLOSED" becomes
    // "closed", then "Closed".
    QString result = text.toLower();
    bool startOfWord = true;
    for (QChar& character : result) {
        if (character.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            character = character.toUpper();
            startOfWord = false;
        }
    }
    return result;
}

}  // namespace PullRequestStateStyle
