/*
 * Checks how the store lists, creates, merges and checks out GitLab merge requests, with a fake
 * HTTP server as the instance and temporary git repositories as the local clone and its origin.
 * The list tests set routes first, start a call, wait for its future, then read the list,
 * selection and toasts. The checkout tests publish request heads to a bare origin, call the store,
 * wait for one more toast and then ask git where HEAD and the branches stand. Delayed answers let
 * two tests switch repositories while a call is under way.
 */
#include "GitLabStoreFixture.h"

namespace {

using WorkspaceStoreMergeRequests = GitLabStoreFixture;

// GitLab takes a project's path as a single URL segment, so the slash in "team/app" has to be
// written as %2F.
const QByteArray projectPath = "/api/v4/projects/team%2Fapp";

struct RequestHeads {
    QString start;       // main, where the local repository is left
    QString featureTip;  // "feature" on origin
    QString forkTip;     // a fork's request 7: only its ref on origin holds it
};

// Afterwards the local repository is on main at the start commit without a "feature" branch, while
// origin holds main, feature and the fork's ref. The hashes are kept because the tests compare
// branches with them.
RequestHeads publishRequestHeads(const TempRepo& repo, const TempRepo& origin) {
    RequestHeads heads;
    heads.start = repo.commitFile("a.txt", "a\n", "Start");
    repo.addRemote("origin", origin.path());
    repo.git({"push", "origin", "main"});
    repo.createBranch("feature");
    repo.checkout("feature");
    heads.featureTip = repo.commitFile("b.txt", "b\n", "Feature");
    repo.git({"push", "origin", "feature"});
    repo.checkout("main");
    // The forced form is needed: main doesn't contain the feature commit, and a plain delete
    // refuses an unmerged branch.
    repo.git({"branch", "-D", "feature"});
    heads.forkTip = repo.commitAllowEmpty("Fork work");
    // Pushed by hash to a ref outside the branches, so fetching origin's branches alone doesn't
    // bring it. This must come before the reset below, which takes the commit off main.
    repo.git({"push", "origin", heads.forkTip + ":refs/merge-requests/7/head"});
    repo.git({"reset", "--hard", heads.start});
    return heads;
}

}  // namespace

TEST_F(WorkspaceStoreMergeRequests, ReloadsTheListKeepingTheSelectionAndLoadsItsPipelines) {
    pointOriginAt("team/app");
    signInDirectly();
    // The helper takes the id and then the iid. Selection goes by id, here 102, while the
    // pipelines are asked for by iid, here 2.
    gitlab.route("GET", projectPath + "/merge_requests",
                 FakeHttpServer::Response::json("[" + mergeRequestJSON(101, 1) + "," + mergeRequestJSON(102, 2) + "]"));
    gitlab.route("GET", projectPath + "/merge_requests/2/pipelines",
                 FakeHttpServer::Response::json(R"([{"id": 8, "status": "success"}])"));
    gitlab.route("GET", projectPath + "/merge_requests/1/pipelines", {.status = 500});

    store.setSelectedMRID(102);
    ASSERT_TRUE(finishes(store.refreshMergeRequests(/*silent*/ false)));
    EXPECT_EQ(store.mergeRequests().size(), 2);
    EXPECT_EQ(store.selectedMRID(), 102);
    EXPECT_EQ(store.selectedMRPipelines().value(0).id, 8);
    EXPECT_FALSE(store.isLoadingMRs());

    store.setSelectedMRID(999);  // gone from the list: the first one is selected instead
    ASSERT_TRUE(finishes(store.refreshMergeRequests(/*silent*/ true)));
    EXPECT_EQ(store.selectedMRID(), 101);
    EXPECT_TRUE(store.selectedMRPipelines().isEmpty()) << "a failed pipelines request shows none";
    // The session restored at start-up may have asked the instance first.
    EXPECT_TRUE(gitlab.requestsTo("GET", projectPath + "/merge_requests")
                    .value(0)
                    .target.endsWith("?state=opened&order_by=updated_at&per_page=50"));
}

