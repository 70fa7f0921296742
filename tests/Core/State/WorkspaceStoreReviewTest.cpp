/*
 * Runs the store's review actions against fake HTTP servers: loading changed files and comments,
 * posting inline comments and replies, and submitting verdicts, first for GitHub pull requests and
 * then for GitLab merge requests. Each test scripts the server's answers, calls the store, waits
 * for the returned future, and then compares the requests that arrived, the store's lists and
 * flags, and the toasts. Sign-in, the selected request and the scripted answers must be in place
 * before the call they serve. Requests and toasts pile up over a whole test, so index checks
 * depend on the order of the calls before them.
 */
#include "GitLabStoreFixture.h"

#include "Core/GitHub/GitHubKeychainStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A body that is not a JSON object gives an empty object instead of an error, so comparing it with
// a filled object fails the test cleanly.
QJsonObject bodyOf(const FakeHttpServer::Request& request) { return QJsonDocument::fromJson(request.body).object(); }

// Keeps the order of the toasts, so one comparison with a list checks their number, order and
// wording together.
QStringList titlesOf(const QList<ToastMessage>& toasts) {
    QStringList titles;
    for (const ToastMessage& toast : toasts) titles << toast.title;
    return titles;
}

// The active repository's origin is o/r on GitHub; the store's client talks to a fake server. Each test
// starts and ends without a stored token.
class WorkspaceStoreGitHubReview : public StoreActionsFixture {
protected:
    // The base SetUp goes first, since the lines after it change the store. Clearing the token is
    // asynchronous and has to be awaited, or a leftover token could still be there when a test
    // expects to be signed out.
    void SetUp() override {
        StoreActionsFixture::SetUp();
        awaitFuture(GitHubKeychainStore::clearToken());
        // The last character of the server's URL is cut so that the root joins with paths that
        // begin with a slash, such as /repos/o/r/pulls/5/files, without doubling it.
        QString root = github.url().toString();
        root.chop(1);
        store.setGitHubService(GitHubService({.apiRoot = QUrl(root), .webRoot = QUrl(root)}));
        store.mutateRepositories([](QList<RepositoryItem>& items) { items[0].remoteURL = "https://github.com/o/r.git"; });
        // Loaded lists are kept only for the selected request, so the loads below need this
        // selection.
        store.setSelectedPRID(pullRequest.id);
    }
    void TearDown() override {
        awaitFuture(GitHubKeychainStore::clearToken());
        StoreActionsFixture::TearDown();
    }

    // Not part of SetUp, because the guard test needs to begin without a token. The save is
    // awaited so that the next store call finds it.
    void signIn() { awaitFuture(GitHubKeychainStore::saveToken("tok")); }

    // The two numbers play different roles: id is compared with the selection, while number goes
    // into the request path. The head sha is what an inline comment sends as its commit_id.
    static GitHubPullRequest pullRequestNumbered(qint64 id, qint64 number) {
        GitHubPullRequest pr;
        pr.id = id;
        pr.number = number;
        pr.head.sha = "headsha";
        return pr;
    }

    // Waits for the future before reading it, because result() on an unfinished future blocks the
    // calling thread.
    template <typename T>
    static T finished(QFuture<T> future) {
        EXPECT_TRUE(waitFor([&] { return future.isFinished(); }));
        return future.result();
    }

    // The id 100 and the number 5 differ on purpose: a request built from the id would go to
    // /pulls/100 and match none of the scripted paths.
    const GitHubPullRequest pullRequest = pullRequestNumbered(100, 5);
    FakeHttpServer github;
};

// In a raw string the \n stays as two characters, which the JSON parser then turns into the line
// breaks of the patch.
const QByteArray filesJSON = R"([{"filename": "src/a.c", "status": "modified", "additions": 1, "deletions": 1,
    "patch": "@@ -1 +1 @@\n-a\n+b"}])";
// The id is a JSON number here, but the store hands it out as the string "7". The reply test uses
// the same id in its path.
const QByteArray commentsJSON = R"([{"id": 7, "path": "src/a.c", "line": 1, "side": "RIGHT", "body": "why?",
    "user": {"login": "ann"}, "created_at": "c"}])";

}  // namespace

