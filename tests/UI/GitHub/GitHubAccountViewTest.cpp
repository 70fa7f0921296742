/*
 * Drives the account pane through both ways of signing in and through sign-out, against a local
 * fake HTTP server that answers for the API and the web host alike. The fixture points the store's
 * service at that server before a test builds its view. Its clock replaces the pauses of the
 * browser login's poll, so polls finish at once and the requested pauses can be compared. Results
 * arrive asynchronously as toasts or visibility changes, so the tests wait for those before they
 * check texts.
 */
#include "GitHubViewTestSupport.h"

#include "Core/GitHub/GitHubKeychainStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/GitHub/GitHubAccountView.h"
#include "support/FakeHttpServer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace std::chrono_literals;

class GitHubAccountViewTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // QSettings outlasts a test: an id left by an earlier run would enable the browser login
        // button before a test has typed one.
        QSettings().remove(GitHubAccountView::clientIDKey);
        QString root = server.url().toString();
        // chop removes one character without looking at it, so this relies on the URL ending in a
        // slash. With the slash kept, root plus "/user" would have two in a row.
        root.chop(1);
        store->setGitHubService(GitHubService({.apiRoot = QUrl(root), .webRoot = QUrl(root)}));
    }
    void TearDown() override {
        QSettings().remove(GitHubAccountView::clientIDKey);
        // Waited for, so that the removal is over before the next test starts and no token carries
        // over to it.
        awaitFuture(GitHubKeychainStore::clearToken());
        SheetTest::TearDown();
    }

    // A clock that records each wait and runs the poll at once.
    GitHubDeviceFlow::Clock recordingClock() {
        // The closure holds the fixture's pointer, so a view using this clock must not outlive the
        // fixture. The zero timer goes through the event loop: each poll step returns before the
        // next one runs, instead of nesting inside it.
        return [this](std::chrono::milliseconds wait, std::function<void()> then) {
            waits.append(wait);
            QTimer::singleShot(0, std::move(then));
        };
    }

    FakeHttpServer server;
    QList<std::chrono::milliseconds> waits;
};

TEST_F(GitHubAccountViewTest, ConnectSignsInWithThePastedTokenAndEmptiesTheField) {
    // The answer has a login but no name, which makes the card fall back to the login; the empty
    // repository list gives the 0 in the detail line.
    server.route("GET", "/user", FakeHttpServer::Response::json(R"({"login":"ana"})"));
    server.route("GET", "/user/repos", FakeHttpServer::Response::json("[]"));
    server.route("GET", "/user/orgs", FakeHttpServer::Response::json("[]"));
    GitHubAccountView view(*store);
    view.show();
    auto* connectButton = child<DesignButton>(view, "githubConnectButton");
    auto* field = child<QLineEdit>(view, "githubTokenField");
    EXPECT_FALSE(connectButton->isEnabled());
    retype(*field, "   ");
    EXPECT_FALSE(connectButton->isEnabled()) << "blanks are no token";
    retype(*field, " ghp_token ");
    ASSERT_TRUE(connectButton->isEnabled());
    QTest::mouseClick(connectButton, Qt::LeftButton);
    // Nothing is waited for between the click and this check, so the click itself must empty the
    // field, not the server's answer.
    EXPECT_TRUE(field->text().isEmpty());

    ASSERT_TRUE(waitFor([&] { return child<QWidget>(view, "githubAccountCard")->isVisible(); }));
    EXPECT_EQ(child<QLabel>(view, "githubAccountName")->text(), "ana") << "no display name: the login";
    EXPECT_EQ(child<QLabel>(view, "githubAccountDetail")->text(), "@ana · 0 repositories accessible");
}

