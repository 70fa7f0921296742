/*
 * Covers the life of a GitLab session in the store: signing in with a token or through the glab
 * tool, restoring at launch, refreshing and signing out. A fake server answers the user, project
 * and group requests, and the tests read the token and instance address back from
 * GitLabKeychainStore to see what was kept. The user request decides whether a session exists; the
 * project and group lists may fail without ending it.
 */
#include "GitLabStoreFixture.h"

#include "Core/GitLab/GitLabService.h"

#include <QTemporaryDir>

namespace {

using WorkspaceStoreGitLabSession = GitLabStoreFixture;

const QByteArray oneProject = R"([{"id": 5, "name": "App", "path_with_namespace": "team/app",
    "http_url_to_repo": "h", "ssh_url_to_repo": "s", "web_url": "w"}])";

}  // namespace

TEST_F(WorkspaceStoreGitLabSession, SignsInWithTheTrimmedTokenAndStoresItOnlyThen) {
    gitlab.route("GET", api("/user"), FakeHttpServer::Response::json(userJSON()));
    gitlab.route("GET", api("/projects"), FakeHttpServer::Response::json(oneProject));
    gitlab.route("GET", api("/groups"), FakeHttpServer::Response::json(R"([{"id": 2, "name": "T", "full_path": "team"}])"));
    // Clears the stored address first, so the later check can pass only if signing in wrote it.
    QSettings().remove(GitLabKeychainStore::baseURLKey);

    // Both inputs are untidy: the token has blanks and a line break around it, the address a
    // trailing slash. The checks below expect both stored without them.
    ASSERT_TRUE(finishes(store.signInGitLab("  glpat-new \n", instanceURL() + "/")));
    EXPECT_EQ(store.gitlabUser()->username, QStringLiteral("ann"));
    EXPECT_EQ(store.gitlabProjects().size(), 1);
    EXPECT_EQ(store.gitlabGroups().size(), 1);
    EXPECT_FALSE(store.isSigningInGitLab());
    EXPECT_EQ(awaitFuture(GitLabKeychainStore::loadToken()), QStringLiteral("glpat-new"));
    EXPECT_EQ(GitLabKeychainStore::baseURLString(), instanceURL());
    // The header of the first user request shows that the token is trimmed before it is tried, not
    // just before it is stored.
    EXPECT_EQ(gitlab.requestsTo("GET", api("/user")).value(0).header("private-token"), "glpat-new");
    EXPECT_TRUE(toastTitles().contains("Signed in to GitLab as @ann")) << toastTitles().join(", ").toStdString();
}

TEST_F(WorkspaceStoreGitLabSession, ARefusedTokenLeavesTheStoredTokenAndInstanceAsTheyWere) {
    awaitFuture(GitLabKeychainStore::saveToken("old-token"));
    // A second server plays the new instance, so its requests can be counted apart from those to
    // the stored one.
    FakeHttpServer other;
    other.route("GET", api("/user"), {.status = 401, .body = R"({"message": "401 Unauthorized"})"});
    const QString otherInstance = QStringLiteral("http://127.0.0.1:%1").arg(other.port());

    ASSERT_TRUE(finishes(store.signInGitLab("bad-token", otherInstance)));
    EXPECT_EQ(awaitFuture(GitLabKeychainStore::loadToken()), QStringLiteral("old-token"));
    EXPECT_EQ(GitLabKeychainStore::baseURLString(), instanceURL()) << "the old token must never go to the new host";
    EXPECT_EQ(store.gitlabUser(), std::nullopt);
    EXPECT_EQ(toastTitles().value(0), QStringLiteral("GitLab API (401): 401 Unauthorized"));

    // A blank token does nothing at all.
    ASSERT_TRUE(finishes(store.signInGitLab(" \n", otherInstance)));
    // The one request belongs to the refused sign-in above, so the blank token added none.
    EXPECT_EQ(other.requests().size(), 1);
}

