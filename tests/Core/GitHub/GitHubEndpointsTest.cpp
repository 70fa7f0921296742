#include <gtest/gtest.h>

#include "GitHubTestSupport.h"

#include <QJsonArray>

#include <functional>

namespace {

// One call of the client against the fake server: what it must send.
struct EndpointCase {
    const char* name;
    QByteArray method;
    QByteArray target;
    QByteArray reply;
    std::function<void(const GitHubService&)> call;
    QJsonObject body{};  // empty: no body sent
};

TEST(GitHubEndpoints, EachCallSendsItsMethodPathQueryAndBody) {
    const QByteArray pull = pullRequestJSON(11, 5);
    const QList<EndpointCase> cases{
        {"user", "GET", "/user", R"({"login":"ana"})", [](const auto& s) { s.fetchAuthenticatedUser("t"); }},
        {"repositories", "GET", "/user/repos?sort=updated&per_page=100&affiliation=owner,collaborator,organization_member",
         "[]", [](const auto& s) { s.fetchUserRepositories("t"); }},
        {"organisations", "GET", "/user/orgs?per_page=50", "[]", [](const auto& s) { s.fetchUserOrganizations("t"); }},
        {"create for the user", "POST", "/user/repos", repositoryJSON(1, "n"),
         [](const auto& s) { s.createRepository("n", "", true, QString(), false, "t"); },
         QJsonObject{{"name", "n"}, {"description", ""}, {"private", true}, {"auto_init", false}}},
        {"create for an organisation", "POST", "/orgs/acme/repos", repositoryJSON(1, "n"),
         [](const auto& s) { s.createRepository("n", "d", false, QStringLiteral("acme"), true, "t"); },
         QJsonObject{{"name", "n"}, {"description", "d"}, {"private", false}, {"auto_init", true}}},
        {"pull requests", "GET", "/repos/o/r/pulls?state=closed&per_page=50", "[]",
         [](const auto& s) { s.fetchPullRequests("o", "r", "closed", "t"); }},
        {"check runs", "GET", "/repos/o/r/commits/abc/check-runs?per_page=50", R"({"check_runs":[]})",
         [](const auto& s) { s.fetchCheckRuns("o", "r", "abc", "t"); }},
        {"open a pull request", "POST", "/repos/o/r/pulls", pull,
         [](const auto& s) { s.createPullRequest("o", "r", "T", "", "feat/a&b", "main", false, "t"); },
         QJsonObject{{"title", "T"}, {"body", ""}, {"head", "feat/a&b"}, {"base", "main"}, {"draft", false}}},
        {"merge", "PUT", "/repos/o/r/pulls/42/merge", "", [](const auto& s) {
             s.mergePullRequest("o", "r", 42, GitHubMergeMethod::squash, "t");
         }, QJsonObject{{"merge_method", "squash"}}},
        {"changed files", "GET", "/repos/o/r/pulls/42/files?per_page=100", "[]",
         [](const auto& s) { s.fetchPullRequestFiles("o", "r", 42, "t"); }},
        {"review comments", "GET", "/repos/o/r/pulls/42/comments?per_page=100", "[]",
         [](const auto& s) { s.fetchPullRequestReviewComments("o", "r", 42, "t"); }},
        {"line comment", "POST", "/repos/o/r/pulls/42/comments", "{}", [](const auto& s) {
             s.postPullRequestLineComment("o", "r", 42, "sha1", "a.c", 7, "RIGHT", " hi ", std::nullopt, "t");
         }, QJsonObject{{"body", " hi "}, {"commit_id", "sha1"}, {"path", "a.c"}, {"line", 7}, {"side", "RIGHT"}}},
        {"reply", "POST", "/repos/o/r/pulls/42/comments/77/replies", "{}", [](const auto& s) {
             s.postPullRequestLineComment("o", "r", 42, "sha1", "a.c", 7, "RIGHT", "yes", 77, "t");
         }, QJsonObject{{"body", "yes"}}},
        {"approve without text", "POST", "/repos/o/r/pulls/42/reviews", "{}", [](const auto& s) {
             s.submitPullRequestReview("o", "r", 42, PRReviewVerdict::approve, " \n", "t");
         }, QJsonObject{{"event", "APPROVE"}}},
        {"comment without text", "POST", "/repos/o/r/pulls/42/reviews", "{}", [](const auto& s) {
             s.submitPullRequestReview("o", "r", 42, PRReviewVerdict::comment, "", "t");
         }, QJsonObject{{"event", "COMMENT"}, {"body", "Reviewed via KelvoGit."}}},
        {"request changes", "POST", "/repos/o/r/pulls/42/reviews", "{}", [](const auto& s) {
             s.submitPullRequestReview("o", "r", 42, PRReviewVerdict::requestChanges, "", "t");
         }, QJsonObject{{"event", "REQUEST_CHANGES"}, {"body", "Changes requested via KelvoGit."}}},
        {"trimmed review text", "POST", "/repos/o/r/pulls/42/reviews", "{}", [](const auto& s) {
             s.submitPullRequestReview("o", "r", 42, PRReviewVerdict::comment, "  fine \n", "t");
         }, QJsonObject{{"event", "COMMENT"}, {"body", "fine"}}},
        {"runs", "GET", "/repos/o/r/actions/runs?per_page=20", R"({"workflow_runs":[]})",
         [](const auto& s) { s.fetchWorkflowRuns("o", "r", std::nullopt, std::nullopt, "t"); }},
        {"runs of a commit", "GET", "/repos/o/r/actions/runs?per_page=20&head_sha=abc", R"({"workflow_runs":[]})",
         [](const auto& s) { s.fetchWorkflowRuns("o", "r", QStringLiteral("abc"), QStringLiteral("main"), "t"); }},
        {"runs of a branch", "GET", "/repos/o/r/actions/runs?per_page=20&branch=feat%2Fa%20b%26c",
         R"({"workflow_runs":[]})",
         [](const auto& s) { s.fetchWorkflowRuns("o", "r", QString(), QStringLiteral("feat/a b&c"), "t"); }},
        {"jobs", "GET", "/repos/o/r/actions/runs/5/jobs?per_page=50", R"({"jobs":[]})",
         [](const auto& s) { s.fetchWorkflowJobs("o", "r", 5, "t"); }},
        {"re-run failed", "POST", "/repos/o/r/actions/runs/5/rerun-failed-jobs", "",
         [](const auto& s) { s.rerunWorkflow("o", "r", 5, true, "t"); }},
        {"re-run all", "POST", "/repos/o/r/actions/runs/5/rerun", "",
         [](const auto& s) { s.rerunWorkflow("o", "r", 5, false, "t"); }},
    };
    for (const EndpointCase& c : cases) {
        FakeHttpServer server;
        server.enqueue(FakeHttpServer::Response::json(c.reply));
        ASSERT_NO_THROW(c.call(serviceOn(server))) << c.name;
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1) << c.name;
        EXPECT_EQ(requests[0].method, c.method) << c.name;
        EXPECT_EQ(requests[0].target, c.target) << c.name;
        if (c.body.isEmpty()) {
            EXPECT_TRUE(requests[0].body.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(jsonBody(requests[0]), c.body) << c.name;
        }
    }
}

TEST(GitHubEndpoints, ReviewRepliesBecomeTheSharedRecords) {
    FakeHttpServer server;
    server.route("GET", "/repos/o/r/pulls/1/files",
                 FakeHttpServer::Response::json(R"([{"filename":"b.c","previous_filename":"a.c","status":"renamed",
                     "additions":1,"deletions":2},{"filename":"c.c","status":"added","additions":3,"deletions":0,"patch":"@@"}])"));
    server.route("GET", "/repos/o/r/pulls/1/comments",
                 FakeHttpServer::Response::json(R"([{"id":5,"path":"a","line":null,"original_line":17,"body":"x",
                     "created_at":"t","user":{"login":"ana"}},{"id":6,"path":"a","side":"LEFT","body":"y",
                     "created_at":"t","user":{"login":"bo"},"in_reply_to_id":5}])"));
    const GitHubService service = serviceOn(server);

    const auto files = service.fetchPullRequestFiles("o", "r", 1, "t");
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].previousFilename, QStringLiteral("a.c"));
    EXPECT_EQ(files[0].patch, QString());
    EXPECT_EQ(files[1].patch, QStringLiteral("@@"));

    const auto comments = service.fetchPullRequestReviewComments("o", "r", 1, "t");
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments[0].line, 17);
    EXPECT_EQ(comments[0].side, QStringLiteral("RIGHT"));
    EXPECT_EQ(comments[1].id, QStringLiteral("6"));
    EXPECT_EQ(comments[1].side, QStringLiteral("LEFT"));
    EXPECT_EQ(comments[1].inReplyToID, QStringLiteral("5"));
    EXPECT_EQ(comments[1].line, std::nullopt);
    EXPECT_EQ(comments[1].discussionID, std::nullopt);
}

