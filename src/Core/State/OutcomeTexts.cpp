/*
 * Builds the wording of git operation results, adapting each sentence when a name is empty, and
 * can turn a finished operation's toast into a warning.
 */
#include "Core/State/OutcomeTexts.h"

#include "Core/Models/CheckedOutBranch.h"

namespace OutcomeTexts {

QString noRemoteToFetch() { return QStringLiteral("No remote to fetch"); }

QString alreadyUpToDateWith(const QString& source) {
    return source.isEmpty() ? QStringLiteral("Already up to date") : QStringLiteral("Already up to date with ") + source;
}

QString nothingToPush(const QString& branch, const QString& remote) {
    // With branch "main" and remote "origin" this ends as "Nothing to push: origin is up to date
    // with main"; with both empty, as "Nothing to push: everything is up to date".
    const QString text = QStringLiteral("Nothing to push: ");
    if (remote.isEmpty())
        return text + (branch.isEmpty() ? QStringLiteral("everything") : branch) + QStringLiteral(" is up to date");
    return text + remote + QStringLiteral(" is up to date") + (branch.isEmpty() ? QString() : QStringLiteral(" with ") + branch);
}

ToastMessage withHookWarning(ToastMessage done, const std::optional<QString>& hookFailure) {
    // No value means there is no hook failure to tell of, while an empty string is a failure
    // without details and still changes the title and symbol.
    if (!hookFailure) return done;
    done.title += QStringLiteral(", but the post-checkout hook failed");
    if (!hookFailure->isEmpty()) done.title += QStringLiteral(": ") + *hookFailure;
    done.symbol = QStringLiteral("exclamationmark.triangle.fill");
    return done;
}

QString checkoutName(const QString& branchName) { return branchName.isEmpty() ? detachedHeadText : branchName; }

}  // namespace OutcomeTexts
