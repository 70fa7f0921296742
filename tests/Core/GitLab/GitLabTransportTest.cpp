/*
 * Checks the layer that sends requests to a GitLab instance: building the API root, setting
 * headers, following redirects and turning failures into a GitLabError. Most tests call a simple
 * service method against a fake server, then look at the recorded requests or at the kind, status
 * and text of the error. Bad input has to be refused before a request goes out, and the token has
 * to stay with the instance it was given for.
 */
#include <gtest/gtest.h>

#include "Core/GitLab/GitLabError.h"
#include "Core/GitLab/GitLabService.h"
#include "Core/GitLab/GitLabTransport.h"
#include "GitLabTestServer.h"

namespace {

const QByteArray userJSON = R"({"id": 1, "username": "ann"})";

}  // namespace

TEST(GitLabTransport, BuildsTheAPIRootFromTheInstanceAddress) {
    // Blanks are trimmed first, then one trailing slash; with two slashes, as in the next case,
    // one of them stays in the root.
    EXPECT_EQ(GitLabTransport::apiBase(" https://forge.example/ \n"), QStringLiteral("https://forge.example/api/v4"));
    EXPECT_EQ(GitLabTransport::apiBase("https://forge.example//"), QStringLiteral("https://forge.example//api/v4"));
}

TEST(GitLabTransport, SendsTheTokenAndAcceptHeaderToThePrefixedInstance) {
    GitLabTestServer gitlab;
    gitlab.server.route("GET", GitLabTestServer::api("/user"), FakeHttpServer::Response::json(userJSON));
    const GitLabUser user = GitLabService::fetchAuthenticatedUser(gitlab.baseURL(), "glpat-secret");
    EXPECT_EQ(user.username, QStringLiteral("ann"));
    const auto request = gitlab.server.requests().value(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("private-token"), "glpat-secret");
    EXPECT_EQ(request.header("accept"), "application/json");
    // The token travels in its own header only, and a request without a body names no content
    // type.
    EXPECT_TRUE(request.header("authorization").isEmpty());
    EXPECT_TRUE(request.header("content-type").isEmpty());
}

TEST(GitLabTransport, TurnsEachErrorReplyIntoItsDescription) {
    struct Case {
        int status;
        QByteArray body;
        QString description;
    };
    const QByteArray html = "<html><body>" + QByteArray(5000, 'x') + "</body></html>";
    // A text under "message" or "error" becomes the description. A message that is an object
    // leaves the whole body as it came, an empty message stays empty instead of falling back to
    // the body, and a body that is not JSON is shown in full, however long.
    for (const Case& c : {
             Case{401, R"({"message": "401 Unauthorized"})", "GitLab API (401): 401 Unauthorized"},
             Case{404, R"({"error": "404 Not Found"})", "GitLab API (404): 404 Not Found"},
             Case{400, R"({"message": {"name": ["taken"]}})", R"(GitLab API (400): {"message": {"name": ["taken"]}})"},
             Case{405, R"({"message": ""})", "GitLab API (405): "},
             Case{429, "Retry later", "GitLab API (429): Retry later"},
             Case{500, "", "GitLab API (500): "},
             Case{502, html, "GitLab API (502): " + QString::fromUtf8(html)},
         }) {
        GitLabTestServer gitlab;
        gitlab.server.enqueue({.status = c.status, .body = c.body});
        // The error is caught by hand because its kind and text are checked, which EXPECT_THROW
        // would not allow.
        try {
            GitLabService::fetchAuthenticatedUser(gitlab.baseURL(), "token");
            ADD_FAILURE() << "no error for " << c.status;
        } catch (const GitLabError& error) {
            EXPECT_EQ(error.kind(), GitLabError::Kind::httpError);
            EXPECT_EQ(error.errorDescription(), c.description) << c.status;
        }
    }
}

TEST(GitLabTransport, RefusesAnEmptyTokenAndAnUnusableAddressBeforeSending) {
    GitLabTestServer gitlab;
    struct Case {
        QString baseURL;
        QString token;
        GitLabError::Kind kind;
    };
    // Plain http is accepted for the loopback server of the other tests but refused for another
    // host, and ftp is refused even on loopback. The last address lacks its closing bracket, so it
    // cannot be parsed and gives a different kind.
    for (const Case& c : {Case{gitlab.baseURL(), "", GitLabError::Kind::notAuthenticated},
                          Case{"http://forge.example", "token", GitLabError::Kind::insecureInstance},
                          Case{"ftp://127.0.0.1", "token", GitLabError::Kind::insecureInstance},
                          Case{"http://[::1", "token", GitLabError::Kind::invalidResponse}}) {
        try {
            GitLabService::fetchUserGroups(c.baseURL, c.token);
            ADD_FAILURE() << c.baseURL.toStdString();
        } catch (const GitLabError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.baseURL.toStdString();
        }
    }
    EXPECT_EQ(GitLabError::notAuthenticated().errorDescription(),
              QStringLiteral("Sign in to GitLab in Settings (Ctrl+,) \u2192 GitLab first."));
    EXPECT_TRUE(gitlab.server.requests().isEmpty());
}

TEST(GitLabTransport, FollowsRedirectsOnlyWithinTheInstance) {
    GitLabTestServer gitlab;
    GitLabTestServer elsewhere;
    elsewhere.server.route("GET", "/user", FakeHttpServer::Response::json(userJSON));
    gitlab.server.route("GET", GitLabTestServer::api("/user"),
                        {.status = 302, .headers = {{"Location", QStringLiteral("http://127.0.0.1:%1/user")
                                                                     .arg(elsewhere.server.port()).toUtf8()}}});
    try {
        GitLabService::fetchAuthenticatedUser(gitlab.baseURL(), "secret");
        ADD_FAILURE() << "a redirect to another server was followed";
    } catch (const GitLabError& error) {
        // The refused redirect is reported as an ordinary reply with its own status.
        EXPECT_EQ(error.statusCode(), 302);
    }
    EXPECT_TRUE(elsewhere.server.requests().isEmpty()) << "the token must never reach another server";

    // A Location without a host stays on the same server, so this redirect is followed.
    gitlab.server.route("GET", GitLabTestServer::api("/groups"),
                        {.status = 301, .headers = {{"Location", "/gitlab/api/v4/moved-groups"}}});
    gitlab.server.route("GET", "/gitlab/api/v4/moved-groups", FakeHttpServer::Response::json("[]"));
    EXPECT_TRUE(GitLabService::fetchUserGroups(gitlab.baseURL(), "secret").isEmpty());
    // The last request is the redirected one; it has to carry the token again, or the moved
    // address would see an anonymous call.
    EXPECT_EQ(gitlab.server.requests().last().header("private-token"), "secret");
}

TEST(GitLabTransport, ReportsAnUndecodableSuccessAsSuch) {
    GitLabTestServer gitlab;
    // Two replies with a success status that give no user: the first has no body, the second lacks
    // the username. They are used up in this order, one per round of the loop.
    gitlab.server.enqueue({.status = 204});
    gitlab.server.enqueue(FakeHttpServer::Response::json(R"({"id": 1})"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            GitLabService::fetchAuthenticatedUser(gitlab.baseURL(), "token");
            ADD_FAILURE();
        } catch (const GitLabError& error) {
            EXPECT_EQ(error.kind(), GitLabError::Kind::undecodable);
        }
    }
}
