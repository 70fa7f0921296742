/*
 * Runs GitLabService against a fake HTTP server and checks both sides of the exchange: the
 * requests that go out and the records that come back. A test registers canned replies by method
 * and path, calls the service, then compares the recorded targets, headers and JSON bodies, or the
 * decoded results. Requests are recorded in the order of the calls, so the indexes used below
 * depend on that order. Each test owns its server, so no recorded request carries over from one
 * test to the next.
 */
#include <gtest/gtest.h>

#include "Core/GitLab/GitLabError.h"
#include "Core/GitLab/GitLabService.h"
#include "GitLabTestServer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The identifier holds a host but no port, so the port and the path prefix of the fake server
// reach the service only through the base URL passed with each call.
const GitLabProjectIdentifier project{"127.0.0.1", "team/sub-group/my_app"};
// Qt sends "-", "_" and "." as themselves; the "/" of the namespace must stay encoded.
const QByteArray projectPath = "/gitlab/api/v4/projects/team%2Fsub-group%2Fmy_app";

// A body that is not a JSON object gives an empty object, so a comparison with the expected
// members fails instead of crashing.
QJsonObject bodyOf(const FakeHttpServer::Request& request) { return QJsonDocument::fromJson(request.body).object(); }

// One bare object, so that a test can wrap it in brackets as a list or send it as the reply to a
// creation.
const QByteArray projectJSON = R"({"id": 5, "name": "App", "path_with_namespace": "team/app",
    "http_url_to_repo": "https://forge/team/app.git", "ssh_url_to_repo": "git@forge:team/app.git",
    "web_url": "https://forge/team/app"})";

}  // namespace

TEST(GitLabEndpoints, ListsOnePageOfProjectsAndGroups) {
    GitLabTestServer gitlab;
    // The X-Next-Page header offers a second page. A client that followed it would send a third
    // request and break the count of two below.
    gitlab.server.route("GET", GitLabTestServer::api("/projects"),
                        {.status = 200, .headers = {{"X-Next-Page", "2"}}, .body = "[" + projectJSON + "]"});
    gitlab.server.route("GET", GitLabTestServer::api("/groups"), FakeHttpServer::Response::json("[]"));
    EXPECT_EQ(GitLabService::fetchUserProjects(gitlab.baseURL(), "t", 100).size(), 1);
    EXPECT_TRUE(GitLabService::fetchUserGroups(gitlab.baseURL(), "t").isEmpty());
    const auto requests = gitlab.server.requests();
    ASSERT_EQ(requests.size(), 2) << "the next page is never asked for";
    // The whole target is compared, so the order of the query parameters matters as well as their
    // values.
    EXPECT_EQ(requests[0].target,
              "/gitlab/api/v4/projects?membership=true&order_by=last_activity_at&sort=desc&per_page=100");
    // The call for groups was given no page size, so the 100 here comes from the service itself.
    EXPECT_EQ(requests[1].target, "/gitlab/api/v4/groups?min_access_level=30&per_page=100");
}

TEST(GitLabEndpoints, CreatesAProjectWithOrWithoutANamespace) {
    GitLabTestServer gitlab;
    gitlab.server.route("POST", GitLabTestServer::api("/projects"), FakeHttpServer::Response::json(projectJSON, 201));
    GitLabService::createProject("App", "", "private", std::nullopt, true, gitlab.baseURL(), "t");
    GitLabService::createProject("App", "d", "public", 42, false, gitlab.baseURL(), "t");
    const auto requests = gitlab.server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    // Comparing the whole object shows that namespace_id is left out when there is no namespace,
    // not sent as null, while an empty description is still sent. The outer parentheses keep the
    // commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(bodyOf(requests[0]), (QJsonObject{{"name", "App"},
                                                {"description", ""},
                                                {"visibility", "private"},
                                                {"initialize_with_readme", true}}));
    EXPECT_EQ(bodyOf(requests[1]).value("namespace_id"), QJsonValue(42));
    EXPECT_EQ(bodyOf(requests[1]).value("initialize_with_readme"), QJsonValue(false));
}