// Each guard is tried alone: first without a token, then signed in with a blank body, then signed
// in with a remote on another host. The refused calls still finish their futures, posts with
// false, so a caller waiting on one is not left hanging.
TEST_F(WorkspaceStoreGitHubReview, GuardsSendNothingAndRaiseNoFlag) {
    // No token: nothing at all.
    ASSERT_TRUE(finishes(store.loadPRReviewDetails(pullRequest)));
    EXPECT_FALSE(finished(store.postPRInlineComment(pullRequest, "src/a.c", 1, "RIGHT", "hi", std::nullopt)));
    EXPECT_FALSE(finished(store.submitPRReview(pullRequest, PRReviewVerdict::approve, "")));
    signIn();
    // A blank body, and a remote that is not on GitHub.
    EXPECT_FALSE(finished(store.postPRInlineComment(pullRequest, "src/a.c", 1, "RIGHT", " \n\t ", std::nullopt)));
    // The path is still o/r, so only the host can be the reason for refusing.
    store.mutateRepositories([](QList<RepositoryItem>& items) { items[0].remoteURL = "https://example.org/o/r.git"; });
    ASSERT_TRUE(finishes(store.loadPRReviewDetails(pullRequest)));
    EXPECT_FALSE(finished(store.submitPRReview(pullRequest, PRReviewVerdict::comment, "x")));

    // Gives a request sent by mistake time to reach the server. Without the pause the list could
    // be empty merely because it was read too early.
    QTest::qWait(50);
    EXPECT_TRUE(github.requests().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_FALSE(store.isLoadingPRReview());
    EXPECT_FALSE(store.isSubmittingReview());
}

// The files answer is routed once and serves both loads, while the comments answers are queued one
// by one, because the second load must get a different one.
TEST_F(WorkspaceStoreGitHubReview, LoadsFilesAndCommentsOfTheShownRequestOrReportsAndKeepsTheLists) {
    signIn();
    github.route("GET", "/repos/o/r/pulls/5/files", FakeHttpServer::Response::json(filesJSON));
    github.enqueue("GET", "/repos/o/r/pulls/5/comments", FakeHttpServer::Response::json(commentsJSON));
    ASSERT_TRUE(finishes(store.loadPRReviewDetails(pullRequest)));
    EXPECT_FALSE(store.isLoadingPRReview());
    ASSERT_EQ(store.prChangedFiles().size(), 1);
    EXPECT_EQ(store.prChangedFiles()[0].filename, QStringLiteral("src/a.c"));
    ASSERT_EQ(store.prReviewComments().size(), 1);
    EXPECT_EQ(store.prReviewComments()[0].id, QStringLiteral("7"));
    EXPECT_EQ(store.prChangedFilesPullRequestID(), pullRequest.id);
    // The two requests may arrive in either order, so the targets are sorted before comparing. An
    // extra request would make the list longer and fail the check.
    QStringList targets;
    for (const auto& request : github.requests()) targets << QString::fromUtf8(request.target);
    targets.sort();
    EXPECT_EQ(targets, (QStringList{"/repos/o/r/pulls/5/comments?per_page=100", "/repos/o/r/pulls/5/files?per_page=100"}));
    EXPECT_EQ(github.requests()[0].header("authorization"), "Bearer tok");
    EXPECT_TRUE(toasts.isEmpty()) << "a successful load says nothing";

    // The comments fail: the lists keep what they held, and the load says why.
    github.enqueue("GET", "/repos/o/r/pulls/5/comments", FakeHttpServer::Response::json(R"({"message":"Boom"})", 500));
    // Only the comments request fails here, while the files request succeeds. One failure is
    // enough to fail the whole load, and it raises one toast, not one for each request.
    ASSERT_TRUE(finishes(store.loadPRReviewDetails(pullRequest)));
    EXPECT_EQ(titlesOf(toasts), QStringList{"Failed to load PR files: GitHub API (500): Boom"});
    EXPECT_TRUE(toasts[0].isError);
    EXPECT_EQ(store.prChangedFiles().size(), 1);
    EXPECT_EQ(store.prReviewComments().size(), 1);
    EXPECT_FALSE(store.isLoadingPRReview());
}

// The answers are chosen so that a mix-up shows: request 5 has one file and no comments, request 6
// has no files and one comment. Request 5's files are held back 500 ms, so that its load is still
// running while request 6 is selected and loaded.
TEST_F(WorkspaceStoreGitHubReview, ALateLoadNeverFillsTheListsOfAnotherRequestOrRepository) {
    signIn();
    const GitHubPullRequest other = pullRequestNumbered(200, 6);
    github.route("GET", "/repos/o/r/pulls/5/files",
                 {.status = 200, .headers = {{"Content-Type", "application/json"}}, .body = filesJSON, .delay = 500ms});
    github.route("GET", "/repos/o/r/pulls/5/comments", FakeHttpServer::Response::json("[]"));
    github.route("GET", "/repos/o/r/pulls/6/files", FakeHttpServer::Response::json("[]"));
    github.route("GET", "/repos/o/r/pulls/6/comments", FakeHttpServer::Response::json(commentsJSON));

    auto slow = store.loadPRReviewDetails(pullRequest);
    // Both requests of the first load must have reached the server before the selection changes,
    // or the load would not be truly under way.
    ASSERT_TRUE(waitFor([&] { return github.requests().size() >= 2; }));
    store.setSelectedPRID(other.id);
    ASSERT_TRUE(finishes(store.loadPRReviewDetails(other)));
    // The slower load for request 5 may still be pending at this point. The flag follows the
    // newest load, so an older one neither keeps it raised nor lowers it for a newer one.
    EXPECT_FALSE(store.isLoadingPRReview()) << "the newest load has ended";
    EXPECT_EQ(store.prReviewComments().size(), 1);
    ASSERT_TRUE(finishes(slow));
    EXPECT_TRUE(store.prChangedFiles().isEmpty()) << "request 5's files are not request 6's";
    EXPECT_EQ(store.prChangedFilesPullRequestID(), other.id);

    // A load that ends after its request stopped being shown, with no newer one, is dropped as well.
    store.setSelectedPRID(pullRequest.id);
    // Here no second load takes over the flag, so this load has to lower it itself even though its
    // result is thrown away.
    auto late = store.loadPRReviewDetails(pullRequest);
    ASSERT_TRUE(waitFor([&] { return store.isLoadingPRReview(); }));
    store.setSelectedPRID(other.id);
    ASSERT_TRUE(finishes(late));
    EXPECT_TRUE(store.prChangedFiles().isEmpty());
    EXPECT_FALSE(store.isLoadingPRReview());

    // Another repository becoming active empties the lists.
    TempRepo elsewhere;
    elsewhere.commitFile("b.txt", "b\n", "First");
    const RepositoryItem item = itemFor(elsewhere, "other");
    // The repository has to be in the list before its id is made active. The lists are checked
    // straight after the switch, without waiting, so they must be emptied during that call.
    store.mutateRepositories([&](QList<RepositoryItem>& items) { items.append(item); });
    store.setActiveRepositoryID(item.id);
    EXPECT_TRUE(store.prReviewComments().isEmpty());
    EXPECT_FALSE(store.prChangedFilesPullRequestID().has_value());
}

// The requests are read by position: 0 is the first post, 1 the reload that follows it, and 2 the
// reply. This works because the first post and its reload have ended before the reply is sent.
TEST_F(WorkspaceStoreGitHubReview, PostsTrimmedCommentsAndRepliesThenReloadsTheComments) {
    signIn();
    github.route("POST", "/repos/o/r/pulls/5/comments", FakeHttpServer::Response::json("{}", 201));
    github.route("POST", "/repos/o/r/pulls/5/comments/7/replies", FakeHttpServer::Response::json("{}", 201));
    github.route("GET", "/repos/o/r/pulls/5/comments", FakeHttpServer::Response::json(commentsJSON));

    EXPECT_TRUE(finished(store.postPRInlineComment(pullRequest, "src/a.c", 3, "LEFT", "  looks off \n", std::nullopt)));
    // Polled instead of read once, so the check does not depend on whether the flag falls before
    // or after the future ends.
    EXPECT_TRUE(waitFor([&] { return !store.isSubmittingReview(); }));
    EXPECT_EQ(bodyOf(github.requests()[0]), (QJsonObject{{"body", "looks off"}, {"commit_id", "headsha"},
                                                          {"path", "src/a.c"}, {"line", 3}, {"side", "LEFT"}}));
    EXPECT_EQ(github.requests()[1].target, "/repos/o/r/pulls/5/comments?per_page=100");
    EXPECT_EQ(store.prReviewComments().size(), 1);

    // With a comment id given, the post goes to /comments/7/replies and carries nothing but the
    // body. The path and line passed in then serve only the toast's text.
    EXPECT_TRUE(finished(store.postPRInlineComment(pullRequest, "src/a.c", 3, "LEFT", "yes", 7)));
    EXPECT_EQ(bodyOf(github.requests()[2]), (QJsonObject{{"body", "yes"}}));
    EXPECT_EQ(titlesOf(toasts), (QStringList{"Posted inline comment on src/a.c:3", "Posted inline comment on src/a.c:3"}));
    EXPECT_EQ(toasts[0].symbol, QStringLiteral("text.bubble.fill"));
    EXPECT_FALSE(toasts[0].isError);
}

// The result tells whether the comment reached the server, not whether all that followed went
// well. Returning false after a failed reload would invite the user to post the same comment
// twice.
TEST_F(WorkspaceStoreGitHubReview, APostReportsWhetherItWasSent) {
    signIn();
    // One comment is put in first, because an empty list could not show whether the failed reload
    // kept or cleared it.
    store.setPrReviewComments({PRReviewComment{.id = "1"}});
    // Refused: not sent, so the pane can give the text back.
    github.enqueue("POST", "/repos/o/r/pulls/5/comments", FakeHttpServer::Response::json(R"({"message":"Bad line"})", 422));
    EXPECT_FALSE(finished(store.postPRInlineComment(pullRequest, "src/a.c", 3, "RIGHT", "x", std::nullopt)));
    // Sent, but the reload failed: the comment exists, the list is as it was, only the error is told.
    github.enqueue("POST", "/repos/o/r/pulls/5/comments", FakeHttpServer::Response::json("{}", 201));
    github.enqueue("GET", "/repos/o/r/pulls/5/comments", FakeHttpServer::Response::json(R"({"message":"Down"})", 503));
    EXPECT_TRUE(finished(store.postPRInlineComment(pullRequest, "src/a.c", 3, "RIGHT", "x", std::nullopt)));
    // Exactly two toasts: the second post succeeded, but its failed reload replaces the success
    // message with the error.
    EXPECT_EQ(titlesOf(toasts), (QStringList{"GitHub API (422): Bad line", "GitHub API (503): Down"}));
    EXPECT_TRUE(toasts[0].isError && toasts[1].isError);
    EXPECT_EQ(store.prReviewComments().size(), 1);
    EXPECT_TRUE(waitFor([&] { return !store.isSubmittingReview(); }));
}

TEST_F(WorkspaceStoreGitHubReview, SubmitsTheVerdictWithTheBodyAsTyped) {
    signIn();
    github.enqueue("POST", "/repos/o/r/pulls/5/reviews", FakeHttpServer::Response::json("{}"));
    // Requesting changes with an empty body sends a stock sentence in its place, as the expected
    // body shows.
    EXPECT_TRUE(finished(store.submitPRReview(pullRequest, PRReviewVerdict::requestChanges, "")));
    EXPECT_EQ(bodyOf(github.requests()[0]),
              (QJsonObject{{"event", "REQUEST_CHANGES"}, {"body", "Changes requested via KelvoGit."}}));
    // A refused review returns false and adds a single error toast, with no success toast beside
    // it.
    github.enqueue("POST", "/repos/o/r/pulls/5/reviews", FakeHttpServer::Response::json(R"({"message":"No"})", 403));
    EXPECT_FALSE(finished(store.submitPRReview(pullRequest, PRReviewVerdict::approve, "ok")));
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts[0].title, QStringLiteral("Submitted review: Request Changes on PR #5"));
    EXPECT_EQ(toasts[0].symbol, QStringLiteral("exclamationmark.bubble.fill"));
    EXPECT_EQ(toasts[1].title, QStringLiteral("GitHub API (403): No"));
    EXPECT_TRUE(toasts[1].isError);
}

