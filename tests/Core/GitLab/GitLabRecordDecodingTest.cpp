/*
 * Checks how JSON from GitLab becomes typed records, without any server. The decoders take raw
 * bytes and either return complete records or throw a GitLabError; optional members may be missing
 * or null, required ones may not. Most variants start from one valid merge request with a single
 * member changed, so a refusal can be put down to that member.
 */
#include <gtest/gtest.h>

#include "Core/GitLab/GitLabError.h"
#include "Core/GitLab/GitLabRecordDecoding.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The null description and the unknown member "extra" are there to show that neither stops the
// decoding.
const QByteArray mergeRequestJSON = R"({"id": 901, "iid": 7, "title": "Fix", "description": null, "state": "opened",
    "draft": false, "author": {"username": "ann", "name": "Ann"}, "sha": "abc", "web_url": "https://forge/mr/7",
    "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-02T00:00:00Z", "source_branch": "fix",
    "target_branch": "main", "has_conflicts": true, "extra": [1, 2]})";

// The merge request above with one member replaced (or removed, for an undefined value).
QByteArray withMember(const char* key, const QJsonValue& value) {
    // Works on a fresh copy parsed from the constant, so one variant never affects the next.
    QJsonObject object = QJsonDocument::fromJson(mergeRequestJSON).object();
    if (value.isUndefined())
        object.remove(QLatin1String(key));
    else
        object.insert(QLatin1String(key), value);
    return QJsonDocument(object).toJson();
}

}  // namespace

TEST(GitLabRecordDecoding, ReadsAMergeRequestAndItsDerivedFlags) {
    const GitLabMergeRequest request = GitLabRecordDecoding::mergeRequest(mergeRequestJSON);
    EXPECT_EQ(request.id, 901);
    EXPECT_EQ(request.iid, 7);
    EXPECT_EQ(request.description, std::nullopt);
    EXPECT_EQ(request.author.name, QStringLiteral("Ann"));
    EXPECT_EQ(request.hasConflicts, true);
    EXPECT_FALSE(request.isMerged());
    EXPECT_FALSE(request.isDraft());
    // The state is compared with its case: only "merged" in lower case counts as merged.
    EXPECT_FALSE((GitLabMergeRequest{.state = "Merged"}.isMerged()));
    EXPECT_TRUE((GitLabMergeRequest{.state = "merged"}.isMerged()));
    EXPECT_TRUE((GitLabMergeRequest{.draft = true}.isDraft()));
    // Changes a single optional field in a copy, to show that equality takes it into account.
    GitLabMergeRequest other = request;
    other.hasConflicts = false;
    EXPECT_NE(other, request);
}

TEST(GitLabRecordDecoding, RefusesAListWithOneBadElement) {
    // Required members are missing or null, a flag is a string, one ID has a fraction and another
    // is far beyond 64 bits, and the last element is an array instead of an object.
    for (const QByteArray& element : {withMember("author", QJsonValue::Undefined),
                                      withMember("source_branch", QJsonValue::Undefined),
                                      withMember("title", QJsonValue::Null), withMember("draft", "yes"),
                                      withMember("id", 1.5), withMember("iid", 1e300), QByteArray("[]")}) {
        // The valid record comes first, so a decoder that skipped bad elements would return a list
        // of one here instead of throwing.
        const QByteArray list = "[" + mergeRequestJSON + ", " + element + "]";
        EXPECT_THROW(GitLabRecordDecoding::mergeRequests(list), GitLabError) << element.constData();
    }
    EXPECT_THROW(GitLabRecordDecoding::mergeRequests("not json"), GitLabError);
    // Missing or null optional members are absent.
    EXPECT_EQ(GitLabRecordDecoding::mergeRequest(withMember("draft", QJsonValue::Undefined)).draft, std::nullopt);
    EXPECT_EQ(GitLabRecordDecoding::mergeRequest(withMember("draft", QJsonValue::Null)).draft, std::nullopt);
}

TEST(GitLabRecordDecoding, ReadsUsersProjectsGroupsAndPipelines) {
    const GitLabUser user = GitLabRecordDecoding::user(R"({"id": 3, "username": "ann", "name": null})");
    // The null name has to equal the default of a record that never set it.
    EXPECT_EQ(user, (GitLabUser{.id = 3, .username = "ann"}));

    const QByteArray project = R"({"id": 5, "name": "App", "path_with_namespace": "team/app", "description": null,
        "http_url_to_repo": "https://forge/team/app.git", "ssh_url_to_repo": "git@forge:team/app.git",
        "web_url": "https://forge/team/app", "visibility": "internal"})";
    const auto projects = GitLabRecordDecoding::projects("[" + project + "]");
    ASSERT_EQ(projects.size(), 1);
    // Only the exact word "public" makes a project public. "internal", "Public" and a missing
    // visibility all count as private, so an unknown value errs on the side of private.
    EXPECT_TRUE(projects[0].isPrivate());
    EXPECT_FALSE((GitLabProject{.visibility = "public"}.isPrivate()));
    EXPECT_TRUE((GitLabProject{.visibility = "Public"}.isPrivate()));
    EXPECT_TRUE((GitLabProject{}.isPrivate()));
    QByteArray withoutSSH = project;
    // Renaming the key keeps the JSON valid but takes away a required member.
    withoutSSH.replace("\"ssh_url_to_repo\"", "\"other\"");
    EXPECT_THROW(GitLabRecordDecoding::project(withoutSSH), GitLabError);

    EXPECT_EQ(GitLabRecordDecoding::groups(R"([{"id": 2, "name": "Team", "full_path": "team"}])"),
              (QList<GitLabGroup>{{2, "Team", "team"}}));
    EXPECT_EQ(GitLabRecordDecoding::pipelines(R"([{"id": 4, "status": "success", "ref": null}])"),
              (QList<GitLabPipeline>{{.id = 4, .status = "success"}}));
}
