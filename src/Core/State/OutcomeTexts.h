#pragma once

#include "Core/State/ToastMessage.h"

#include <QString>

#include <optional>

// The words for outcomes judged by what git left rather than by its exit code: work that git finished
// having changed nothing, and work that git did before a hook after it failed.
namespace OutcomeTexts {

// A fetch in a repository that has no remote.
QString noRemoteToFetch();
// A merge, rebase or pull that left HEAD where it was; `source` is what it took commits from, empty when
// unknown ("Already up to date").
QString alreadyUpToDateWith(const QString& source);
// A push that found the remote already holding what it was to send; `remote` and `branch` may be empty.
QString nothingToPush(const QString& branch, const QString& remote);
// `done` as it stands, or, when git did the work but the post-checkout hook failed (`hookFailure`, its
// text), a warning that says both.
ToastMessage withHookWarning(ToastMessage done, const std::optional<QString>& hookFailure);
// The checkout a toast names, from the branch git reported for HEAD: that branch, or `detachedHeadText`
// when git reported none.
QString checkoutName(const QString& branchName);

}  // namespace OutcomeTexts