TEST_F(WorkspaceStoreMergeRequests, ClearsForAnotherHostAndReportsOnlyNonSilentFailures) {
    signInDirectly();
    // A list and a selection are put in place so that clearing them can be seen.
    store.setMergeRequests({GitLabMergeRequest{.id = 1}});
    store.setSelectedMRID(1);
    // A same-named project on another host is not the instance's.
    store.mutateRepositories([](QList<RepositoryItem>& items) { items[0].remoteURL = "https://gitlab.com/team/app.git"; });
    ASSERT_TRUE(finishes(store.refreshMergeRequests(/*silent*/ false)));
    EXPECT_TRUE(store.mergeRequests().isEmpty());
    EXPECT_EQ(store.selectedMRID(), std::nullopt);
    EXPECT_TRUE(gitlab.requestsTo("GET", projectPath + "/merge_requests").isEmpty())
        << "the instance is not asked for another host's project";

    pointOriginAt("team/app");
    store.setMergeRequests({GitLabMergeRequest{.id = 1}});
    // This route answers both refreshes below. The silent one adds no toast, the other shows the
    // status and body, and neither drops the list; a project on another host did clear it.
    gitlab.route("GET", projectPath + "/merge_requests", {.status = 503, .body = "down"});
    ASSERT_TRUE(finishes(store.refreshMergeRequests(/*silent*/ true)));
    EXPECT_TRUE(toasts.isEmpty());
    ASSERT_TRUE(finishes(store.refreshMergeRequests(/*silent*/ false)));
    EXPECT_EQ(toastTitles(), QStringList{"GitLab API (503): down"});
    EXPECT_EQ(store.mergeRequests().size(), 1) << "a failure keeps the list";
    EXPECT_FALSE(store.isLoadingMRs());
}

TEST_F(WorkspaceStoreMergeRequests, DropsTheListOfARepositoryNoLongerActive) {
    pointOriginAt("team/app");
    signInDirectly();
    // The delay keeps the answer on its way until the active repository has been switched below.
    gitlab.route("GET", projectPath + "/merge_requests",
                 {.status = 200, .body = "[" + mergeRequestJSON(101, 1) + "]", .delay = std::chrono::milliseconds(300)});
    QFuture<void> reload = store.refreshMergeRequests(/*silent*/ true);
    // It has the same path as the first repository, so just the id tells the two apart.
    const RepositoryItem other{.name = "other", .localPath = repo.path()};
    store.mutateRepositories([&](QList<RepositoryItem>& items) { items.append(other); });
    store.setActiveRepositoryID(other.id);
    ASSERT_TRUE(finishes(reload));
    EXPECT_TRUE(store.mergeRequests().isEmpty());
}

TEST_F(WorkspaceStoreMergeRequests, MergesTheShownRequestAndCreatesOnlyWithAToken) {
    pointOriginAt("team/app");
    // Called before signing in, so there is no token to create with. The continuation drops the
    // bool, which gives finishes() a future without a result like the others it gets.
    ASSERT_TRUE(finishes(store.createMergeRequest("T", "", "feature", "main", true, false).then([](bool) {})));
    EXPECT_EQ(toastTitles(), QStringList{"Sign in to GitLab first"});

    signInDirectly();
    gitlab.route("GET", projectPath + "/merge_requests", FakeHttpServer::Response::json("[" + mergeRequestJSON(101, 1) + "]"));
    gitlab.route("GET", projectPath + "/merge_requests/1/pipelines", FakeHttpServer::Response::json("[]"));
    gitlab.route("POST", projectPath + "/merge_requests", FakeHttpServer::Response::json(mergeRequestJSON(105, 5), 201));
    gitlab.route("PUT", projectPath + "/merge_requests/1/merge", FakeHttpServer::Response::json("{}"));

    QFuture<bool> creation = store.createMergeRequest("T", "", "feature", "main", true, false);
    ASSERT_TRUE(waitFor([&] { return creation.isFinished(); }));
    EXPECT_TRUE(creation.result());
    // The id is selected while the toast names the iid: request 105 is shown as !5.
    EXPECT_EQ(store.selectedMRID(), 105);
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Created Merge Request !5"));

    // The server lists just request 101, so the selection falls back from 105 to it. The merge
    // that follows therefore goes to iid 1, the one with a merge route.
    ASSERT_TRUE(finishes(store.refreshMergeRequests(/*silent*/ true)));
    ASSERT_TRUE(finishes(store.mergeSelectedMergeRequest(/*squash*/ true, /*removeSourceBranch*/ true)));
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Merged !1 on GitLab"));
    EXPECT_FALSE(store.isRunningGitOperation());
}

