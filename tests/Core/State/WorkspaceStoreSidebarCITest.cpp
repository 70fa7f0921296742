/*
 * Checks the short list of CI runs that the sidebar shows for the active repository, against fake
 * GitHub and GitLab servers. A refresh asks for the current branch's runs first and, when there
 * are none, for those of the whole repository. The tests prepare the server's answers, start a
 * refresh, wait for the store to settle and then compare both the runs kept and the requests
 * received. Several of them switch repositories or refresh again while an answer is still due,
 * because runs must not end up under another repository.
 */
#include "CIStoreFixture.h"

#include <algorithm>

namespace {


class WorkspaceStoreSidebarCITest : public CIStoreFixture {
protected:
    // The base class goes first, since it provides the repository and the store. The branch is
    // then written onto the store's record by hand, because the first request filters by it.
    void SetUp() override {
        CIStoreFixture::SetUp();
        branch = repo.currentBranch();
        store.mutateRepositories([&](QList<RepositoryItem>& items) { items[0].currentBranch = branch; });
    }
    QString branch;
};

TEST_F(WorkspaceStoreSidebarCITest, ShowsTheFirstFiveRunsOfTheBranchElseOfTheRepository) {
    useGitHub();
    QList<QByteArray> twelve;
    for (int id = 1; id <= 12; ++id) twelve.append(githubRun(id, "Build"));
    // The answers are queued in the order of the requests: an empty list for the branch, then
    // twelve runs for the repository. The store keeps the first five, ids 1 to 5.
    github.enqueue("GET", "/repos/o/r/actions/runs", FakeHttpServer::Response::json(githubRuns({})));
    github.enqueue("GET", "/repos/o/r/actions/runs", FakeHttpServer::Response::json(githubRuns(twelve)));

    store.refreshSidebarCIStatus();
    EXPECT_TRUE(store.isLoadingSidebarCI());
    ASSERT_TRUE(waitFor([&] { return !store.sidebarCIRuns().isEmpty(); }));
    ASSERT_TRUE(ciSettled());
    ASSERT_EQ(store.sidebarCIRuns().size(), 5);
    EXPECT_EQ(store.sidebarCIRuns().first().id, 1);
    EXPECT_EQ(store.sidebarCIRuns().last().id, 5);
    const auto requests = github.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].target, "/repos/o/r/actions/runs?per_page=20&branch=" + branch.toUtf8());
    EXPECT_EQ(requests[1].target, "/repos/o/r/actions/runs?per_page=20");
}

TEST_F(WorkspaceStoreSidebarCITest, ShowsNothingWithoutASignedInUserOrARemote) {
    useGitHub();
    // A run is planted before each refresh, so that an empty list afterwards proves it was cleared
    // and not merely never filled.
    store.setSidebarCIRuns({CIPipelineRunInfo{.id = 1}});
    store.setGithubUser(std::nullopt);  // a stored token, but the session is not restored yet
    store.refreshSidebarCIStatus();
    EXPECT_TRUE(store.sidebarCIRuns().isEmpty());

    store.setSidebarCIRuns({CIPipelineRunInfo{.id = 1}});
    store.setActiveRepositoryID(std::nullopt);
    store.refreshSidebarCIStatus();
    EXPECT_TRUE(store.sidebarCIRuns().isEmpty());
    EXPECT_FALSE(store.isLoadingSidebarCI());
    // Leaves time for an unwanted request to reach the server before the check that there was
    // none.
    QTest::qWait(100);
    EXPECT_TRUE(github.requests().isEmpty());
}

TEST_F(WorkspaceStoreSidebarCITest, DropsTheRunsOfARepositorySwitchedAwayFromMidLoad) {
    useGitHub();
    // The delay keeps the first repository's answer on its way while the test switches to the
    // other one.
    github.route("GET", "/repos/o/r/actions/runs",
                 {.status = 200, .headers = {}, .body = githubRuns({githubRun(1, "Build")}), .delay = std::chrono::milliseconds(500)});
    store.refreshSidebarCIStatus();
    // Waiting for the request to arrive makes sure that the switch happens in the middle of the
    // load and not before it.
    ASSERT_TRUE(waitFor([&] { return github.requests().size() == 1; }));
    switchToAnotherRepository();
    store.refreshSidebarCIStatus();
    EXPECT_TRUE(store.sidebarCIRuns().isEmpty());
    ASSERT_TRUE(waitFor([&] { return !store.isLoadingSidebarCI(); }));
    // The late answer gets some more time to do harm before the list is checked again.
    QTest::qWait(100);
    EXPECT_TRUE(store.sidebarCIRuns().isEmpty());
}