TEST(GitLabEndpoints, ListsCreatesAndMergesMergeRequests) {
    GitLabTestServer gitlab;
    // The source branch holds characters that have a meaning in URLs and forms, to show that they
    // come through decoding unchanged.
    const QByteArray mergeRequest = R"({"id": 9, "iid": 3, "title": "T", "state": "opened", "web_url": "w",
        "created_at": "c", "updated_at": "u", "author": {"username": "ann"}, "source_branch": "a&b=c+d;e",
        "target_branch": "main"})";
    gitlab.server.route("GET", projectPath + "/merge_requests", FakeHttpServer::Response::json("[" + mergeRequest + "]"));
    gitlab.server.route("POST", projectPath + "/merge_requests", FakeHttpServer::Response::json(mergeRequest, 201));
    // The reply to the merge is deliberately not JSON: the call has to succeed on the status
    // alone, without decoding the body.
    gitlab.server.route("PUT", projectPath + "/merge_requests/3/merge", {.status = 200, .body = "not json"});

    // value(0) gives a default record for an empty list, so a failed listing shows up as a wrong
    // branch name and not as an access out of range.
    EXPECT_EQ(GitLabService::fetchMergeRequests(project, "all", gitlab.baseURL(), "t").value(0).sourceBranch,
              QStringLiteral("a&b=c+d;e"));
    GitLabService::createMergeRequest(project, "T", "", "a&b", "main", false, false, gitlab.baseURL(), "t");
    // The two flags are squash, then removal of the source branch, as the body checked below
    // shows. The token is empty on purpose.
    GitLabService::mergeMergeRequest(project, 3, true, false, gitlab.baseURL(), "");

    const auto requests = gitlab.server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].target, projectPath + "/merge_requests?state=all&order_by=updated_at&per_page=50");
    EXPECT_EQ(bodyOf(requests[1]), (QJsonObject{{"title", "T"},
                                                {"description", ""},
                                                {"source_branch", "a&b"},
                                                {"target_branch", "main"},
                                                {"remove_source_branch", false},
                                                {"squash", false}}));
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_TRUE(requests[2].header("accept").isEmpty());
    // Looks for the key itself, because an empty value could not tell a header sent blank from one
    // that was left out.
    EXPECT_TRUE(requests[2].headers.contains("private-token")) << "a merge leaves an empty token to the server";
    EXPECT_EQ(bodyOf(requests[2]), (QJsonObject{{"squash", true}, {"should_remove_source_branch", false}}));

    // Unlike the merge, a listing refuses an empty token before it sends anything, so the server's
    // count stays at three.
    EXPECT_THROW(GitLabService::fetchMergeRequests(project, "opened", gitlab.baseURL(), ""), GitLabError);
    EXPECT_EQ(gitlab.server.requests().size(), 3);
}

TEST(GitLabEndpoints, ReadsChangedFilesWithTheirStatusAndLineCounts) {
    GitLabTestServer gitlab;
    // In the first diff "+new" and "+x" make two additions and "-gone" one deletion. The lines
    // that start with "+++" or "---" are not counted, even inside a hunk, or the result would be
    // three and two.
    gitlab.server.route("GET", projectPath + "/merge_requests/3/changes", FakeHttpServer::Response::json(R"({
        "changes": [
          {"old_path": "o", "new_path": "n", "new_file": true, "renamed_file": true, "deleted_file": false,
           "diff": "@@ -1 +1,2 @@\n-gone\n+new\n+++looks like a header\n context\r\n---also\n+x"},
          {"old_path": "d", "new_path": "d", "new_file": false, "renamed_file": false, "deleted_file": true,
           "diff": ""}
        ]})"));
    const GitLabMRChanges changes = GitLabService::fetchMergeRequestChanges(project, 3, gitlab.baseURL(), "t");
    ASSERT_EQ(changes.files.size(), 2);
    // The file is flagged both as new and as renamed: new wins for the status, yet the old path is
    // still kept as the previous name.
    EXPECT_EQ(changes.files[0].status, QStringLiteral("added"));
    EXPECT_EQ(changes.files[0].previousFilename, QStringLiteral("o"));
    EXPECT_EQ(changes.files[0].additions, 2);
    EXPECT_EQ(changes.files[0].deletions, 1);
    EXPECT_EQ(changes.files[1].status, QStringLiteral("deleted"));
    EXPECT_EQ(changes.files[1].additions + changes.files[1].deletions, 0);
    // The reply holds no reference SHAs. They come out empty and do not make the decoding fail.
    EXPECT_TRUE(changes.diffRefs.baseSHA.isEmpty() && changes.diffRefs.headSHA.isEmpty());
}

