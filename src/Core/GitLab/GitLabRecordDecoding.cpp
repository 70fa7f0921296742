/*
 * Maps reply bodies to GitLab records. The body is parsed with GitLabJSONReader, as one object or
 * as a list through each(), and a function per record type picks the members out of each object.
 * The choice of reader sets what a record requires: string() and integer() throw when the member
 * is missing or null, while the optional readers leave the field empty. Nothing is caught here, so
 * an error from any member reaches the caller in place of a result.
 */
#include "Core/GitLab/GitLabRecordDecoding.h"

#include "Core/GitLab/GitLabJSONReader.h"

using namespace GitLabJSONReader;

namespace {

// Decodes a body that must be a JSON array, keeping its order; [] gives an empty list. When an
// element throws, the records decoded so far are discarded with the local list.
template <typename Record, typename Decode>
QList<Record> each(const QByteArray& body, Decode decode) {
    QList<Record> records;
    for (const QJsonValue& element : array(body)) records.append(decode(object(element)));
    return records;
}

// Designated initialisers must follow the order in which the struct declares its fields, and they
// run in that order, so with several bad members the error names the first one listed: a project
// without id and name reports "id".
GitLabProject projectFrom(const QJsonObject& json) {
    return GitLabProject{
        .id = integer(json, QLatin1StringView("id")),
        .name = string(json, QLatin1StringView("name")),
        .pathWithNamespace = string(json, QLatin1StringView("path_with_namespace")),
        .description = optionalString(json, QLatin1StringView("description")),
        .visibility = optionalString(json, QLatin1StringView("visibility")),
        .httpURLToRepo = string(json, QLatin1StringView("http_url_to_repo")),
        .sshURLToRepo = string(json, QLatin1StringView("ssh_url_to_repo")),
        .webURL = string(json, QLatin1StringView("web_url")),
        .defaultBranch = optionalString(json, QLatin1StringView("default_branch")),
        .lastActivityAt = optionalString(json, QLatin1StringView("last_activity_at")),
    };
}

GitLabGroup groupFrom(const QJsonObject& json) {
    return GitLabGroup{.id = integer(json, QLatin1StringView("id")),
                       .name = string(json, QLatin1StringView("name")),
                       .fullPath = string(json, QLatin1StringView("full_path"))};
}

// An absent draft or has_conflicts stays distinct from false, and the state is kept as text, so an
// unfamiliar state doesn't fail the reply.
GitLabMergeRequest mergeRequestFrom(const QJsonObject& json) {
    // Read before the record is built, so a missing author is reported ahead of any other bad
    // member. The author's username is required, the name isn't.
    const QJsonObject author = nestedObject(json, QLatin1StringView("author"));
    return GitLabMergeRequest{
        .id = integer(json, QLatin1StringView("id")),
        .iid = integer(json, QLatin1StringView("iid")),
        .title = string(json, QLatin1StringView("title")),
        .description = optionalString(json, QLatin1StringView("description")),
        .state = string(json, QLatin1StringView("state")),
        .draft = optionalBoolean(json, QLatin1StringView("draft")),
        .webURL = string(json, QLatin1StringView("web_url")),
        .createdAt = string(json, QLatin1StringView("created_at")),
        .updatedAt = string(json, QLatin1StringView("updated_at")),
        .author = {.username = string(author, QLatin1StringView("username")),
                   .name = optionalString(author, QLatin1StringView("name"))},
        .sourceBranch = string(json, QLatin1StringView("source_branch")),
        .targetBranch = string(json, QLatin1StringView("target_branch")),
        .sha = optionalString(json, QLatin1StringView("sha")),
        .hasConflicts = optionalBoolean(json, QLatin1StringView("has_conflicts")),
    };
}

// Only id and status are required; a pipeline whose ref or web_url is null still decodes.
GitLabPipeline pipelineFrom(const QJsonObject& json) {
    return GitLabPipeline{.id = integer(json, QLatin1StringView("id")),
                          .status = string(json, QLatin1StringView("status")),
                          .ref = optionalString(json, QLatin1StringView("ref")),
                          .webURL = optionalString(json, QLatin1StringView("web_url"))};
}

}  // namespace

namespace GitLabRecordDecoding {

GitLabUser user(const QByteArray& body) {
    const QJsonObject json = object(body);
    return GitLabUser{.id = integer(json, QLatin1StringView("id")),
                      .username = string(json, QLatin1StringView("username")),
                      .name = optionalString(json, QLatin1StringView("name")),
                      .avatarURL = optionalString(json, QLatin1StringView("avatar_url")),
                      .webURL = optionalString(json, QLatin1StringView("web_url"))};
}

GitLabProject project(const QByteArray& body) { return projectFrom(object(body)); }
QList<GitLabProject> projects(const QByteArray& body) { return each<GitLabProject>(body, projectFrom); }
QList<GitLabGroup> groups(const QByteArray& body) { return each<GitLabGroup>(body, groupFrom); }
GitLabMergeRequest mergeRequest(const QByteArray& body) { return mergeRequestFrom(object(body)); }
QList<GitLabMergeRequest> mergeRequests(const QByteArray& body) {
    return each<GitLabMergeRequest>(body, mergeRequestFrom);
}
QList<GitLabPipeline> pipelines(const QByteArray& body) { return each<GitLabPipeline>(body, pipelineFrom); }

}  // namespace GitLabRecordDecoding
