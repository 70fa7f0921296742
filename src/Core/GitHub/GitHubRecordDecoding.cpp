/*
 * Maps single JSON objects to GitHub records, choosing for each member whether its absence is
 * tolerated or fatal. The choice of required or optional reader is the whole contract: changing
 * one decides whether a reply lacking that member is refused or decoded. Initializers run in the
 * order written, so with several bad members the first one listed is the one the error names. The
 * functions hold no state and can be handed to decodeEach() to read lists.
 */
#include "Core/GitHub/GitHubRecordDecoding.h"

#include "Core/GitHub/GitHubJsonFields.h"

using namespace GitHubJsonFields;

namespace GitHubRecordDecoding {

// Just the login is needed to identify the account; a null name or avatar leaves that field empty
// instead of failing the sign-in data.
GitHubUser user(const QJsonObject& object) {
    return {.login = requiredString(object, "login"),
            .name = optionalString(object, "name"),
            .avatarURL = optionalString(object, "avatar_url"),
            .htmlURL = optionalString(object, "html_url")};
}

GitHubOrganization organization(const QJsonObject& object) {
    return {.id = requiredInteger(object, "id"), .login = requiredString(object, "login")};
}

// The timestamp is kept as the text received, so a malformed date passes here and a missing one
// throws.
GitHubRepository repository(const QJsonObject& object) {
    return {.id = requiredInteger(object, "id"),
            .name = requiredString(object, "name"),
            .fullName = requiredString(object, "full_name"),
            .description = optionalString(object, "description"),
            .isPrivate = requiredBool(object, "private"),
            .cloneURL = requiredString(object, "clone_url"),
            .sshURL = requiredString(object, "ssh_url"),
            .defaultBranch = requiredString(object, "default_branch"),
            .updatedAt = requiredString(object, "updated_at")};
}

namespace {

// Errors name the inner member alone: a head without its commit is reported as “sha”, with no hint
// whether head or base was being read.
GitHubPullRequest::RefInfo refInfo(const QJsonObject& object) {
    return {.ref = requiredString(object, "ref"), .sha = requiredString(object, "sha")};
}

}  // namespace

GitHubPullRequest pullRequest(const QJsonObject& object) {
    // Read ahead of the record because two fields come from it, so a missing author is reported
    // before a missing id.
    const QJsonObject author = requiredObject(object, "user");
    return {.id = requiredInteger(object, "id"),
            .number = requiredInteger(object, "number"),
            .title = requiredString(object, "title"),
            .body = optionalString(object, "body"),
            .state = requiredString(object, "state"),
            .draft = optionalBool(object, "draft"),
            .htmlURL = requiredString(object, "html_url"),
            .createdAt = requiredString(object, "created_at"),
            .updatedAt = requiredString(object, "updated_at"),
            .user = {.login = requiredString(author, "login"), .avatarURL = optionalString(author, "avatar_url")},
            .head = refInfo(requiredObject(object, "head")),
            .base = refInfo(requiredObject(object, "base")),
            .mergedAt = optionalString(object, "merged_at")};
}

// A run that has not finished has a null conclusion, which is why that member is optional while
// the status is required.
GitHubCheckRun checkRun(const QJsonObject& object) {
    return {.id = requiredInteger(object, "id"),
            .name = requiredString(object, "name"),
            .status = requiredString(object, "status"),
            .conclusion = optionalString(object, "conclusion"),
            .htmlURL = optionalString(object, "html_url")};
}

GitHubDeviceCodeResponse deviceCodeResponse(const QJsonObject& object) {
    return {.deviceCode = requiredString(object, "device_code"),
            .userCode = requiredString(object, "user_code"),
            .verificationURI = requiredString(object, "verification_uri"),
            .expiresIn = requiredInteger(object, "expires_in"),
            .interval = requiredInteger(object, "interval")};
}

}  // namespace GitHubRecordDecoding