TEST_F(WorkspaceStoreGitLabSession, RestoresAStoredSessionSilentlyAndKeepsTheTokenWhenItFails) {
    ASSERT_TRUE(finishes(store.restoreGitLabSessionOnLaunch()));
    EXPECT_TRUE(gitlab.requests().isEmpty()) << "no token, no request";

    awaitFuture(GitLabKeychainStore::saveToken("stored"));
    // A server error says nothing about the token, so the restore ends without a user but must not
    // delete what is stored.
    gitlab.enqueue({.status = 500});
    ASSERT_TRUE(finishes(store.restoreGitLabSessionOnLaunch()));
    EXPECT_EQ(store.gitlabUser(), std::nullopt);
    EXPECT_EQ(awaitFuture(GitLabKeychainStore::loadToken()), QStringLiteral("stored"));

    gitlab.route("GET", api("/user"), FakeHttpServer::Response::json(userJSON()));
    gitlab.route("GET", api("/projects"), {.status = 500});
    gitlab.route("GET", api("/groups"), FakeHttpServer::Response::json("[]"));
    ASSERT_TRUE(finishes(store.restoreGitLabSessionOnLaunch()));
    EXPECT_TRUE(store.gitlabUser().has_value());
    EXPECT_TRUE(store.gitlabProjects().isEmpty()) << "a failed project list is an empty one";
    // Covers all three restores, including the two in which a request failed with 500: none of
    // them may show a toast.
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(WorkspaceStoreGitLabSession, SignsInThroughTheGLabToolOrSaysItFoundNoLogin) {
    QTemporaryDir tools;
    const QString glab = tools.filePath("glab");
    QFile script(glab);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n[ \"$5\" = 127.0.0.1 ] && echo glab-token\n");
    // Has to be closed before it is run: the content may still sit in the buffer, and Linux
    // refuses to execute a file that is open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    gitlab.route("GET", api("/user"), FakeHttpServer::Response::json(userJSON()));
    gitlab.route("GET", api("/projects"), FakeHttpServer::Response::json("[]"));
    gitlab.route("GET", api("/groups"), FakeHttpServer::Response::json("[]"));

    // Points the search at a path that does not exist, so a glab installed on the machine cannot
    // change the outcome.
    GitLabService::setGLabCandidatePathsForTesting({tools.filePath("none")});
    ASSERT_TRUE(finishes(store.signInGitLabUsingGLabCLI(instanceURL())));
    EXPECT_EQ(toastTitles().value(0),
              QStringLiteral("No authenticated glab CLI session found \u2014 paste a Personal Access Token instead"));
    EXPECT_FALSE(store.isSigningInGitLab());

    GitLabService::setGLabCandidatePathsForTesting({glab});
    ASSERT_TRUE(finishes(store.signInGitLabUsingGLabCLI(instanceURL())));
    // The path list is static and the temporary folder goes away with this test, so the list is
    // emptied for the tests that follow.
    GitLabService::setGLabCandidatePathsForTesting({});
    EXPECT_TRUE(store.gitlabUser().has_value());
    EXPECT_EQ(awaitFuture(GitLabKeychainStore::loadToken()), QStringLiteral("glab-token"));
}

TEST_F(WorkspaceStoreGitLabSession, RefreshesProjectsAndSignsOut) {
    signInDirectly();
    // Put in by hand so that the failing group request has something to keep. The refresh is still
    // reported as done, counting projects only.
    store.setGitlabGroups({GitLabGroup{.id = 9, .name = "Kept", .fullPath = "kept"}});
    gitlab.route("GET", api("/projects"), FakeHttpServer::Response::json(oneProject));
    gitlab.route("GET", api("/groups"), {.status = 500});
    ASSERT_TRUE(finishes(store.refreshGitLabProjects()));
    EXPECT_EQ(store.gitlabProjects().size(), 1);
    EXPECT_EQ(store.gitlabGroups().size(), 1) << "a failed group list keeps the groups";
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Refreshed 1 GitLab projects"));

    // Gives sign-out a merge request to clear; otherwise the check for an empty list would prove
    // nothing.
    store.setMergeRequests({GitLabMergeRequest{.id = 3}});
    store.signOutGitLab();
    EXPECT_EQ(store.gitlabUser(), std::nullopt);
    EXPECT_TRUE(store.gitlabProjects().isEmpty() && store.gitlabGroups().isEmpty() && store.mergeRequests().isEmpty());
    EXPECT_EQ(awaitFuture(GitLabKeychainStore::loadToken()), QString());
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Signed out of GitLab")) << "once the keyring has removed it";
    // Signing out removes the token but leaves the instance address in place.
    EXPECT_EQ(GitLabKeychainStore::baseURLString(), instanceURL());
}
