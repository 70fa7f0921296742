#pragma once

#include "Core/Models/GitLabModels.h"

#include <QByteArray>
#include <QList>

// The GitLab records from reply bodies, strictly (GitLabJSONReader.h): one bad member or element fails the
// whole reply with GitLabError::undecodable; members not read are ignored.
namespace GitLabRecordDecoding {

GitLabUser user(const QByteArray& body);
GitLabProject project(const QByteArray& body);
QList<GitLabProject> projects(const QByteArray& body);
QList<GitLabGroup> groups(const QByteArray& body);
GitLabMergeRequest mergeRequest(const QByteArray& body);
QList<GitLabMergeRequest> mergeRequests(const QByteArray& body);
QList<GitLabPipeline> pipelines(const QByteArray& body);

}  // namespace GitLabRecordDecoding