// --- GitLab ---

namespace {

using WorkspaceStoreGitLabReview = GitLabStoreFixture;

// The project is addressed by its full path as one segment, so the slash in team/app is encoded as
// %2F. The closing 3 is the iid, not the id.
const QByteArray mrPath = "/api/v4/projects/team%2Fapp/merge_requests/3";

// As with pull requests, id is matched with the selection and iid goes into the path, as in id 30
// and iid 3 below.
GitLabMergeRequest mergeRequestNumbered(qint64 id, qint64 iid) {
    GitLabMergeRequest mr;
    mr.id = id;
    mr.iid = iid;
    return mr;
}

// The diff_refs object matters as much as the file list: a new inline note takes the shas of its
// position from it.
const QByteArray changesJSON = R"({"changes": [{"old_path": "a.c", "new_path": "a.c", "new_file": false,
    "renamed_file": false, "deleted_file": false, "diff": "@@ -1 +1 @@\n-a\n+b"}],
    "diff_refs": {"base_sha": "b1", "start_sha": "s1", "head_sha": "h1"}})";
// Two ids appear here: d1 names the discussion and 10 the note in it. Replies are addressed to the
// discussion, so the store has to keep d1 with the loaded comment.
const QByteArray discussionsJSON = R"([{"id": "d1", "notes": [{"id": 10, "body": "A", "author": {"username": "ann"},
    "created_at": "c", "position": {"new_path": "a.c", "old_path": "a.c", "new_line": 1}}]}])";

}  // namespace