TEST(GitLabEndpoints, CountsGitsLinesWhateverBreakCharactersAChangedLineHolds) {
    // Each patch adds two lines whose text holds the character before a "+" or a "-": still two additions.
    const QList<QPair<const char*, const char*>> characters{{"form feed", "\\f"},
                                                            {"vertical tab", "\\u000b"},
                                                            {"lone carriage return", "\\r"},
                                                            {"next line", "\\u0085"},
                                                            {"line separator", "\\u2028"},
                                                            {"paragraph separator", "\\u2029"}};
    // Builds one reply with one changed file per character, so that file i of the result belongs
    // to entry i of the list.
    QByteArray changesJSON = R"({"changes": [)";
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // This is the JSON escape, not the character itself; the JSON parser turns it into the
        // real character inside the diff text.
        const QByteArray character = characters[i].second;
        // With a form feed, the lines after the hunk header are "+a", form feed, "-b" and then
        // "+c", form feed, "+d". Splitting at the form feed too would give three additions and one
        // deletion instead of two and none, so only the line feed may end a line.
        changesJSON += QByteArray(i ? "," : "") +
                       R"({"old_path": "f", "new_path": "f", "new_file": false, "renamed_file": false,)"
                       R"( "deleted_file": false, "diff": "@@ -1 +1,2 @@\n+a)" +
                       character + "-b\\n+c" + character + R"(+d"})";
    }
    changesJSON += "]}";
    GitLabTestServer gitlab;
    gitlab.server.route("GET", projectPath + "/merge_requests/3/changes", FakeHttpServer::Response::json(changesJSON));
    const GitLabMRChanges changes = GitLabService::fetchMergeRequestChanges(project, 3, gitlab.baseURL(), "t");
    // Stops the test on a wrong count, since the loop below indexes the files by the length of the
    // character list.
    ASSERT_EQ(changes.files.size(), characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // Adds the name of the character to a failure, as the loop checks look the same for each
        // entry.
        SCOPED_TRACE(characters[i].first);
        EXPECT_EQ(changes.files[i].additions, 2);
        EXPECT_EQ(changes.files[i].deletions, 0);
    }
}

TEST(GitLabEndpoints, TurnsPositionedNotesIntoThreadedComments) {
    GitLabTestServer gitlab;
    // The first discussion has no position and gives no comment. In "d1" the system note 11 is
    // dropped, while the null flag of note 12 counts as not system. In "d2" the system note 20 is
    // dropped too, but its position and ID still serve the reply 21. That leaves notes 10, 12 and
    // 21.
    gitlab.server.route("GET", projectPath + "/merge_requests/3/discussions", FakeHttpServer::Response::json(R"([
        {"id": "overview", "notes": [{"id": 1, "body": "b", "author": {"username": "a"}, "created_at": "c"}]},
        {"id": "d1", "notes": [
          {"id": 10, "body": "A", "author": {"username": "ann"}, "created_at": "c1",
           "position": {"new_path": "f.c", "old_path": "g.c", "new_line": 12, "old_line": 10}},
          {"id": 11, "body": "B", "system": true, "author": {"username": "bot"}, "created_at": "c2"},
          {"id": 12, "body": "C", "system": null, "author": {"username": "bob"}, "created_at": "c3"}]},
        {"id": "d2", "notes": [
          {"id": 20, "body": "S", "system": true, "author": {"username": "bot"}, "created_at": "c",
           "position": {"old_path": "old.c", "old_line": 10}},
          {"id": 21, "body": "R", "author": {"username": "ann"}, "created_at": "c"}]}
      ])"));
    const auto comments = GitLabService::fetchMergeRequestDiscussions(project, 3, gitlab.baseURL(), "t");
    ASSERT_EQ(comments.size(), 3);
    EXPECT_EQ(comments[0], (PRReviewComment{"10", "f.c", 12, "RIGHT", "ann", "A", "c1", std::nullopt, "d1"}));
    EXPECT_EQ(comments[1].id, QStringLiteral("12"));
    EXPECT_EQ(comments[1].inReplyToID, QStringLiteral("10"));
    // With only an old line, the comment falls on the left side under the old path. It answers
    // note 20, although that note is not in the list itself.
    EXPECT_EQ(comments[2], (PRReviewComment{"21", "old.c", 10, "LEFT", "ann", "R", "c", "20", "d2"}));
    EXPECT_EQ(gitlab.server.requests().value(0).target, projectPath + "/merge_requests/3/discussions?per_page=100");
}

