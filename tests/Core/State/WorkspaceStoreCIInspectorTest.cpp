/*
 * Drives the store's CI inspector against fake HTTP servers that answer as GitHub and GitLab, and
 * checks both what it shows and what it asked for. A test points the repository at a service and
 * registers the answers first, then opens the inspector or picks a run or job, since that is what
 * sends the requests. Control runs downwards: the run list gives a run, the run's jobs give a job,
 * and the job gives a log. Answers arrive asynchronously, so tests wait for a visible result and,
 * before counting or moving on, often for ciSettled as well.
 */
#include "CIStoreFixture.h"

#include <algorithm>

namespace {

using Response = FakeHttpServer::Response;
using Provider = CIPipelineRunInfo::Provider;

class WorkspaceStoreCIInspectorTest : public CIStoreFixture {
protected:
    // Whether `target` was asked for: the sidebar's quiet run list may be requested after it.
    bool wasRequested(const QByteArray& target) const {
        // Kept in a local so that both iterators below come from the same container. The
        // comparison takes in the query string, so a caller passes the full target.
        const auto requests = github.requests();
        return std::any_of(requests.cbegin(), requests.cend(),
                           [&](const FakeHttpServer::Request& request) { return request.target == target; });
    }
};

// Follows the whole chain from one call to openCIInspector. Run 1 is chosen for being first in the
// list, and job 11 for being the first that counts as failed, ahead of job 12, which would count
// too.
TEST_F(WorkspaceStoreCIInspectorTest, OpensOnTheFirstRunAndTheFirstFailedLikeJobWithItsCleanedLog) {
    useGitHub();
    FakeHttpServer storage;
    github.route("GET", "/repos/o/r/actions/runs", Response::json(githubRuns({githubRun(1, "Build"), githubRun(2, "Lint")})));
    // Job 11 concludes with a capital "Failure", so the match has to ignore case. Job 12 carries
    // "cancelled" as its status and has no conclusion.
    github.route("GET", "/repos/o/r/actions/runs/1/jobs",
                 Response::json("{\"jobs\":[" + githubJob(10, "completed", "success") + "," +
                                githubJob(11, "completed", "Failure") + "," + githubJob(12, "cancelled", nullptr) + "]}"));
    // GitHub hands the log out through its storage host, which must never see the token.
    github.route("GET", "/repos/o/r/actions/jobs/11/logs",
                 {.status = 302, .headers = {{"Location", storage.url("/log").toEncoded()}}, .body = {}, .delay = {}});
    // The colour codes and the cursor sequence ending in "l" are complete escape sequences and
    // must go. The ESC before X opens no such sequence and "[1;2" has no ESC in front, so both
    // must stay as they are.
    storage.route("GET", "/log", {.status = 200, .headers = {}, .body = "\x1b[31mred\x1b[0m ok\x1b[?25l\n\x1bX [1;2 end\n", .delay = {}});

    store.openCIInspector(std::nullopt, std::nullopt);
    EXPECT_TRUE(store.isCIInspectorSheetPresented());
    EXPECT_EQ(store.ciInspectorTitle(), QStringLiteral("GitHub Actions"));
    // The log is the last link of the chain, so once its text is there the runs and jobs have been
    // loaded too.
    ASSERT_TRUE(waitFor([&] { return !store.ciJobLogText().isEmpty(); }));
    ASSERT_TRUE(ciSettled());

    EXPECT_EQ(store.ciPipelineRuns().size(), 2);
    EXPECT_EQ(store.selectedCIRunID(), 1);
    EXPECT_EQ(store.ciJobs().size(), 3);
    EXPECT_EQ(store.selectedCIJobID(), 11);
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("red ok\n\x1bX [1;2 end\n"));
    const auto requests = github.requests();
    // Exactly the run list, the jobs and the log. Routes are matched by path, while the recorded
    // targets keep their query, which is how the page sizes can be checked here.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].target, "/repos/o/r/actions/runs?per_page=20");
    EXPECT_EQ(requests[0].header("authorization"), "Bearer gh-token");
    EXPECT_EQ(requests[1].target, "/repos/o/r/actions/runs/1/jobs?per_page=50");
    EXPECT_EQ(requests[2].target, "/repos/o/r/actions/jobs/11/logs");
    // One request shows that the redirect was followed; the check after it shows that the
    // authorization header was dropped on the way to the other host.
    ASSERT_EQ(storage.requests().size(), 1);
    EXPECT_FALSE(storage.requests()[0].headers.contains("authorization"));
}

