// The fixtures every later test relies on: isolated git, temporary repositories, the fake HTTP server and
// the private Secret Service that the test command starts.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

#include "support/FakeHttpServer.h"
#include "support/TempRepo.h"
#include "support/TestEnvironment.h"

TEST(TestEnvironment, IsolatesGitAndUserFolders) {
    EXPECT_EQ(qgetenv("HOME"), TestEnvironment::homeDirectory().toUtf8());
    EXPECT_EQ(qgetenv("GIT_CONFIG_NOSYSTEM"), "1");
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
    TempRepo repo;
    // The address comes from the global git configuration, which git looks up through the private
    // HOME checked above.
    EXPECT_EQ(repo.git({"config", "--global", "user.email"}), "tester@kelvo.test");
}

// Pixels are measured in many tests (how strongly a glyph is inked decides whether it reads), so every run
// paints with the same faces, whatever fonts the machine has beside the ones the test command installs.
TEST(TestEnvironment, PaintsWithTheSameFacesOnEveryMachine) {
    QStringList families = QFontDatabase::families();
    // These three are generic names that stand for some other face, so they say nothing about
    // which fonts are installed.
    families.removeIf([](const QString& family) { return QStringList{"Sans Serif", "Serif", "Monospace"}.contains(family); });
    families.sort();
    EXPECT_EQ(families.join(", ").toStdString(), "DejaVu Sans, DejaVu Sans Mono, DejaVu Serif");
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family().toStdString(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family().toStdString(), "DejaVu Sans Mono");
    // Only the faces the test command installs: no oblique face, so italics are slanted from the upright one.
    EXPECT_FALSE(QFontDatabase::styles("DejaVu Sans").contains("Oblique"));
}

TEST(TempRepo, BuildsHistoryAndReadsItBack) {
    TempRepo repo;
    // The steps build on each other: `first` lands on main, and `second` on feature only after the
    // checkout. The change to a.txt stays uncommitted so that there is something to stash.
    repo.commitFile("a.txt", "one\n", "first");
    repo.createBranch("feature");
    repo.checkout("feature");
    repo.commitFile("dir/b.txt", "two\n", "second");
    repo.tag("v1");
    repo.tag("v2", "annotated");
    repo.writeFile("a.txt", "changed\n");
    repo.stash("work in progress");

    EXPECT_EQ(repo.currentBranch(), "feature");
    // The newest commit comes first, and the history of feature includes the one made on main.
    EXPECT_EQ(repo.logSubjects(), (QStringList{"second", "first"}));
    EXPECT_EQ(repo.branches(), (QStringList{"feature", "main"}));
    EXPECT_EQ(repo.tags(), (QStringList{"v1", "v2"}));
    EXPECT_EQ(repo.stashList(), QStringList{"On feature: work in progress"});
    // Stashing put the committed text back, so "changed" is gone from the working tree and the
    // status below is empty.
    EXPECT_EQ(repo.readFile("a.txt"), "one\n");
    // The file was written as "two\n"; output read through git comes back without its last
    // newline, while readFile above keeps it.
    EXPECT_EQ(repo.showIndexFile("dir/b.txt"), "two");
    EXPECT_TRUE(repo.statusPorcelain().isEmpty());
    EXPECT_THROW(repo.checkout("no-such-branch"), std::runtime_error);
}

TEST(TempRepo, BareRemoteReceivesPush) {
    TempRepo remote(TempRepo::Kind::bare);
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "first");
    repo.addRemote("origin", remote.path());
    repo.git({"push", "--quiet", "origin", "main"});
    // Equal hashes show that the commit itself arrived in the remote, not just a branch of that
    // name.
    EXPECT_EQ(remote.git({"rev-parse", "main"}), repo.head());
}

TEST(FakeHttpServer, RecordsRequestsAndAnswersRoutesThenQueue) {
    FakeHttpServer server;
    // The route is found by path without the query, so it answers `/user?page=2`. The queued
    // response is left for the request that has no route, the POST to `/repos`.
    server.route("GET", "/user", FakeHttpServer::Response::json(R"({"login":"octo"})"));
    server.enqueue(FakeHttpServer::Response::json(R"({"id":1})", 201));

    QNetworkAccessManager network;
    // Turns the asynchronous request into a blocking one by running a local event loop until the
    // reply has finished. An empty body means GET, any other POST.
    const auto fetch = [&](QNetworkRequest request, const QByteArray& body = {}) {
        QNetworkReply* reply = body.isEmpty() ? network.get(request) : network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Status and body are copied out before the reply is given up for deletion.
        const auto result = std::make_pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
        reply->deleteLater();
        return result;
    };

    QNetworkRequest user(server.url("/user?page=2"));
    user.setRawHeader("Authorization", "Bearer secret");
    EXPECT_EQ(fetch(user), std::make_pair(200, QByteArray(R"({"login":"octo"})")));

    QNetworkRequest create(server.url("/repos"));
    create.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    EXPECT_EQ(fetch(create, R"({"name":"x"})").first, 201);
    // No route matches and the one queued response is already used, which leaves 404.
    EXPECT_EQ(fetch(QNetworkRequest(server.url("/missing"))).first, 404);

    const auto requests = server.requests();
    // The unanswered request is recorded too, which makes three. The check is fatal because the
    // lines below index into the list.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].target, "/user?page=2");
    EXPECT_EQ(requests[0].path(), "/user");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer secret");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, R"({"name":"x"})");
}

TEST(SecretService, PrivateKeyringAnswersOnTheSessionBus) {
    // Without the variable the test is skipped rather than failed, so the suite can also run where
    // no private keyring was started.
    if (qEnvironmentVariableIsEmpty("KELVO_TEST_KEYRING"))
        GTEST_SKIP() << "not started by scripts/test, so no private keyring runs";
    const auto bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    // Asks the bus only whether the name has an owner; no secret is stored or read.
    EXPECT_TRUE(bus.interface()->isServiceRegistered("org.freedesktop.secrets").value());
}