TEST(GitLabEndpoints, PostsCommentsRepliesAndReviews) {
    GitLabTestServer gitlab;
    // The replies have no body, so these calls must not try to decode one. The discussion ID "d/1"
    // used below has to arrive as "d%2F1", or its slash would split the path and miss the route.
    for (const QByteArray path : {"/discussions", "/discussions/d%2F1/notes", "/approve", "/notes"})
        gitlab.server.route("POST", projectPath + "/merge_requests/3" + path, {.status = 201});
    const GitLabMRDiffRefs refs{"base", "start", "head"};
    // An empty discussion ID counts as none, like the nullopt in the next call: both start a new
    // discussion with a position.
    GitLabService::postMergeRequestLineComment(project, 3, "f.c", 7, "left", refs, "new", "", gitlab.baseURL(), "t");
    GitLabService::postMergeRequestLineComment(project, 3, "f.c", 7, "LEFT", refs, "old", std::nullopt, gitlab.baseURL(),
                                               "t");
    GitLabService::postMergeRequestLineComment(project, 3, "f.c", 7, "LEFT", refs, "reply", "d/1", gitlab.baseURL(), "t");
    // An approval with text takes two requests, the approval and then the note. With three line
    // comments before it, nothing for the blank comment and one for the requested changes, that
    // makes 3 + 2 + 0 + 1 = 6.
    GitLabService::submitMergeRequestReview(project, 3, PRReviewVerdict::approve, "  fine \n", gitlab.baseURL(), "t");
    GitLabService::submitMergeRequestReview(project, 3, PRReviewVerdict::comment, " \n ", gitlab.baseURL(), "t");
    GitLabService::submitMergeRequestReview(project, 3, PRReviewVerdict::requestChanges, "", gitlab.baseURL(), "t");

    const auto requests = gitlab.server.requests();
    ASSERT_EQ(requests.size(), 6) << "an empty comment review sends nothing";
    const QJsonObject position = bodyOf(requests[0]).value("position").toObject();
    EXPECT_EQ(position.value("new_line"), QJsonValue(7)) << "only \"LEFT\" exactly is the old side";
    EXPECT_FALSE(position.contains("old_line"));
    EXPECT_EQ(position.value("base_sha"), QJsonValue("base"));
    EXPECT_EQ(bodyOf(requests[1]).value("position").toObject().value("old_line"), QJsonValue(7));
    // A reply sends its text alone; the path, line and SHAs passed to the call are left out
    // because the thread already has its position.
    EXPECT_EQ(bodyOf(requests[2]), (QJsonObject{{"body", "reply"}}));
    EXPECT_TRUE(requests[3].path().endsWith("/approve"));
    EXPECT_TRUE(requests[3].body.isEmpty() && requests[3].header("content-type").isEmpty());
    // The text is trimmed before it is sent, which is also why the review made of blanks counts as
    // empty.
    EXPECT_EQ(bodyOf(requests[4]), (QJsonObject{{"body", "fine"}}));
    // Requested changes with no text get a fixed sentence, so this verdict still leaves a trace
    // where an empty comment does not.
    EXPECT_EQ(bodyOf(requests[5]), (QJsonObject{{"body", QStringLiteral("\u26A0\uFE0F Changes requested via KelvoGit.")}}));
}

