#pragma once

#include "Core/Models/GitHubModels.h"

#include <QColor>
#include <QPalette>
#include <QString>

// How a pull request's state is drawn, in the list and in the detail alike: merged first (purple), then
// "open" exactly (green, or grey for a draft), every other state red.
namespace PullRequestStateStyle {

QColor color(const GitHubPullRequest& pullRequest, const QPalette& palette);
QString symbol(const GitHubPullRequest& pullRequest);  // "arrow.triangle.merge" or "arrow.triangle.pull"
// "Merged", "Draft", or the state word with each word capitalised ("Open", "Closed").
QString label(const GitHubPullRequest& pullRequest);
// Each word's first letter upper-case and the rest lower-case; "_" becomes a blank first when asked.
QString capitalised(const QString& text);

}  // namespace PullRequestStateStyle
