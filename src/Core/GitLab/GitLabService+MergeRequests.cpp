/*
 * Lists, creates and merges the merge requests of a project. Each method builds its address from
 * GitLabRequestPaths::projectURL and hands one request to GitLabTransport::send. Listing and
 * creating decode the reply through GitLabRecordDecoding, while merging drops it.
 */
#include "Core/GitLab/GitLabService.h"

#include "Core/GitLab/GitLabRecordDecoding.h"
#include "Core/GitLab/GitLabRequestPaths.h"
#include "Core/GitLab/GitLabTransport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

}  // namespace

// `state` is encoded because it goes into the query string: a "&" in it becomes "%26" and cannot
// start another parameter. The page holds up to 50 merge requests, ordered by their last update.
QList<GitLabMergeRequest> GitLabService::fetchMergeRequests(const GitLabProjectIdentifier& project,
                                                            const QString& state, const QString& baseURL,
                                                            const QString& token) {
    const QString url = GitLabRequestPaths::projectURL(baseURL, project) + QStringLiteral("/merge_requests?state=") +
                        GitLabRequestPaths::encodedQueryValue(state) +
                        QStringLiteral("&order_by=updated_at&per_page=50");
    return GitLabRecordDecoding::mergeRequests(GitLabTransport::send({.url = url, .token = token}));
}

// Returns the merge request as the server reports it back, so its values come from the reply and
// not from the arguments.
GitLabMergeRequest GitLabService::createMergeRequest(const GitLabProjectIdentifier& project, const QString& title,
                                                     const QString& description, const QString& sourceBranch,
                                                     const QString& targetBranch, bool removeSourceBranch,
                                                     bool squash, const QString& baseURL, const QString& token) {
    const QJsonObject body{{"title", title},
                           {"description", description},
                           {"source_branch", sourceBranch},
                           {"target_branch", targetBranch},
                           {"remove_source_branch", removeSourceBranch},
                           {"squash", squash}};
    return GitLabRecordDecoding::mergeRequest(GitLabTransport::send(
        {.method = "POST",
         .url = GitLabRequestPaths::projectURL(baseURL, project) + QStringLiteral("/merge_requests"),
         .token = token,
         .jsonBody = compact(body)}));
}

// `iid` is the merge request's number within its project; 7 gives ".../merge_requests/7/merge".
// Both flags are sent even when false. Note the key "should_remove_source_branch", where creation
// uses "remove_source_branch". The reply is not decoded, so a failed merge shows only as an
// exception from send.
void GitLabService::mergeMergeRequest(const GitLabProjectIdentifier& project, qint64 iid, bool squash,
                                      bool shouldRemoveSourceBranch, const QString& baseURL, const QString& token) {
    const QJsonObject body{{"squash", squash}, {"should_remove_source_branch", shouldRemoveSourceBranch}};
    GitLabTransport::send({.method = "PUT",
                           .url = GitLabRequestPaths::projectURL(baseURL, project) +
                                  QStringLiteral("/merge_requests/%1/merge").arg(iid),
                           .token = token,
                           .jsonBody = compact(body),
                           .timeout = std::chrono::seconds(60),
                           .expectsJSON = false});
}
