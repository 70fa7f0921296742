/*
 * Gives tests of the store's GitLab actions an instance on a local fake server. A test queues
 * replies built by the static JSON helpers under paths made by api, points the active repository's
 * remote at the instance, signs in directly if it needs a user, and then reads the outcome from
 * the store or from the toasts the base fixture collects.
 */
#pragma once

// A store whose active repository is a real temporary repository, with the GitLab instance set to a fake
// server on 127.0.0.1 and no token stored before or after each test.

#include "StoreActionsFixture.h"

#include "Core/GitLab/GitLabKeychainStore.h"
#include "support/FakeHttpServer.h"

#include <QSettings>

class GitLabStoreFixture : public StoreActionsFixture {
protected:
    void SetUp() override {
        StoreActionsFixture::SetUp();
        awaitFuture(GitLabKeychainStore::clearToken());
        GitLabKeychainStore::setBaseURLString(instanceURL());
    }
    void TearDown() override {
        awaitFuture(GitLabKeychainStore::clearToken());
        // The setting outlasts the fixture object, so it is removed here to keep this server's
        // port out of later tests.
        QSettings().remove(GitLabKeychainStore::baseURLKey);
        StoreActionsFixture::TearDown();
    }

    QString instanceURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(gitlab.port()); }
    static QByteArray api(const QByteArray& endpoint) { return "/api/v4" + endpoint; }

    // The active repository's "origin" names `path` on the instance.
    void pointOriginAt(const QString& path) {
        store.mutateRepositories([&](QList<RepositoryItem>& items) {
            items[0].remoteURL = instanceURL() + u'/' + path + QStringLiteral(".git");
        });
    }

    void signInDirectly(const QString& token = QStringLiteral("token")) {
        // The token is saved, and waited for, before the user is set, so the store does not have a
        // user while the token is still being written.
        awaitFuture(GitLabKeychainStore::saveToken(token));
        store.setGitlabUser(GitLabUser{.id = 1, .username = "ann"});
    }

    QStringList toastTitles() const {
        QStringList titles;
        for (const ToastMessage& toast : toasts) titles << toast.title;
        return titles;
    }

    static QByteArray userJSON(const char* username = "ann") {
        return QByteArray(R"({"id": 1, "username": ")") + username + R"("})";
    }

    static QByteArray projectJSON(const QString& path, const QString& httpURL, const QString& sshURL) {
        // The name is the last part of the path, so "grp/proj" is named "proj", while the whole
        // path fills both places of %2.
        return QStringLiteral(R"({"id": 77, "name": "%1", "path_with_namespace": "%2", "http_url_to_repo": "%3",
            "ssh_url_to_repo": "%4", "web_url": "https://forge/%2", "visibility": "private"})")
            .arg(path.section(u'/', -1), path, httpURL, sshURL)
            .toUtf8();
    }

    static QByteArray mergeRequestJSON(qint64 id, qint64 iid, const char* sourceBranch = "feature",
                                       const QString& sha = {}) {
        // The iid fills both places of %2, so iid 5 is titled "MR 5". Without a sha the field is
        // left out altogether, not sent as an empty string.
        return QStringLiteral(R"({"id": %1, "iid": %2, "title": "MR %2", "state": "opened", "web_url": "w",
            "created_at": "c", "updated_at": "u", "author": {"username": "ann"}, "source_branch": "%3",
            "target_branch": "main"%4})")
            .arg(id)
            .arg(iid)
            .arg(QString::fromUtf8(sourceBranch), sha.isEmpty() ? QString() : QStringLiteral(R"(, "sha": ")") + sha + u'"')
            .toUtf8();
    }

    FakeHttpServer gitlab;
};