TEST_F(WorkspaceStoreMergeRequests, ChecksOutTheSourceBranchOrAForksHead) {
    TempRepo origin(TempRepo::Kind::bare);
    const auto [start, featureTip, forkTip] = publishRequestHeads(repo, origin);
    reload();

    // The sha is the tip of origin's "feature", so the request can be checked out under its source
    // branch's name.
    store.checkoutMergeRequestBranch(GitLabMergeRequest{.iid = 3, .sourceBranch = "feature", .sha = featureTip});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Checked out !3 (feature)"));
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("feature"));

    // The source branch is again called "feature", but the sha is not origin's tip of that name.
    // The head gets a branch named after the request instead, so the fork's commits don't land in
    // the local "feature".
    store.checkoutMergeRequestBranch(GitLabMergeRequest{.iid = 7, .sourceBranch = "feature", .sha = forkTip});
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Checked out !7 (mr-7-head)"));
    EXPECT_EQ(repo.head(), forkTip);

    // Git allows no ".." in a branch name.
    store.checkoutMergeRequestBranch(GitLabMergeRequest{.iid = 8, .sourceBranch = "bad..name"});
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_TRUE(toasts.last().isError);
    // Passed on as an argument, this name would be read by git as an option. Like the one before,
    // it must end in an error with HEAD unmoved.
    store.checkoutMergeRequestBranch(GitLabMergeRequest{.iid = 9, .sourceBranch = "--upload-pack=x"});
    ASSERT_TRUE(waitForToasts(4));
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_EQ(repo.head(), forkTip);
}

TEST_F(WorkspaceStoreMergeRequests, BringsALocalBranchBehindToTheRequestsHeadAndNeverMovesOneWithWorkOfItsOwn) {
    TempRepo origin(TempRepo::Kind::bare);
    const auto [start, featureTip, forkTip] = publishRequestHeads(repo, origin);

    struct Case {
        const char* label;
        GitLabMergeRequest request;
        QString localBranch;
        QString localStart;
        bool hasOwnWork;
    };
    const GitLabMergeRequest sameName{.iid = 3, .sourceBranch = "feature", .sha = featureTip};
    const GitLabMergeRequest fork{.iid = 7, .sourceBranch = "feature", .sha = forkTip};
    // A branch behind starts at main's first commit, an ancestor of both heads, so moving it
    // forward loses nothing. A diverged one adds its own commit there. The last one starts at the
    // request's head and adds a commit: it already contains the head, yet it is refused too, since
    // its tip is not what the request shows.
    for (const Case& c : {Case{"behind, by name", sameName, "feature", start, false},
                          Case{"behind, a fork's", fork, "mr-7-head", start, false},
                          Case{"diverged, by name", sameName, "feature", start, true},
                          Case{"diverged, a fork's", fork, "mr-7-head", start, true},
                          Case{"ahead, a fork's", fork, "mr-7-head", forkTip, true}}) {
        const QString head = *c.request.sha;
        repo.createBranch(c.localBranch, c.localStart);
        // A local branch of the source's name follows origin's, as one checked out from it does.
        if (c.localBranch == c.request.sourceBranch)
            repo.git({"branch", "--set-upstream-to=origin/" + c.localBranch, c.localBranch});
        QString ownWork;
        if (c.hasOwnWork) {
            // The work is committed on the branch itself, then main is checked out again, because
            // the checks below expect a refused checkout to leave HEAD on main at the start
            // commit.
            repo.checkout(c.localBranch);
            ownWork = repo.commitFile("mine.txt", "mine\n", "Local work");
            repo.checkout("main");
        }
        reload();
        // Toasts pile up over the cases, so the wait is for one more than there were before the
        // call.
        const qsizetype shown = toasts.size();

        store.checkoutMergeRequestBranch(c.request);
        ASSERT_TRUE(waitForToasts(shown + 1)) << c.label;
        if (c.hasOwnWork) {
            EXPECT_TRUE(toasts.last().isError) << c.label;
            EXPECT_TRUE(toasts.last().title.contains(c.localBranch)) << c.label << ": " << toasts.last().title.toStdString();
            EXPECT_EQ(repo.git({"rev-parse", "refs/heads/" + c.localBranch}), ownWork) << c.label;
            EXPECT_EQ(repo.currentBranch(), QStringLiteral("main")) << c.label;
            EXPECT_EQ(repo.head(), start) << c.label;
        } else {
            EXPECT_EQ(toasts.last().title, QStringLiteral("Checked out !%1 (%2)").arg(c.request.iid).arg(c.localBranch))
                << c.label;
            EXPECT_EQ(repo.currentBranch(), c.localBranch) << c.label;
            EXPECT_EQ(repo.head(), head) << c.label;
        }

        // Git won't delete the branch that is checked out, and later cases create the same names
        // again.
        repo.checkout("main");
        repo.git({"branch", "-D", c.localBranch});
    }
}