// An inline note needs the references of its own merge request, so posting is tried before a load,
// for a different merge request, and after the matching load. Only the last case sends anything.
TEST_F(WorkspaceStoreGitLabReview, LoadsChangesWithTheirReferencesAndPostsOnlyWithThem) {
    pointOriginAt("team/app");
    signInDirectly();
    const GitLabMergeRequest mr = mergeRequestNumbered(30, 3);
    store.setSelectedMRID(mr.id);
    // Before any load there are no references to place a note with: nothing is sent.
    EXPECT_FALSE(awaitFuture(store.postMRInlineComment(mr, "a.c", 1, "RIGHT", "hi", std::nullopt)));
    // Found by path: the session restored at start-up may ask the instance meanwhile.
    EXPECT_TRUE(gitlab.requestsTo("POST", mrPath + "/discussions").isEmpty());

    gitlab.route("GET", mrPath + "/changes", FakeHttpServer::Response::json(changesJSON));
    gitlab.route("GET", mrPath + "/discussions", FakeHttpServer::Response::json(discussionsJSON));
    gitlab.route("POST", mrPath + "/discussions", {.status = 201});
    gitlab.route("POST", mrPath + "/discussions/d1/notes", {.status = 201});
    ASSERT_TRUE(finishes(store.loadMRReviewDetails(mr)));
    EXPECT_EQ(store.mrChangedFiles().size(), 1);
    ASSERT_TRUE(store.mrDiffRefs().has_value());
    EXPECT_EQ(store.mrDiffRefs()->startSHA, QStringLiteral("s1"));
    ASSERT_EQ(store.mrReviewComments().size(), 1);
    EXPECT_EQ(store.mrReviewComments()[0].discussionID, QStringLiteral("d1"));
    EXPECT_FALSE(store.isLoadingMRReview());

    // Another merge request's post never borrows these references.
    EXPECT_FALSE(awaitFuture(store.postMRInlineComment(mergeRequestNumbered(31, 4), "a.c", 1, "RIGHT", "hi", std::nullopt)));
    EXPECT_TRUE(gitlab.requestsTo("POST", "/api/v4/projects/team%2Fapp/merge_requests/4/discussions").isEmpty());

    EXPECT_TRUE(awaitFuture(store.postMRInlineComment(mr, "a.c", 1, "LEFT", " old side ", std::nullopt)));
    EXPECT_TRUE(awaitFuture(store.postMRInlineComment(mr, "a.c", 1, "RIGHT", "reply", QStringLiteral("d1"))));
    // Filtered by method, since the list of requests also holds the loads. The count of two covers
    // both accepted posts and confirms that the refused ones sent none.
    QList<FakeHttpServer::Request> posts;
    for (const auto& request : gitlab.requests())
        if (request.method == "POST") posts << request;
    ASSERT_EQ(posts.size(), 2);
    const QJsonObject position = bodyOf(posts[0]).value("position").toObject();
    EXPECT_EQ(bodyOf(posts[0]).value("body"), QJsonValue("old side"));
    EXPECT_EQ(position.value("old_line"), QJsonValue(1));
    // The h1 comes from the diff_refs of the loaded changes, since the merge request passed in
    // carries no sha of its own.
    EXPECT_EQ(position.value("head_sha"), QJsonValue("h1"));
    EXPECT_EQ(bodyOf(posts[1]), (QJsonObject{{"body", "reply"}}));
    EXPECT_EQ(toastTitles(), (QStringList{"Posted inline comment on a.c:1", "Posted inline comment on a.c:1"}));
}