// Selects the same run 7 in each pass with a different jobs answer. The expected jobs are 3, 2 and
// 1, so a selection left over from the pass before would fail the check.
TEST_F(WorkspaceStoreCIInspectorTest, ChoosesTheFailedLikeJobElseTheFirst) {
    openOnNoGitHubRuns();
    struct Case {
        QList<QByteArray> jobs;
        qint64 chosen;
    };
    // In the first case no conclusion failed, but job 3 has the status "cancelled", so it wins. In
    // the second, job 1 has the status "failed" but concluded with "success", so the conclusion
    // outweighs the status and job 2 is taken. In the third nothing failed, which leaves the first
    // job.
    for (const Case& c : {Case{{githubJob(1, "completed", "success"), githubJob(2, "completed", "success"),
                                githubJob(3, "cancelled", nullptr)},
                               3},
                          Case{{githubJob(1, "failed", "success"), githubJob(2, "completed", "timed_out")}, 2},
                          Case{{githubJob(1, "completed", "success"), githubJob(2, "in_progress", nullptr)}, 1}}) {
        github.enqueue("GET", "/repos/o/r/actions/runs/7/jobs", Response::json("{\"jobs\":[" + QByteArrayList(c.jobs).join(',') + "]}"));
        github.route("GET", "/repos/o/r/actions/jobs/" + QByteArray::number(c.chosen) + "/logs", {.status = 200, .body = "log"});
        store.selectCIRun(CIPipelineRunInfo{.id = 7, .provider = Provider::github});
        ASSERT_TRUE(waitFor([&] { return store.ciJobLogText() == u"log"; }));
        EXPECT_EQ(store.selectedCIJobID(), c.chosen);
        // Lets this pass finish its requests before the next one enqueues another answer for the
        // same path.
        ASSERT_TRUE(ciSettled());
    }
}

// The log text doubles as the place for messages. One store goes through all the situations in
// turn, so each opening must replace the message of the one before.
TEST_F(WorkspaceStoreCIInspectorTest, PutsItsMessagesInPlaceOfTheLog) {
    // No repository: nothing to ask.
    store.setActiveRepositoryID(std::nullopt);
    // There is no wait after this call: title, message and loading flag must be right as soon as
    // it returns.
    store.openCIInspector(std::nullopt, std::nullopt);
    EXPECT_EQ(store.ciInspectorTitle(), QStringLiteral("GitHub Actions"));
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("No GitHub or GitLab remote detected for this repository."));
    EXPECT_FALSE(store.isLoadingCI());

    // A remote of neither kind.
    store.setActiveRepositoryID(repositoryID);
    pointOriginAt(QStringLiteral("https://example.org/o/r.git"));
    store.openCIInspector(std::nullopt, QStringLiteral("Checks for abc"));
    EXPECT_EQ(store.ciInspectorTitle(), QStringLiteral("Checks for abc"));
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("No GitHub or GitLab remote detected for this repository."));

    // Signed out of either service: the hint, and no request.
    useGitHub(/*token*/ {});
    store.openCIInspector(std::nullopt, std::nullopt);
    // If opening kept the previous message, this wait would end at once on the old text and the
    // comparison below would fail.
    ASSERT_TRUE(waitFor([&] { return !store.ciJobLogText().isEmpty(); }));
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("Sign in to GitHub in Settings → GitHub to view GitHub Actions logs."));
    useGitLab(/*token*/ {});
    store.openCIInspector(std::nullopt, std::nullopt);
    EXPECT_EQ(store.ciInspectorTitle(), QStringLiteral("GitLab CI Pipelines"));
    ASSERT_TRUE(waitFor([&] { return !store.ciJobLogText().isEmpty(); }));
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("Sign in to GitLab in Settings → GitLab to view GitLab CI logs."));
    // Counted before a token is set again below, because from then on requests are expected.
    EXPECT_TRUE(github.requests().isEmpty());
    EXPECT_TRUE(gitlab.requests().isEmpty());

    // A failed request.
    useGitHub();
    // The shown text joins the status code with the "message" field of the body: 500 and "down"
    // become "GitHub API (500): down".
    github.route("GET", "/repos/o/r/actions/runs", {.status = 500, .body = R"({"message":"down"})"});
    store.openCIInspector(QStringLiteral("abc"), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !store.ciJobLogText().isEmpty(); }));
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("Failed to load CI runs: GitHub API (500): down"));
    // The commit passed to openCIInspector narrows the run list through head_sha.
    EXPECT_TRUE(wasRequested("/repos/o/r/actions/runs?per_page=20&head_sha=abc"));
    EXPECT_TRUE(ciSettled());
}

