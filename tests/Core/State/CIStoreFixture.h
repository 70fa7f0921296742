/*
 * Gives tests of CI loading a store whose GitHub and GitLab requests end at local fake servers, on
 * which a test queues replies before it makes the store act. A test first calls useGitHub or
 * useGitLab, which sets the active repository's remote, the saved token and the signed-in user
 * together, then drives the store and waits with ciSettled. The static helpers build the JSON
 * bodies for the GitHub replies.
 */
#pragma once

// A store whose active repository is a real temporary repository, with the GitHub client and the GitLab
// instance pointed at fake servers on 127.0.0.1, and no token stored before or after each test.

#include "StoreActionsFixture.h"

#include "Core/GitHub/GitHubKeychainStore.h"
#include "Core/GitLab/GitLabKeychainStore.h"
#include "support/FakeHttpServer.h"

#include <QSettings>

class CIStoreFixture : public StoreActionsFixture {
protected:
    void SetUp() override {
        StoreActionsFixture::SetUp();
        awaitFuture(GitHubKeychainStore::clearToken());
        awaitFuture(GitLabKeychainStore::clearToken());
        QString root = github.url().toString();
        // The last character is cut without a look at it, so this relies on the server's URL
        // ending in the slash that has to go.
        root.chop(1);
        store.setGitHubService(GitHubService({.apiRoot = QUrl(root), .webRoot = QUrl(root)}));
        GitLabKeychainStore::setBaseURLString(gitlabURL());
    }
    void TearDown() override {
        awaitFuture(GitHubKeychainStore::clearToken());
        awaitFuture(GitLabKeychainStore::clearToken());
        // The base URL is kept in QSettings, which outlasts the fixture, so a later test would
        // otherwise start with the address of a server that is gone.
        QSettings().remove(GitLabKeychainStore::baseURLKey);
        StoreActionsFixture::TearDown();
    }

    QString gitlabURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(gitlab.port()); }

    void pointOriginAt(const QString& url) {
        // Index 0 is the repository the base fixture put in the list. switchToAnotherRepository
        // appends, so the index still means that repository after a switch.
        store.mutateRepositories([&](QList<RepositoryItem>& items) { items[0].remoteURL = url; });
    }
    void useGitHub(const QString& token = QStringLiteral("gh-token")) {
        pointOriginAt(QStringLiteral("https://github.com/o/r.git"));
        // With an empty token nothing is saved, and as SetUp cleared the old one, the store then
        // has a user but no token.
        if (!token.isEmpty()) awaitFuture(GitHubKeychainStore::saveToken(token));
        store.setGithubUser(GitHubUser{.login = "ana"});
    }
    void useGitLab(const QString& token = QStringLiteral("gl-token")) {
        pointOriginAt(gitlabURL() + QStringLiteral("/grp/proj.git"));
        if (!token.isEmpty()) awaitFuture(GitLabKeychainStore::saveToken(token));
        store.setGitlabUser(GitLabUser{.id = 1, .username = "ann"});
    }

    // A second repository of the library, with no remote, made the active one.
    QUuid switchToAnotherRepository() {
        const RepositoryItem other = itemFor(otherRepo, QStringLiteral("other"));
        store.mutateRepositories([&](QList<RepositoryItem>& items) { items.append(other); });
        store.setActiveRepositoryID(other.id);
        return other.id;
    }

    // Opens the inspector on the GitHub repository, which has no runs yet.
    void openOnNoGitHubRuns() {
        useGitHub();
        // The reply is queued before the inspector opens, so that it is there when the request
        // arrives.
        github.enqueue("GET", "/repos/o/r/actions/runs", FakeHttpServer::Response::json(R"({"workflow_runs":[]})"));
        store.openCIInspector(std::nullopt, std::nullopt);
        // Waiting for the request comes before ciSettled, which would also answer true if asked
        // before the loading had begun. The count is exact, so this must be the first traffic the
        // GitHub server sees.
        ASSERT_TRUE(waitFor([&] { return github.requests().size() == 1; }));
        ASSERT_TRUE(ciSettled());
    }

    bool ciSettled() {
        return waitFor([&] { return !store.isLoadingCI() && !store.isLoadingCILog() && !store.isLoadingSidebarCI(); });
    }

    static QByteArray githubRun(qint64 id, const char* name, const char* sha = "abc123") {
        // The first arg fills both places of %1, so id 7 also ends the page's URL in 7. Name and
        // sha go in together, so a percent sign in the name is not taken for the next placeholder.
        return QStringLiteral(R"({"id":%1,"name":"%2","status":"completed","conclusion":"failure","head_sha":"%3",
            "html_url":"https://github.com/o/r/actions/runs/%1","created_at":"2024-05-01T10:00:00Z"})")
            .arg(id)
            .arg(QString::fromUtf8(name), QString::fromUtf8(sha))
            .toUtf8();
    }
    static QByteArray githubRuns(const QList<QByteArray>& runs) {
        QByteArrayList items(runs.cbegin(), runs.cend());
        return R"({"workflow_runs":[)" + items.join(',') + "]}";
    }
    static QByteArray githubJob(qint64 id, const char* status, const char* conclusion) {
        // The quotes are part of the value, because a null pointer must become a bare JSON null
        // and not the string "null".
        const QByteArray conclusionJSON = conclusion ? QByteArray("\"") + conclusion + "\"" : QByteArray("null");
        return QStringLiteral(R"({"id":%1,"run_id":1,"name":"job %1","status":"%2","conclusion":%3,"steps":[]})")
            .arg(id)
            .arg(QString::fromUtf8(status), QString::fromUtf8(conclusionJSON))
            .toUtf8();
    }

    TempRepo otherRepo;
    FakeHttpServer github;
    FakeHttpServer gitlab;
};