// The changes request fails with 404 while the discussions request succeeds, so half a load is
// treated as a failed one. The toasts then come in call order: the failed load, the comment
// verdict, the approval.
TEST_F(WorkspaceStoreGitLabReview, ReportsAFailedLoadAndSubmitsVerdicts) {
    pointOriginAt("team/app");
    signInDirectly();
    const GitLabMergeRequest mr = mergeRequestNumbered(30, 3);
    store.setSelectedMRID(mr.id);
    gitlab.route("GET", mrPath + "/changes", FakeHttpServer::Response::json(R"({"message":"404 Not found"})", 404));
    gitlab.route("GET", mrPath + "/discussions", FakeHttpServer::Response::json("[]"));
    // Seeded before the load, as an empty list would look the same whether it was kept or cleared.
    store.setMrChangedFiles({PRChangedFile{.filename = "kept"}});
    ASSERT_TRUE(finishes(store.loadMRReviewDetails(mr)));
    EXPECT_EQ(store.mrChangedFiles().size(), 1) << "a failed load keeps what the list held";
    EXPECT_FALSE(store.isLoadingMRReview());

    // An empty "comment" review sends nothing, and still reports.
    EXPECT_TRUE(awaitFuture(store.submitMRReview(mr, PRReviewVerdict::comment, " ")));
    // Approving has its own endpoint. With an empty body no note goes along with it, which the
    // count of zero for /notes confirms.
    gitlab.route("POST", mrPath + "/approve", {.status = 201});
    EXPECT_TRUE(awaitFuture(store.submitMRReview(mr, PRReviewVerdict::approve, "")));
    ASSERT_EQ(toasts.size(), 3);
    // Only the start of the title is compared, so the wording after the status code is left open.
    EXPECT_TRUE(toasts[0].title.startsWith("Failed to load MR changes: GitLab API (404)")) << toasts[0].title.toStdString();
    EXPECT_EQ(toasts[1].title, QStringLiteral("Submitted review: Comment on MR !3"));
    EXPECT_EQ(toasts[2].title, QStringLiteral("Submitted review: Approve on MR !3"));
    EXPECT_EQ(toasts[2].symbol, QStringLiteral("checkmark.circle.fill"));
    // Whole paths are counted, so /approve must have been asked for exactly once.
    QStringList paths;
    for (const auto& request : gitlab.requests()) paths << QString::fromUtf8(request.path());
    EXPECT_EQ(paths.count(QString::fromUtf8(mrPath + "/approve")), 1);
    EXPECT_EQ(paths.count(QString::fromUtf8(mrPath + "/notes")), 0);
}