// Job 1 answers after 700 ms and job 2 at once, so the answers come in the reverse order of the
// choices. The text must belong to the job selected last, not to the answer received last.
TEST_F(WorkspaceStoreCIInspectorTest, ALateLogNeverReplacesTheLogOfTheJobChosenSince) {
    openOnNoGitHubRuns();
    github.route("GET", "/repos/o/r/actions/jobs/1/logs",
                 {.status = 200, .headers = {}, .body = "log of A", .delay = std::chrono::milliseconds(700)});
    github.route("GET", "/repos/o/r/actions/jobs/2/logs", {.status = 200, .body = "log of B"});
    store.selectCIJob(CIJobInfo{.id = 1}, Provider::github);
    store.selectCIJob(CIJobInfo{.id = 2}, Provider::github);
    // The count of three includes both log requests, so job 1's log has really been asked for when
    // the result is judged.
    ASSERT_TRUE(waitFor([&] { return github.requests().size() == 3 && !store.isLoadingCILog(); }));
    EXPECT_EQ(store.selectedCIJobID(), 2);
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("log of B"));
    EXPECT_FALSE(store.isLoadingCILog());
}

TEST_F(WorkspaceStoreCIInspectorTest, KeepsAddressingTheRepositoryItWasOpenedFor) {
    useGitHub();
    // The delay of 500 ms leaves time to switch repositories before the run list arrives.
    github.route("GET", "/repos/o/r/actions/runs",
                 {.status = 200, .headers = {}, .body = githubRuns({githubRun(1, "Build")}), .delay = std::chrono::milliseconds(500)});
    github.route("GET", "/repos/o/r/actions/runs/1/jobs", Response::json(R"({"jobs":[]})"));
    store.openCIInspector(std::nullopt, std::nullopt);
    // Another repository becomes active: the open inspector still shows and addresses the first one.
    switchToAnotherRepository();
    // Run 1 can only come from the first repository's answer, which here arrives after the switch
    // and must still be taken.
    ASSERT_TRUE(waitFor([&] { return store.selectedCIRunID() == 1; }));
    ASSERT_TRUE(ciSettled());
    EXPECT_TRUE(wasRequested("/repos/o/r/actions/runs/1/jobs?per_page=50"));

    // Opened again for the new repository: the first one's late answer is dropped.
    store.setActiveRepositoryID(repositoryID);
    store.openCIInspector(std::nullopt, std::nullopt);
    const QUuid other = switchToAnotherRepository();
    store.openCIInspector(std::nullopt, std::nullopt);
    EXPECT_EQ(store.activeRepositoryID(), other);
    // A fixed wait, as nothing is expected to change: 900 ms outlasts the 500 ms of the run list,
    // so the unwanted answer has had time to come in.
    QTest::qWait(900);
    EXPECT_TRUE(store.ciPipelineRuns().isEmpty());
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("No GitHub or GitLab remote detected for this repository."));
    EXPECT_TRUE(ciSettled());
}

