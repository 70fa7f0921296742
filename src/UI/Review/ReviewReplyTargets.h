#pragma once

#include "Core/Models/ReviewStackModels.h"

#include <QtGlobal>

#include <optional>

// What each hosting service needs to address a reply to a thread, from the comment replied to.
namespace ReviewReplyTargets {

// GitHub answers a comment by its numeric id: the id read as a decimal integer, none when it is not one.
std::optional<qint64> pullRequestReplyID(const std::optional<PRReviewComment>& target);
// GitLab answers within a discussion: the comment's discussion, none without a target.
std::optional<QString> mergeRequestDiscussionID(const std::optional<PRReviewComment>& target);

}  // namespace ReviewReplyTargets