TEST(GitHubEndpoints, ActionsRepliesBecomeRunsAndJobs) {
    FakeHttpServer server;
    server.route("GET", "/repos/o/r/actions/runs",
                 FakeHttpServer::Response::json(R"({"workflow_runs":[{"id":1,"name":null,"display_title":"Shown"},
                     {"id":2},{"id":3,"name":"","status":"completed","head_sha":"abc","created_at":"c"}]})"));
    server.route("GET", "/repos/o/r/actions/runs/1/jobs",
                 FakeHttpServer::Response::json(R"({"jobs":[
                     {"id":10,"run_id":1,"name":"a","status":"completed","started_at":"2024-05-01T10:00:00Z",
                      "completed_at":"2024-05-01T10:01:30Z","steps":[{"number":3,"name":"s","status":"completed"}]},
                     {"id":11,"run_id":1,"name":"b","status":"in_progress","started_at":"2024-05-01T10:00:00Z"},
                     {"id":12,"run_id":1,"name":"c","status":"completed","started_at":"2024-05-01T10:00:00Z",
                      "completed_at":"2024-05-01T09:00:00Z"},
                     {"id":13,"run_id":1,"name":"d","status":"completed","started_at":"2024-05-01T10:00:00.5Z",
                      "completed_at":"2024-05-01T10:00:09Z"}]})"));
    const GitHubService service = serviceOn(server);

    const auto runs = service.fetchWorkflowRuns("o", "r", std::nullopt, std::nullopt, "t");
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].name, QStringLiteral("Shown"));
    EXPECT_EQ(runs[1].name, QStringLiteral("Workflow #2"));
    EXPECT_EQ(runs[1].status, QStringLiteral("unknown"));
    EXPECT_EQ(runs[1].headSHA, QString());
    EXPECT_EQ(runs[2].name, QString());

    const auto jobs = service.fetchWorkflowJobs("o", "r", 1, "t");
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_EQ(jobs[0].durationSeconds, 90);
    EXPECT_EQ(jobs[0].stage, QStringLiteral("Actions"));
    ASSERT_EQ(jobs[0].steps.size(), 1);
    EXPECT_EQ(jobs[0].steps[0].id, 3);
    EXPECT_EQ(jobs[1].durationSeconds, std::nullopt);
    EXPECT_TRUE(jobs[1].steps.isEmpty());
    EXPECT_EQ(jobs[2].durationSeconds, 0);
    EXPECT_EQ(jobs[3].durationSeconds, std::nullopt) << "fractional seconds are not the internet form";
}

TEST(GitHubEndpoints, ALongJobLogKeepsItsTail) {
    FakeHttpServer server;
    const QByteArray exact(250000, 'a');
    server.enqueue({.status = 200, .headers = {}, .body = exact, .delay = {}});
    server.enqueue({.status = 200, .headers = {}, .body = "X" + exact, .delay = {}});
    server.enqueue({.status = 200, .headers = {}, .body = "ok \xff end", .delay = {}});
    const GitHubService service = serviceOn(server);

    EXPECT_EQ(service.fetchWorkflowJobLogs("o", "r", 1, "t"), QString::fromLatin1(exact));
    EXPECT_EQ(service.fetchWorkflowJobLogs("o", "r", 1, "t"),
              QStringLiteral("… (truncated earlier output)\n") + QString::fromLatin1(exact));
    EXPECT_EQ(service.fetchWorkflowJobLogs("o", "r", 1, "t"), QStringLiteral("ok \uFFFD end"));
}

}  // namespace