// The person's own "feature", following no branch or another remote's, is never brought to the request's
// head: the head gets the request's own branch, and the person's branch stays where it was.
TEST_F(WorkspaceStoreMergeRequests, ChecksOutTheRequestsOwnBranchBesideALocalBranchThatDoesNotFollowTheSource) {
    TempRepo origin(TempRepo::Kind::bare);
    const auto [start, featureTip, forkTip] = publishRequestHeads(repo, origin);
    // A second remote on the same repository gives other/feature the same tip as origin/feature,
    // so the name of the followed remote is all that differs. The fetch is needed because an
    // upstream can be set only to a ref that exists.
    repo.addRemote("other", origin.path());
    repo.git({"fetch", "other"});

    for (const char* upstream : {"", "other/feature"}) {
        repo.createBranch("feature", start);
        // A branch started from a hash follows nothing, so the first pass tests a branch without
        // an upstream.
        if (*upstream) repo.git({"branch", QStringLiteral("--set-upstream-to=") + upstream, "feature"});
        reload();
        const qsizetype shown = toasts.size();

        // "feature" is behind the request's head, just as in the test above where it was moved
        // forward. Its upstream alone makes the difference here.
        store.checkoutMergeRequestBranch(GitLabMergeRequest{.iid = 3, .sourceBranch = "feature", .sha = featureTip});
        ASSERT_TRUE(waitForToasts(shown + 1)) << upstream;
        EXPECT_EQ(toasts.last().title, QStringLiteral("Checked out !3 (mr-3-head)")) << upstream;
        EXPECT_EQ(repo.currentBranch(), QStringLiteral("mr-3-head")) << upstream;
        EXPECT_EQ(repo.head(), featureTip) << upstream;
        EXPECT_EQ(repo.git({"rev-parse", "refs/heads/feature"}), start) << upstream;

        repo.checkout("main");
        // Both go, so the second pass can create "feature" again and finds no request branch left
        // from the first.
        repo.git({"branch", "-D", "feature", "mr-3-head"});
    }
}

TEST_F(WorkspaceStoreMergeRequests, ARequestCreatedAfterASwitchIsNotSelectedInTheOtherRepositorysList) {
    pointOriginAt("team/app");
    signInDirectly();
    gitlab.route("GET", projectPath + "/merge_requests", FakeHttpServer::Response::json("[" + mergeRequestJSON(101, 1) + "]"));
    // The instance answers the creation late: the person has opened another repository by then.
    gitlab.route("POST", projectPath + "/merge_requests",
                 {.status = 201, .body = mergeRequestJSON(105, 5), .delay = std::chrono::milliseconds(300)});
    QFuture<bool> creation = store.createMergeRequest("T", "", "feature", "main", true, false);
    const RepositoryItem other{.name = "other", .localPath = repo.path()};
    store.mutateRepositories([&](QList<RepositoryItem>& items) { items.append(other); });
    store.setActiveRepositoryID(other.id);
    // Stands for the other repository's list, which doesn't contain 105. Selecting that id would
    // point at a request this list can't show.
    store.setMergeRequests({GitLabMergeRequest{.id = 201, .iid = 1}});

    ASSERT_TRUE(waitFor([&] { return creation.isFinished(); }));
    // The switch doesn't undo the creation: it still succeeds and is still reported. Just the
    // selection is left alone.
    EXPECT_TRUE(creation.result());
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Created Merge Request !5"));
    EXPECT_NE(store.selectedMRID(), 105) << "the list shown is the other repository's";
}