// Covers both kinds of re-run: true posts to rerun-failed-jobs and is accepted, false posts to
// rerun and is refused with 403.
TEST_F(WorkspaceStoreCIInspectorTest, ReRunsTheSelectedRunThenListsItsCommit) {
    useGitHub();
    github.route("GET", "/repos/o/r/actions/runs", Response::json(githubRuns({githubRun(5, "Build", "feed")})));
    github.route("GET", "/repos/o/r/actions/runs/5/jobs", Response::json(R"({"jobs":[]})"));
    github.route("POST", "/repos/o/r/actions/runs/5/rerun-failed-jobs", {.status = 201});
    github.route("POST", "/repos/o/r/actions/runs/5/rerun", {.status = 403, .body = R"({"message":"no"})"});

    store.rerunSelectedCIRun(true);  // nothing selected: nothing happens
    store.openCIInspector(std::nullopt, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return store.selectedCIRunID() == 5; }));
    ASSERT_TRUE(ciSettled());
    // Leaves the requests made by opening out of the indexes used below.
    const qsizetype before = github.requests().size();

    store.rerunSelectedCIRun(true);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts.last().title, QStringLiteral("Re-running failed GitHub Actions jobs"));
    EXPECT_FALSE(toasts.last().isError);
    // The re-run must come first and the run list second, now narrowed to "feed", the commit of
    // the selected run. What follows is only counted.
    ASSERT_TRUE(waitFor([&] { return github.requests().size() >= before + 3; }));
    EXPECT_EQ(github.requests()[before].target, "/repos/o/r/actions/runs/5/rerun-failed-jobs");
    EXPECT_EQ(github.requests()[before + 1].target, "/repos/o/r/actions/runs?per_page=20&head_sha=feed");

    store.rerunSelectedCIRun(false);
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts.last().title, QStringLiteral("GitHub API (403): no"));
    EXPECT_TRUE(toasts.last().isError);
}

TEST_F(WorkspaceStoreCIInspectorTest, WalksGitLabPipelinesWithThePrivateTokenHeader) {
    useGitLab();
    // GitLab takes the project's path as one URL segment, so the slash in grp/proj is encoded as
    // %2F.
    const QByteArray project = "/api/v4/projects/grp%2Fproj";
    gitlab.route("GET", project + "/pipelines",
                 Response::json(R"([{"id":7,"status":"failed","ref":"main","sha":"abc","web_url":"https://gl/p/7"}])"));
    gitlab.route("GET", project + "/pipelines/7/jobs",
                 Response::json(R"([{"id":70,"name":"test","status":"failed","stage":"test","duration":12.5}])"));
    // The sequence in front of "section" is an erase-line code, which the shown log must not
    // contain.
    gitlab.route("GET", project + "/jobs/70/trace", {.status = 200, .body = "\x1b[0Ksection\nerror: boom\n"});
    gitlab.route("POST", project + "/pipelines/7/retry", {.status = 201, .body = "{}"});

    store.openCIInspector(QStringLiteral("abc"), std::nullopt);
    EXPECT_EQ(store.ciInspectorTitle(), QStringLiteral("GitLab CI Pipelines"));
    ASSERT_TRUE(waitFor([&] { return !store.ciJobLogText().isEmpty(); }));
    EXPECT_EQ(store.ciJobLogText(), QStringLiteral("section\nerror: boom\n"));
    // GitLab's answer has no name for the pipeline, so one is built from its id and ref: 7 and
    // "main".
    EXPECT_EQ(store.ciPipelineRuns().first().name, QStringLiteral("Pipeline #7 (main)"));
    EXPECT_EQ(store.selectedCIJobID(), 70);
    // Found by path: the session restored at start-up may ask the instance too.
    const auto runs = gitlab.requestsTo("GET", project + "/pipelines");
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].target, project + "/pipelines?per_page=15&sha=abc");
    EXPECT_EQ(runs[0].header("private-token"), "gl-token");
    EXPECT_FALSE(runs[0].headers.contains("authorization"));
    EXPECT_EQ(gitlab.requestsTo("GET", project + "/pipelines/7/jobs").value(0).target, project + "/pipelines/7/jobs?per_page=50");
    EXPECT_EQ(gitlab.requestsTo("GET", project + "/jobs/70/trace").size(), 1);
    ASSERT_TRUE(ciSettled());

    // For GitLab the re-run goes to the pipeline's retry endpoint, and the toast names the
    // pipeline by its id.
    store.rerunSelectedCIRun(false);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts.last().title, QStringLiteral("Retrying GitLab CI pipeline #7"));
    EXPECT_EQ(gitlab.requestsTo("POST", project + "/pipelines/7/retry").size(), 1);
    EXPECT_TRUE(ciSettled());
}

}  // namespace
