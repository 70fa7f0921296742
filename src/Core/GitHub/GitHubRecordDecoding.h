#pragma once

#include "Core/Models/GitHubModels.h"

#include <QJsonObject>

// The GitHub records read strictly from one JSON object each (GitHubJsonFields); members no record lists
// are ignored. Throws GitHubError::undecodableReply.
namespace GitHubRecordDecoding {

GitHubUser user(const QJsonObject& object);
GitHubOrganization organization(const QJsonObject& object);
GitHubRepository repository(const QJsonObject& object);
GitHubPullRequest pullRequest(const QJsonObject& object);
GitHubCheckRun checkRun(const QJsonObject& object);
GitHubDeviceCodeResponse deviceCodeResponse(const QJsonObject& object);

}  // namespace GitHubRecordDecoding
