#include <gtest/gtest.h>

#include "GitHubTestSupport.h"

namespace {

TEST(GitHubTransport, SendsTheRESTHeadersAndTheTokenOnlyAsBearer) {
    FakeHttpServer server;
    server.route("GET", "/user", FakeHttpServer::Response::json(R"({"login":"ana"})"));
    server.route("POST", "/user/repos", FakeHttpServer::Response::json(repositoryJSON(1, "x"), 201));
    const GitHubService service = serviceOn(server);

    service.fetchAuthenticatedUser("tok-1");
    service.createRepository("x", "", false, std::nullopt, true, "tok-1");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("accept"), "application/vnd.github+json");
        EXPECT_EQ(request.header("x-github-api-version"), "2022-11-28");
        EXPECT_EQ(request.header("authorization"), "Bearer tok-1");
        EXPECT_EQ(request.header("user-agent"), "KelvoGit/1.0");
    }
    EXPECT_FALSE(requests[0].headers.contains("content-type")) << "no body, no content type";
    EXPECT_EQ(requests[1].header("content-type"), "application/json");
}

TEST(GitHubTransport, AnEmptyTokenSendsNothing) {
    FakeHttpServer server;
    const GitHubService service = serviceOn(server);
    const auto error = gitHubErrorOf([&] { service.fetchPullRequests("o", "r", "open", ""); });
    EXPECT_EQ(error.kind(), GitHubError::Kind::notAuthenticated);
    EXPECT_EQ(error.errorDescription(), QStringLiteral("Sign in to GitHub in Settings (Ctrl+,) → GitHub first."));
    EXPECT_EQ(gitHubErrorOf([&] { service.fetchWorkflowJobLogs("o", "r", 1, ""); }).kind(),
              GitHubError::Kind::notAuthenticated);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(GitHubTransport, TurnsEveryFailedStatusIntoItsMessage) {
    const QByteArray longMessage(300, 'm');
    struct Case {
        int status;
        QByteArray body;
        QString description;
    };
    const QList<Case> cases{
        {401, R"({"message":"Bad credentials","documentation_url":"x"})", "GitHub API (401): Bad credentials"},
        {403, R"({"message":"API rate limit exceeded"})", "GitHub API (403): API rate limit exceeded"},
        {429, R"({"message":"Too many requests"})", "GitHub API (429): Too many requests"},
        {404, R"({"message":"Not Found"})", "GitHub API (404): Not Found"},
        {422, "{\"message\":\"" + longMessage + "\"}", "GitHub API (422): " + QString(180, u'm')},
        {500, "", "GitHub API (500): "},
        {502, "<html>" + QByteArray(200, 'x') + "</html>", "GitHub API (502): <html>" + QString(174, u'x')},
        {500, "\xff\xfe\xfd", "GitHub API (500): HTTP 500"},
        // A message that is no string falls back to the body's text, not to the status.
        {404, R"({"message":null})", R"(GitHub API (404): {"message":null})"},
    };
    for (const Case& c : cases) {
        FakeHttpServer server;
        server.enqueue({.status = c.status, .headers = {}, .body = c.body, .delay = {}});
        const auto error = gitHubErrorOf([&] { serviceOn(server).fetchAuthenticatedUser("t"); });
        EXPECT_EQ(error.kind(), GitHubError::Kind::httpError) << c.status;
        EXPECT_EQ(error.errorDescription(), c.description) << c.status;
    }
}

TEST(GitHubTransport, AnEmptySuccessIsSuccess) {
    FakeHttpServer server;
    server.enqueue({.status = 204, .headers = {}, .body = {}, .delay = {}});
    EXPECT_NO_THROW(serviceOn(server).mergePullRequest("o", "r", 7, GitHubMergeMethod::squash, "t"));
}

TEST(GitHubTransport, RefusesValuesThatWouldChangeThePath) {
    FakeHttpServer server;
    server.route("GET", "/repos/a%2Fb/r%26x%2B%3D/pulls", FakeHttpServer::Response::json("[]"));
    const GitHubService service = serviceOn(server);
    for (const char* segment : {"", ".", ".."}) {
        EXPECT_EQ(gitHubErrorOf([&] { service.fetchPullRequests(segment, "r", "open", "t"); }).kind(),
                  GitHubError::Kind::invalidRequest)
            << segment;
    }
    EXPECT_TRUE(server.requests().isEmpty());

    EXPECT_TRUE(service.fetchPullRequests("a/b", "r&x+=", "open&x=1", "t").isEmpty());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, "/repos/a%2Fb/r%26x%2B%3D/pulls?state=open%26x%3D1&per_page=50");
}

TEST(GitHubTransport, FollowsTheJobLogToItsStorageWithoutTheToken) {
    FakeHttpServer api;
    FakeHttpServer storage;
    storage.route("GET", "/log", {.status = 200, .headers = {}, .body = "line 1\nline 2\n", .delay = {}});
    api.route("GET", "/repos/o/r/actions/jobs/9/logs",
              {.status = 302, .headers = {{"Location", storage.url("/log").toEncoded()}}, .body = {}, .delay = {}});
    api.route("GET", "/user", {.status = 302, .headers = {{"Location", storage.url("/log").toEncoded()}}, .body = {}, .delay = {}});
    const GitHubService service = serviceOn(api);

    EXPECT_EQ(service.fetchWorkflowJobLogs("o", "r", 9, "secret"), QStringLiteral("line 1\nline 2\n"));
    ASSERT_EQ(storage.requests().size(), 1);
    EXPECT_FALSE(storage.requests()[0].headers.contains("authorization"));
    const auto logRequest = api.requests().first();
    EXPECT_EQ(logRequest.header("authorization"), "Bearer secret");
    EXPECT_FALSE(logRequest.headers.contains("x-github-api-version"));

    // Any other call stops at a redirect to another server.
    EXPECT_EQ(gitHubErrorOf([&] { service.fetchAuthenticatedUser("secret"); }).statusCode(), 302);
    EXPECT_EQ(storage.requests().size(), 1);
}

TEST(GitHubTransport, FollowsARedirectOnTheSameServerWithItsHeaders) {
    FakeHttpServer server;
    server.route("GET", "/user", {.status = 301, .headers = {{"Location", "/user2"}}, .body = {}, .delay = {}});
    server.route("GET", "/user2", FakeHttpServer::Response::json(R"({"login":"moved"})"));
    EXPECT_EQ(serviceOn(server).fetchAuthenticatedUser("t").login, QStringLiteral("moved"));
    EXPECT_EQ(server.requests().last().header("authorization"), "Bearer t");
}

TEST(GitHubTransport, ReadsOnePageAndIgnoresTheNextLink) {
    FakeHttpServer server;
    server.route("GET", "/user/repos",
                 {.status = 200,
                  .headers = {{"Link", server.url("/user/repos?page=2").toEncoded() + "; rel=\"next\""}},
                  .body = "[" + repositoryJSON(1, "a") + "]",
                  .delay = {}});
    EXPECT_EQ(serviceOn(server).fetchUserRepositories("t").size(), 1);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(GitHubTransport, ANetworkFailureIsATransportError) {
    quint16 closedPort = 0;
    {
        FakeHttpServer gone;
        closedPort = gone.port();
    }
    const GitHubService service({.apiRoot = QUrl("http://127.0.0.1:" + QString::number(closedPort))});
    EXPECT_EQ(gitHubErrorOf([&] { service.fetchAuthenticatedUser("t"); }).kind(), GitHubError::Kind::transport);
}

}  // namespace