TEST_F(GitHubAccountViewTest, TheBrowserLoginWaitsAtLeastFiveSecondsAndLongerAfterSlowDown) {
    server.route("POST", "/login/device/code",
                 FakeHttpServer::Response::json(R"({"device_code":"dc","user_code":"WXYZ-1234",
                     "verification_uri":"https://github.com/login/device","expires_in":900,"interval":1})"));
    // Queued answers are used up in order, one for each poll: the first two keep the login going
    // and the third ends it.
    for (const QByteArray error : {"authorization_pending", "slow_down", "access_denied"})
        server.enqueue("POST", "/login/oauth/access_token",
                       FakeHttpServer::Response::json(R"({"error":")" + error + R"("})"));
    GitHubAccountView view(*store, nullptr, recordingClock());
    view.show();
    QTest::mouseClick(child<QToolButton>(view, "githubDeviceFlowDisclosure"), Qt::LeftButton);
    auto* start = child<DesignButton>(view, "githubStartBrowserLoginButton");
    EXPECT_FALSE(start->isEnabled()) << "no client id yet";
    retype(*child<QLineEdit>(view, "githubClientIDField"), "Iv1.abc");
    EXPECT_EQ(QSettings().value(GitHubAccountView::clientIDKey).toString(), "Iv1.abc");
    QTest::mouseClick(start, Qt::LeftButton);
    // Disabled while a login runs, so a second click cannot start another poll beside it.
    EXPECT_FALSE(start->isEnabled());

    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "GitHub API (400): access_denied");
    // The server's interval of 1 is raised to 5 s. "authorization_pending" keeps it at 5 s,
    // "slow_down" adds 5 s to make 10 s, and "access_denied" ends the poll, so there is no fourth
    // wait.
    EXPECT_EQ(waits, (QList<std::chrono::milliseconds>{5s, 5s, 10s}));
    EXPECT_EQ(child<QLabel>(view, "githubDeviceCode")->text(), "Code: WXYZ-1234") << "the code stays after a refusal";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "WXYZ-1234");
    ASSERT_TRUE(waitFor([&] { return start->isEnabled(); }));
}

TEST_F(GitHubAccountViewTest, TheBrowserLoginGivesUpWhenTheCodeExpires) {
    server.route("POST", "/login/device/code",
                 FakeHttpServer::Response::json(R"({"device_code":"dc","user_code":"C","verification_uri":"x",
                     "expires_in":12,"interval":6})"));
    // A standing route gives each poll the same answer, so only the expiry can end this login.
    server.route("POST", "/login/oauth/access_token", FakeHttpServer::Response::json(R"({"error":"authorization_pending"})"));
    // Stored before the view exists: the view has to pick the id up from the settings, as nothing
    // is typed here.
    QSettings().setValue(GitHubAccountView::clientIDKey, "Iv1.abc");
    GitHubAccountView view(*store, nullptr, recordingClock());
    view.show();
    QTest::mouseClick(child<QToolButton>(view, "githubDeviceFlowDisclosure"), Qt::LeftButton);
    QTest::mouseClick(child<DesignButton>(view, "githubStartBrowserLoginButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_TRUE(toasts.last().title.contains("expired"));
    // An interval of 6 is above the minimum and is used as it is. Two waits use up the 12 s
    // lifetime, 6 + 6. The requested waits must count as time passed, since hardly any real time
    // goes by with the recording clock.
    EXPECT_EQ(waits, (QList<std::chrono::milliseconds>{6s, 6s}));
}

TEST_F(GitHubAccountViewTest, SignOutBringsTheSignInControlsBack) {
    store->setGithubUser(GitHubUser{.login = "ana", .name = "Ana Lima"});
    store->setGithubUserRepos({sampleRepository(1, "a", false), sampleRepository(2, "b", true)});
    GitHubAccountView view(*store);
    view.show();
    EXPECT_EQ(child<QLabel>(view, "githubAccountName")->text(), "Ana Lima");
    EXPECT_EQ(child<QLabel>(view, "githubAccountDetail")->text(), "@ana · 2 repositories accessible");
    QTest::mouseClick(child<DesignButton>(view, "githubSignOutButton"), Qt::LeftButton);
    EXPECT_TRUE(child<QLineEdit>(view, "githubTokenField")->isVisible());
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Signed out of GitHub");
}

}  // namespace