TEST(GitLabEndpoints, ReadsPipelinesJobsAndLogs) {
    GitLabTestServer gitlab;
    // An empty ref and a null ref differ: the first still puts its empty parentheses in the run's
    // name, the second leaves them out.
    gitlab.server.route("GET", projectPath + "/pipelines", FakeHttpServer::Response::json(R"([
        {"id": 1, "status": "FAILED", "ref": "", "sha": "abc", "created_at": "2024"},
        {"id": 2, "status": "success", "ref": null}])"));
    // The first job has no stage and a fractional duration, the second a null duration, to reach
    // the fallbacks checked below.
    gitlab.server.route("GET", projectPath + "/pipelines/1/jobs", FakeHttpServer::Response::json(R"([
        {"id": 5, "name": "build", "status": "success", "duration": 12.9},
        {"id": 6, "name": "test", "stage": "check", "status": "failed", "duration": null}])"));
    // The byte 0xFF is never valid in UTF-8, so the log text ends in the replacement character
    // instead of being refused.
    gitlab.server.route("GET", projectPath + "/jobs/5/trace", {.status = 200, .body = "ok\xff"});
    gitlab.server.route("POST", projectPath + "/pipelines/1/retry", {.status = 201, .body = "{}"});

    const auto runs = GitLabService::fetchProjectPipelines(project, "", QStringLiteral("feature/a b&c"),
                                                           gitlab.baseURL(), "t");
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].name, QStringLiteral("Pipeline #1 ()"));
    EXPECT_EQ(runs[0].conclusion, QStringLiteral("FAILED"));
    EXPECT_EQ(runs[1].name, QStringLiteral("Pipeline #2"));
    EXPECT_TRUE(runs[1].headSHA.isEmpty() && runs[1].createdAt.isEmpty());
    // Given both a commit and a branch, the commit wins: the target sent has sha=abc and no ref.
    GitLabService::fetchProjectPipelines(project, "abc", "main", gitlab.baseURL(), "t");

    const auto jobs = GitLabService::fetchPipelineJobs(project, 1, gitlab.baseURL(), "t");
    ASSERT_EQ(jobs.size(), 2);
    // A job without a stage gets the literal name "stage".
    EXPECT_EQ(jobs[0].stage, QStringLiteral("stage"));
    // The fraction is cut off, not rounded: 12.9 seconds become 12.
    EXPECT_EQ(jobs[0].durationSeconds, 12);
    // The jobs in the reply do not name their pipeline, so the run ID comes from the argument of
    // the call.
    EXPECT_EQ(jobs[0].runID, 1);
    EXPECT_EQ(jobs[1].durationSeconds, std::nullopt);

    EXPECT_EQ(GitLabService::fetchJobTrace(project, 5, gitlab.baseURL(), "t"), QStringLiteral("ok\uFFFD"));
    EXPECT_THROW(GitLabService::fetchJobTrace(project, 5, gitlab.baseURL(), ""), GitLabError);
    // Like the merge, a retry is sent even with an empty token, so it is the fifth request.
    GitLabService::retryPipeline(project, 1, gitlab.baseURL(), "");

    const auto requests = gitlab.server.requests();
    // The "&" has to be encoded, or it would start a new parameter and cut the branch name short.
    // The slash may stay as it is within a query.
    EXPECT_EQ(requests[0].target, projectPath + "/pipelines?per_page=15&ref=feature/a%20b%26c");
    EXPECT_EQ(requests[1].target, projectPath + "/pipelines?per_page=15&sha=abc");
    EXPECT_EQ(requests[2].target, projectPath + "/pipelines/1/jobs?per_page=50");
    EXPECT_EQ(requests.size(), 5) << "a log read with no token sends nothing";
}

TEST(GitLabEndpoints, CutsALongJobLogToItsEnd) {
    GitLabTestServer gitlab;
    // As long as the limit allows, so that one more character is enough to cross it.
    const QByteArray exact(GitLabService::jobTraceCharacterLimit, 'a');
    gitlab.server.route("GET", projectPath + "/jobs/1/trace", {.status = 200, .body = exact});
    gitlab.server.route("GET", projectPath + "/jobs/2/trace", {.status = 200, .body = "b" + exact});
    // The limit is inclusive: a log of exactly that length comes back whole and without a marker.
    EXPECT_EQ(GitLabService::fetchJobTrace(project, 1, gitlab.baseURL(), "t").size(), exact.size());
    const QString cut = GitLabService::fetchJobTrace(project, 2, gitlab.baseURL(), "t");
    // One character too many drops the leading "b" and keeps the last characters up to the limit.
    // The marker line is added on top, so the result is longer than the limit itself.
    EXPECT_EQ(cut, QStringLiteral("\u2026 (truncated earlier output)\n") + QString::fromLatin1(exact));
}
