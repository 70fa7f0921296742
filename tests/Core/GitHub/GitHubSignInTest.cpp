#include <gtest/gtest.h>

#include "GitHubTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(GitHubDeviceFlow, StartsWithAFormAndOnlyTheTwoHeaders) {
    FakeHttpServer server;
    server.enqueue(FakeHttpServer::Response::json(
        R"({"device_code":"dc","user_code":"AB-12","verification_uri":"https://github.com/login/device","expires_in":900,"interval":5})"));
    const auto codes = serviceOn(server).startDeviceFlow("id&x=1");
    EXPECT_EQ(codes.userCode, QStringLiteral("AB-12"));
    EXPECT_EQ(codes.expiresIn, 900);

    const auto request = server.requests().first();
    EXPECT_EQ(request.target, "/login/device/code");
    EXPECT_EQ(request.body, "client_id=id%26x%3D1&scope=repo%20read:user");
    EXPECT_EQ(request.header("accept"), "application/json");
    EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(request.headers.contains("authorization"));
}

TEST(GitHubDeviceFlow, ReadsEachPollAnswer) {
    using State = GitHubDevicePoll::State;
    struct Case {
        QByteArray answer;
        State state;
        QString token;
    };
    for (const Case& c : {Case{R"({"error":"authorization_pending"})", State::pending, {}},
                          Case{R"({"error":"slow_down","interval":10})", State::slowDown, {}},
                          Case{"{}", State::pending, {}},
                          Case{R"({"access_token":""})", State::pending, {}},
                          Case{R"({"access_token":"gho_1","error":"slow_down"})", State::authorized, "gho_1"}}) {
        FakeHttpServer server;
        server.enqueue(FakeHttpServer::Response::json(c.answer));
        const auto poll = serviceOn(server).pollDeviceFlowOnce("id", "dc");
        EXPECT_EQ(poll.state, c.state) << c.answer.constData();
        EXPECT_EQ(poll.accessToken, c.token) << c.answer.constData();
        EXPECT_EQ(server.requests().first().body,
                  "client_id=id&device_code=dc&grant_type=urn:ietf:params:oauth:grant-type:device_code");
    }
    FakeHttpServer denied;
    denied.enqueue(FakeHttpServer::Response::json(R"({"error":"access_denied"})"));
    const auto error = gitHubErrorOf([&] { serviceOn(denied).pollDeviceFlowOnce("id", "dc"); });
    EXPECT_EQ(error.errorDescription(), QStringLiteral("GitHub API (400): access_denied"));
}

class GHTool : public ::testing::Test {
protected:
    // A stand-in `gh` at `name` inside the temporary folder, running `script`.
    QString writeTool(const QString& name, const QByteArray& script) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QTemporaryDir m_folder;
};

TEST_F(GHTool, ReadsTheTokenOfTheFirstToolFound) {
    const QString first = writeTool("gh1", "[ \"$1 $2\" = \"auth token\" ] && printf 'gho_first\\n'\n");
    const QString second = writeTool("gh2", "printf 'gho_second\\n'\n");
    EXPECT_EQ(GitHubService::importTokenFromGHCLI({m_folder.filePath("missing"), first, second}),
              QStringLiteral("gho_first"));
}

TEST_F(GHTool, GivesNoneWhenTheToolFailsPrintsNothingOrHangs) {
    for (const QByteArray& script : {QByteArray("echo gho_x; exit 1\n"), QByteArray("printf '  \\n'\n"),
                                     QByteArray("printf '\\377\\376'\n"), QByteArray("read line; echo $line\n")}) {
        const QString tool = writeTool("gh", script);
        EXPECT_EQ(GitHubService::importTokenFromGHCLI({tool}, std::chrono::seconds(5)), std::nullopt) << script.constData();
    }
    const QString sleeper = writeTool("gh-slow", "sleep 30\n");
    EXPECT_EQ(GitHubService::importTokenFromGHCLI({sleeper}, std::chrono::milliseconds(300)), std::nullopt);
    EXPECT_EQ(GitHubService::importTokenFromGHCLI({m_folder.filePath("none")}), std::nullopt);
}

}  // namespace