TEST_F(WorkspaceStoreSidebarCITest, RunsOneLoadPerRepositoryAndOneMoreWhenAskedMeanwhile) {
    useGitHub();
    github.route("GET", "/repos/o/r/actions/runs",
                 {.status = 200, .headers = {}, .body = githubRuns({githubRun(1, "Build")}), .delay = std::chrono::milliseconds(300)});
    // The first call starts a load; the other three arrive while it runs and together lead to one
    // more, so four calls make two requests.
    for (int refresh = 0; refresh < 4; ++refresh) store.refreshSidebarCIStatus();
    ASSERT_TRUE(waitFor([&] { return github.requests().size() == 2 && !store.isLoadingSidebarCI(); }));
    // Longer than the server's delay, so a third load queued behind the second would have shown up
    // by now.
    QTest::qWait(500);
    EXPECT_EQ(github.requests().size(), 2);
    EXPECT_EQ(store.sidebarCIRuns().size(), 1);
}

TEST_F(WorkspaceStoreSidebarCITest, OpensAndReRunsARunOfTheRepositoryItCameFrom) {
    useGitHub();
    github.route("GET", "/repos/o/r/actions/runs", FakeHttpServer::Response::json(githubRuns({githubRun(4, "Build and Test"), githubRun(3, "Lint")})));
    github.route("GET", "/repos/o/r/actions/runs/3/jobs", FakeHttpServer::Response::json(R"({"jobs":[]})"));
    github.route("POST", "/repos/o/r/actions/runs/3/rerun-failed-jobs", {.status = 201});
    store.refreshSidebarCIStatus();
    ASSERT_TRUE(waitFor([&] { return store.sidebarCIRuns().size() == 2; }));
    ASSERT_TRUE(ciSettled());
    // Kept as a copy, since the list it comes from is emptied by the switch below.
    const CIPipelineRunInfo lint = store.sidebarCIRuns()[1];

    // Another repository is active now and the summary shows none of the first one's runs; the run, kept
    // by a view from the earlier list, still belongs to the first repository.
    switchToAnotherRepository();
    store.refreshSidebarCIStatus();
    EXPECT_TRUE(store.sidebarCIRuns().isEmpty());
    store.openSidebarCIRun(lint);
    EXPECT_TRUE(store.isCIInspectorSheetPresented());
    EXPECT_EQ(store.ciInspectorTitle(), QStringLiteral("GitHub Actions \u2014 Lint"));
    EXPECT_TRUE(store.ciPipelineRuns().size() == 1 && store.ciPipelineRuns()[0] == lint);
    EXPECT_EQ(store.selectedCIRunID(), 3);
    ASSERT_TRUE(waitFor([&] { return github.requests().last().target == "/repos/o/r/actions/runs/3/jobs?per_page=50"; }));

    // With true, only the failed jobs are run again, which is a different address from a full
    // re-run.
    store.rerunSidebarCIRun(lint, true);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts.last().title, QStringLiteral("Re-running failed jobs for Lint"));
    const auto requests = github.requests();
    // Searched for among all requests, because others may follow the re-run and it need not be the
    // last.
    EXPECT_TRUE(std::any_of(requests.cbegin(), requests.cend(), [](const FakeHttpServer::Request& request) {
        return request.method == "POST" && request.target == "/repos/o/r/actions/runs/3/rerun-failed-jobs";
    }));
    EXPECT_TRUE(ciSettled());
}

TEST_F(WorkspaceStoreSidebarCITest, FallsBackToTheProjectsPipelinesOnGitLab) {
    useGitLab();
    // The project's path "grp/proj" is one segment of the address, so its slash is sent as %2F.
    const QByteArray pipelines = "/api/v4/projects/grp%2Fproj/pipelines";
    // As on GitHub, the empty first answer is for the branch and sends the store on to the whole
    // project's pipelines.
    gitlab.enqueue("GET", pipelines, FakeHttpServer::Response::json("[]"));
    gitlab.enqueue("GET", pipelines, FakeHttpServer::Response::json(R"([{"id":9,"status":"running","ref":"dev","sha":"s"}])"));
    gitlab.route("POST", pipelines + "/9/retry", {.status = 201, .body = "{}"});
    store.refreshSidebarCIStatus();
    ASSERT_TRUE(waitFor([&] { return store.sidebarCIRuns().size() == 1; }));
    // Found by path: the session restored at start-up may ask the instance too.
    const auto lists = gitlab.requestsTo("GET", pipelines);
    ASSERT_GE(lists.size(), 2);
    EXPECT_EQ(lists[0].target, pipelines + "?per_page=15&ref=" + branch.toUtf8());
    EXPECT_EQ(lists[1].target, pipelines + "?per_page=15");
    ASSERT_TRUE(ciSettled());

    gitlab.route("GET", pipelines, FakeHttpServer::Response::json(R"([{"id":9,"status":"running","ref":"dev","sha":"s"}])"));
    // The same call with true ends up as a retry of the pipeline on GitLab, and the toast names it
    // by its id.
    store.rerunSidebarCIRun(store.sidebarCIRuns()[0], true);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts.last().title, QStringLiteral("Retrying GitLab pipeline #9"));
    EXPECT_TRUE(ciSettled());
}

}  // namespace
