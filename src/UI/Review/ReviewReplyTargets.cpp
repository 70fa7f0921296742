#include "UI/Review/ReviewReplyTargets.h"

namespace ReviewReplyTargets {

std::optional<qint64> pullRequestReplyID(const std::optional<PRReviewComment>& target) {
    if (!target) return std::nullopt;
    // Only digits (with an optional sign) are an id; the number reader would also take surrounding spaces.
    if (target->id.trimmed() != target->id) return std::nullopt;
    bool isNumber = false;
    const qint64 id = target->id.toLongLong(&isNumber, 10);
    if (!isNumber) return std::nullopt;
    return id;
}

std::optional<QString> mergeRequestDiscussionID(const std::optional<PRReviewComment>& target) {
    if (!target) return std::nullopt;
    return target->discussionID;
}

}  // namespace ReviewReplyTargets
