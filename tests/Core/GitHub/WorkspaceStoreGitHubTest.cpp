/*
 * Drives a real store against fake HTTP servers, a test keyring and temporary git repositories,
 * and judges it by the toasts it shows, the requests it sends and the git state it leaves behind.
 * The fixture points the store's GitHub client at the fake server and records toast titles. A test
 * first sets up its answers and repositories, then stores a token where one is needed and calls
 * the store, and checks results once a future finishes, a busy flag falls or a toast arrives.
 * Signing in, listing, merging, creating and checking out pull requests, and creating, cloning and
 * publishing repositories are covered.
 */
#include "Core/State/StoreTestSupport.h"

#include "Core/GitHub/GitHubKeychainStore.h"
#include "support/FakeHttpServer.h"
#include "support/TestEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The same address goes out as clone_url and ssh_url, so a test gets its own repository whichever
// of the two is used. Values are spliced in without JSON escaping, so a name or address with a
// quote or a backslash would break the answer.
QByteArray privateRepositoryJSON(qint64 id, const QByteArray& name, const QByteArray& cloneURL) {
    return "{\"id\":" + QByteArray::number(id) + ",\"name\":\"" + name + "\",\"full_name\":\"ana/" + name +
           "\",\"private\":true,\"clone_url\":\"" + cloneURL + "\",\"ssh_url\":\"" + cloneURL +
           "\",\"default_branch\":\"main\",\"updated_at\":\"2024-01-01T00:00:00Z\"}";
}

// Title and head commit are derived from the number: (900, 9) gives the title "T9" and the head
// "sha9". Tests rely on this when they route check runs under /commits/sha2/ or expect "T9" in a
// toast. The id is separate from the number, so mixing the two up shows.
QByteArray pullRequestJSON(qint64 id, qint64 number) {
    return "{\"id\":" + QByteArray::number(id) + ",\"number\":" + QByteArray::number(number) + ",\"title\":\"T" +
           QByteArray::number(number) +
           "\",\"state\":\"open\",\"html_url\":\"https://github.com/o/r/pull/1\",\"created_at\":\"c\","
           "\"updated_at\":\"u\",\"user\":{\"login\":\"ana\"},\"head\":{\"ref\":\"feature\",\"sha\":\"sha" +
           QByteArray::number(number) + "\"},\"base\":{\"ref\":\"main\",\"sha\":\"b\"}}";
}

// A store whose GitHub client talks to a fake server, with every toast kept in order. The keychain is
// the test keyring; each test starts and ends without a stored token.
class StoreGitHub : public StoreTest {
protected:
    // The base fixture comes first and the keyring is emptied before the store exists, so a token
    // left by an earlier run cannot be picked up.
    void SetUp() override {
        StoreTest::SetUp();
        awaitFuture(GitHubKeychainStore::clearToken());
        store = std::make_unique<WorkspaceStore>();
        QString root = server.url().toString();
        // chop removes the last character whatever it is, so this relies on the server's URL
        // ending in a slash. API paths such as "/user" bring their own.
        root.chop(1);
        // Local paths must be accepted as clone addresses here, because the tests that clone or
        // publish answer with the path of a temporary repository.
        store->setGitHubService(GitHubService({.apiRoot = QUrl(root), .webRoot = QUrl(root), .acceptsLocalGitURLs = true}));
        // Titles are copied as they appear, since the store exposes just its current toast. A
        // change that leaves no toast adds nothing to the list.
        QObject::connect(store.get(), &WorkspaceStore::toastChanged, [this] {
            if (store->toast()) toasts.append(store->toast()->title);
        });
        // These two answers serve sign-in and session restore. The repository list, /user/repos,
        // is left to the tests that need it, as its content differs between them.
        server.route("GET", "/user", FakeHttpServer::Response::json(R"({"login":"ana","name":"Ana"})"));
        server.route("GET", "/user/orgs", FakeHttpServer::Response::json(R"([{"id":3,"login":"acme"}])"));
    }
    // Undoes SetUp in reverse order: the store, then the token, then the base fixture.
    void TearDown() override {
        destroyRecordedStore(store);
        awaitFuture(GitHubKeychainStore::clearToken());
        StoreTest::TearDown();
    }

    // The assertion returns from this helper alone: after a timeout the test is marked as failed,
    // but the calling test goes on to its next line.
    template <typename T>
    void finish(QFuture<T> future) { ASSERT_TRUE(waitFor([&] { return future.isFinished(); })); }

    // Opens `repository` as the active one and waits for its snapshot.
    void openActive(const TempRepo& repository) {
        // The name "work" is what later toasts call this repository. The item has to be in the
        // store's list before it can be opened by its id, and setRepositories replaces whatever
        // list an earlier call left.
        const RepositoryItem item = itemFor(repository, "work");
        store->setRepositories({item});
        store->openRepository(item.id);
        refreshAndWait(*store);
    }

    // Writes straight to the keyring instead of signing in, so a test gets a token without a
    // request or a toast that would disturb its counts.
    void storeToken(const QString& token) { awaitFuture(GitHubKeychainStore::saveToken(token)); }

    // Opens `repository` with a first commit and GitHub's o/r as origin, a token stored.
    void openOnGitHubSignedIn(const TempRepo& repository) {
        // The commit and the remote must exist before the repository is opened, so that the
        // snapshot openActive waits for already includes them.
        repository.commitFile("a.txt", "a\n", "First");
        repository.addRemote("origin", "https://github.com/o/r.git");
        openActive(repository);
        storeToken("tok");
    }

    // Declared before the store and therefore destroyed after it, so the address the client talks
    // to outlives the store.
    FakeHttpServer server;
    std::unique_ptr<WorkspaceStore> store;
    QStringList toasts;
};

TEST_F(StoreGitHub, SignsInWithATrimmedTokenAndLoadsTheAccount) {
    server.route("GET", "/user/repos", FakeHttpServer::Response::json("[" + privateRepositoryJSON(1, "app", "x") + "]"));
    // A token of nothing but spaces is dropped before any work starts: the busy flag stays down
    // and no request leaves.
    store->signInGitHubWithToken("   ");
    EXPECT_FALSE(store->isSigningInGitHub());
    EXPECT_TRUE(server.requests().isEmpty());

    store->signInGitHubWithToken("  ghp_abc \n");
    // The flag must be up as soon as the call returns. Otherwise the wait below could end before
    // the sign-in had begun.
    EXPECT_TRUE(store->isSigningInGitHub());
    ASSERT_TRUE(waitFor([&] { return !store->isSigningInGitHub(); }));
    ASSERT_TRUE(store->githubUser().has_value());
    EXPECT_EQ(store->githubUser()->login, QStringLiteral("ana"));
    EXPECT_EQ(store->githubUserRepos().size(), 1);
    EXPECT_EQ(store->githubOrganizations().size(), 1);
    EXPECT_EQ(toasts.last(), QStringLiteral("Signed in to GitHub as @ana"));
    // The surrounding spaces and the line break are gone both from the stored token and from the
    // header sent. A line break left in place would spoil the Authorization header.
    EXPECT_EQ(awaitFuture(GitHubKeychainStore::loadToken()), QStringLiteral("ghp_abc"));
    EXPECT_EQ(server.requestsTo("GET", "/user").value(0).header("authorization"), "Bearer ghp_abc");
    for (const QString& toast : toasts) EXPECT_FALSE(toast.contains("ghp_abc")) << "tokens never reach toasts";
}

// Sign-in has to ask GitHub about a new token before it saves it: after the 401 the keyring still
// holds "kept", not "wrong". The toast is built from the status and GitHub's own message.
TEST_F(StoreGitHub, ARejectedTokenChangesNothing) {
    FakeHttpServer rejecting;
    rejecting.enqueue("GET", "/user", FakeHttpServer::Response::json(R"({"message":"Bad credentials"})", 401));
    QString root = rejecting.url().toString();
    root.chop(1);
    store->setGitHubService(GitHubService({.apiRoot = QUrl(root)}));
    storeToken("kept");
    finish(store->completeGitHubSignIn("wrong"));
    EXPECT_EQ(toasts, QStringList{"GitHub API (401): Bad credentials"});
    EXPECT_FALSE(store->githubUser().has_value());
    EXPECT_EQ(awaitFuture(GitHubKeychainStore::loadToken()), QStringLiteral("kept"));
}

TEST_F(StoreGitHub, ASignOutMakesAWaitingSignInEndWithoutWriting) {
    FakeHttpServer slow;
    // The delay keeps the answer back long enough for the sign-out to come first. The answer is a
    // valid user, so a sign-in that ignored the sign-out would succeed and show up in the checks
    // below.
    slow.enqueue("GET", "/user",
                 {.status = 200, .headers = {}, .body = R"({"login":"late"})", .delay = std::chrono::milliseconds(600)});
    QString root = slow.url().toString();
    root.chop(1);
    store->setGitHubService(GitHubService({.apiRoot = QUrl(root)}));
    auto signIn = store->completeGitHubSignIn("tok");
    // Signing out before the request has arrived would test a sign-in that never got going, so the
    // test waits until it is on its way.
    ASSERT_TRUE(slow.waitForRequests(1));
    store->signOutGitHub();
    finish(signIn);
    // Gives work still queued after the future has finished a chance to run, so that a late write
    // of the user or the token would be seen.
    QTest::qWait(100);
    EXPECT_FALSE(store->githubUser().has_value());
    EXPECT_EQ(awaitFuture(GitHubKeychainStore::loadToken()), QString());
    EXPECT_EQ(toasts, QStringList{"Signed out of GitHub"});
}

TEST_F(StoreGitHub, GHSignInFailsWithItsToastWhenNoToolAnswers) {
    // Replacing the candidate paths keeps the result independent of whether the machine running
    // the tests has gh installed and signed in.
    store->setGHCandidatePaths({QStringLiteral("/nonexistent/gh")});
    store->signInGitHubWithGHCLI();
    ASSERT_TRUE(waitFor([&] { return !store->isSigningInGitHub(); }));
    EXPECT_EQ(toasts, QStringList{"GitHub CLI (gh) not signed in — use Personal Access Token or Device Login"});
}

TEST_F(StoreGitHub, RestoresTheSessionSilently) {
    server.route("GET", "/user/repos", FakeHttpServer::Response::json("[]"));
    finish(store->restoreGitHubSessionOnLaunch());
    EXPECT_TRUE(server.requests().isEmpty()) << "no token, no request";

    storeToken("stored");
    finish(store->restoreGitHubSessionOnLaunch());
    ASSERT_TRUE(store->githubUser().has_value());
    // Unlike a sign-in by hand, a restored session fills in the account without announcing it.
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(StoreGitHub, PullRequestsBelongToTheActiveRepository) {
    TempRepo repository;
    repository.commitFile("a.txt", "a\n", "First");
    repository.addRemote("origin", "https://github.com/o/r.git");
    // Selection goes by id (100, 200), while check runs are looked up by head commit. Selecting
    // 200 therefore has to lead through pull request 2 to "sha2", the one with a check run; "sha1"
    // has none, so the size checked below tells them apart.
    server.route("GET", "/repos/o/r/pulls",
                 FakeHttpServer::Response::json("[" + pullRequestJSON(100, 1) + "," + pullRequestJSON(200, 2) + "]"));
    server.route("GET", "/repos/o/r/commits/sha2/check-runs",
                 FakeHttpServer::Response::json(R"({"check_runs":[{"id":9,"name":"ci","status":"completed","conclusion":"success"}]})"));
    server.route("GET", "/repos/o/r/commits/sha1/check-runs", FakeHttpServer::Response::json(R"({"check_runs":[]})"));
    openActive(repository);

    finish(store->refreshPullRequests(false));
    EXPECT_TRUE(store->pullRequests().isEmpty()) << "no token: nothing changes";
    EXPECT_TRUE(server.requests().isEmpty());

    storeToken("tok");
    // Selected before any list has been loaded: the refresh must keep an id that turns up in the
    // new list instead of resetting it to the first entry.
    store->setSelectedPRID(200);
    finish(store->refreshPullRequests(false));
    ASSERT_EQ(store->pullRequests().size(), 2);
    EXPECT_EQ(store->selectedPRID(), 200) << "a listed selection stays";
    EXPECT_EQ(store->selectedPRCheckRuns().size(), 1);
    EXPECT_FALSE(store->isLoadingPRs());

    store->setSelectedPRID(999);
    finish(store->refreshPullRequests(true));
    // A reload of the repository may start a quiet refresh of its own meanwhile; the newest one decides.
    EXPECT_TRUE(waitFor([&] { return store->selectedPRID() == 100; })) << "an unlisted selection moves to the first";

    // Switching to a repository without a GitHub remote empties the list; nothing late brings it back.
    TempRepo elsewhere;
    elsewhere.commitFile("b.txt", "b\n", "First");
    // Deliberately not awaited. The refresh starts while o/r is active and may be answered after
    // the switch, when its two pull requests no longer belong to the active repository and must be
    // dropped.
    auto late = store->refreshPullRequests(true);
    const RepositoryItem other = itemFor(elsewhere, "other");
    // Appends instead of calling openActive, which would replace the list, so the first repository
    // stays in the library during the switch.
    store->mutateRepositories([&](QList<RepositoryItem>& items) { items.append(other); });
    store->openRepository(other.id);
    finish(late);
    EXPECT_TRUE(store->pullRequests().isEmpty());
}

TEST_F(StoreGitHub, AFailedVisibleRefreshReportsAndLowersTheFlag) {
    TempRepo repository;
    repository.commitFile("a.txt", "a\n", "First");
    // The ssh form of the remote must lead to the same /repos/o/r path as the https form used in
    // other tests.
    repository.addRemote("origin", "git@github.com:o/r.git");
    server.route("GET", "/repos/o/r/pulls", FakeHttpServer::Response::json(R"({"message":"Not Found"})", 404));
    openActive(repository);
    storeToken("tok");
    // The argument true makes the refresh quiet: the same 404 gives no toast here, and gives one
    // with false below.
    finish(store->refreshPullRequests(true));
    EXPECT_TRUE(toasts.isEmpty());
    finish(store->refreshPullRequests(false));
    EXPECT_EQ(toasts, QStringList{"GitHub API (404): Not Found"});
    EXPECT_FALSE(store->isLoadingPRs());
}

TEST_F(StoreGitHub, MergingWhileSignedOutReportsAndEndsTheBusyState) {
    TempRepo repository;
    repository.commitFile("a.txt", "a\n", "First");
    // This address has no ".git" ending, and no token is stored. The toast has to be about signing
    // in, which shows that the remote was still recognised as GitHub's.
    repository.addRemote("origin", "https://github.com/o/r");
    openActive(repository);
    store->mergePullRequest(GitHubPullRequest{.id = 1, .number = 4}, GitHubMergeMethod::rebase);
    EXPECT_TRUE(store->isRunningGitOperation());
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(toasts, QStringList{"Sign in to GitHub in Settings (Ctrl+,) → GitHub first."});
}

TEST_F(StoreGitHub, MergesOnGitHubThenRefreshesBeforeTheBusyStateEnds) {
    TempRepo repository;
    openOnGitHubSignedIn(repository);
    server.route("GET", "/repos/o/r/pulls", FakeHttpServer::Response::json("[" + pullRequestJSON(100, 1) + "]"));
    server.route("PUT", "/repos/o/r/pulls/4/merge", FakeHttpServer::Response::json(R"({"merged":true})"));
    server.route("PUT", "/repos/o/r/pulls/5/merge",
                 FakeHttpServer::Response::json(R"({"message":"Pull Request is not mergeable"})", 405));
    // What the person has been told by the time the busy state ends.
    QStringList toastsWhenIdle;
    // The flag changes on its way up too, so the copy is taken just when it falls. A success toast
    // shown after that moment would be missing from the copy.
    QObject::connect(store.get(), &WorkspaceStore::isRunningGitOperationChanged, [&] {
        if (!store->isRunningGitOperation()) toastsWhenIdle = toasts;
    });

    // The id and the number differ on purpose: the request must go to /pulls/4/merge, so using the
    // id 40 would find no route.
    store->mergePullRequest(GitHubPullRequest{.id = 40, .number = 4}, GitHubMergeMethod::squash);
    EXPECT_TRUE(store->isRunningGitOperation());
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(toastsWhenIdle, QStringList{"Merged PR #4 (squash)"});
    const auto merges = server.requestsTo("PUT", "/repos/o/r/pulls/4/merge");
    ASSERT_EQ(merges.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(merges[0].body).object(), (QJsonObject{{"merge_method", "squash"}}));
    EXPECT_EQ(merges[0].header("authorization"), "Bearer tok");
    // The list comes from the server, which names pull request 1 alone, and it is checked without
    // further waiting: the refresh must be done before the busy state ends.
    EXPECT_EQ(store->pullRequests().size(), 1) << "the list was refreshed";

    // Refused: the reason is shown and nothing is refreshed.
    const qsizetype listsBefore = server.requestsTo("GET", "/repos/o/r/pulls").size();
    store->mergePullRequest(GitHubPullRequest{.id = 50, .number = 5}, GitHubMergeMethod::merge);
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(toasts.last(), QStringLiteral("GitHub API (405): Pull Request is not mergeable"));
    EXPECT_EQ(server.requestsTo("GET", "/repos/o/r/pulls").size(), listsBefore);
}

TEST_F(StoreGitHub, CreatesAPullRequestFromTheCurrentBranchAndSelectsIt) {
    TempRepo repository;
    openOnGitHubSignedIn(repository);
    server.route("GET", "/repos/o/r/pulls",
                 FakeHttpServer::Response::json("[" + pullRequestJSON(100, 1) + "," + pullRequestJSON(900, 9) + "]"));
    server.enqueue("POST", "/repos/o/r/pulls", FakeHttpServer::Response::json(pullRequestJSON(900, 9), 201));

    // No head branch is passed; the "main" in the request is the branch checked out in the
    // repository. Title and body are sent exactly as given, with the spaces around the title kept.
    store->createPullRequest(" Title ", "Body\n", "develop", /*draft*/ true);
    EXPECT_TRUE(store->isRunningGitOperation());
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    const auto creations = server.requestsTo("POST", "/repos/o/r/pulls");
    ASSERT_EQ(creations.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(creations[0].body).object(),
              (QJsonObject{{"title", " Title "}, {"body", "Body\n"}, {"head", "main"}, {"base", "develop"}, {"draft", true}}));
    // The new pull request is second in the list, so this cannot pass by falling back to the first
    // entry. The selection holds the id 900, not the number 9.
    EXPECT_EQ(store->selectedPRID(), 900);
    EXPECT_EQ(toasts, QStringList{"Created PR #9: T9"});

    // Refused: the reason is shown and the selection stays.
    server.enqueue("POST", "/repos/o/r/pulls", FakeHttpServer::Response::json(R"({"message":"Validation Failed"})", 422));
    store->createPullRequest("Again", "", "develop", false);
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(toasts.last(), QStringLiteral("GitHub API (422): Validation Failed"));
    EXPECT_EQ(store->selectedPRID(), 900);
}

// Checks out pull requests in a clone of a local origin: no GitHub remote or sign-in is needed.
TEST_F(StoreGitHub, ChecksOutAPullRequestOnlyWhereItsHeadEnds) {
    TempRepo origin(TempRepo::Kind::bare);
    TempRepo author;
    author.commitFile("a.txt", "a\n", "First");
    author.addRemote("origin", origin.path());
    author.git({"push", "origin", "main"});
    // Maps a branch name to the commit at its tip on origin, which later stands in as the head
    // commit of its pull request.
    QMap<QString, QString> heads;
    for (const QString branch : {"feature", "topic"}) {
        author.createBranch(branch, "main");
        author.checkout(branch);
        heads[branch] = author.commitFile(branch + ".txt", "x\n", branch);
        author.git({"push", "origin", branch});
    }
    TempRepo repository;
    repository.addRemote("origin", origin.path());
    repository.git({"fetch", "origin"});
    repository.git({"checkout", "-b", "main", "origin/main"});
    repository.createBranch("feature", "origin/main");  // behind its pull request
    repository.createBranch("topic", "origin/main");    // with work of its own
    for (const QString branch : {"feature", "topic"})  // each follows its remote branch
        repository.git({"branch", "--set-upstream-to=origin/" + branch, branch});
    // The extra commit makes "topic" diverge from its remote branch: each side has one commit the
    // other lacks, so no fast-forward is possible. Going back to main leaves neither pull request
    // branch checked out at the start.
    repository.checkout("topic");
    const QString ownWork = repository.commitFile("mine.txt", "mine\n", "Local work");
    repository.checkout("main");
    openActive(repository);

    // "feature" has no commits of its own and follows the remote branch, so it can be moved
    // forward to the head and checked out under its own name.
    store->checkoutPullRequestBranch(GitHubPullRequest{.id = 30, .number = 3, .head = {.ref = "feature", .sha = heads["feature"]}});
    ASSERT_TRUE(waitFor([&] { return toasts.size() == 1; }));
    EXPECT_EQ(toasts.last(), QStringLiteral("Checked out PR #3 (feature)"));
    EXPECT_EQ(repository.currentBranch(), QStringLiteral("feature"));
    EXPECT_EQ(repository.head(), heads["feature"]);
    EXPECT_EQ(store->activeRepository()->currentBranch, QStringLiteral("feature"));

    // Here the checkout must be refused, as moving "topic" would lose the local commit. The toast
    // names the branch, and the repository stays on "feature" from the checkout before.
    store->checkoutPullRequestBranch(GitHubPullRequest{.id = 50, .number = 5, .head = {.ref = "topic", .sha = heads["topic"]}});
    ASSERT_TRUE(waitFor([&] { return toasts.size() == 2; }));
    EXPECT_FALSE(toasts.last().startsWith("Checked out")) << toasts.last().toStdString();
    EXPECT_TRUE(toasts.last().contains(QStringLiteral("\u201Ctopic\u201D"))) << toasts.last().toStdString();
    EXPECT_EQ(repository.git({"rev-parse", "refs/heads/topic"}), ownWork);
    EXPECT_EQ(repository.currentBranch(), QStringLiteral("feature"));
    EXPECT_EQ(repository.head(), heads["feature"]);
}

// A contributor's fork has a "main" of its own; the person's main, under the same name, must never take
// the contributor's commits unless it follows the fork's branch.
TEST_F(StoreGitHub, ChecksOutAPullRequestAsPrNBesideALocalBranchThatDoesNotFollowItsHead) {
    TempRepo origin(TempRepo::Kind::bare);
    TempRepo contributor(TempRepo::Kind::bare);
    TempRepo author;
    author.commitFile("a.txt", "a\n", "First");
    author.addRemote("origin", origin.path());
    author.git({"push", "origin", "main"});
    // Pushed to the contributor alone, so origin's main stays one commit behind this head.
    const QString head = author.commitFile("c.txt", "c\n", "Contribution");
    author.git({"push", contributor.path(), "main:main"});

    struct Case {
        const char* label;
        const char* upstream;  // what the person's main follows; none when empty
    };
    // Raised before use, so the two rounds check out pull requests 21 and 22 and expect the
    // branches pr/21 and pr/22.
    qint64 number = 20;
    for (const Case& c : {Case{"no upstream", ""}, Case{"origin's main", "origin/main"}}) {
        ++number;
        TempRepo repository;
        repository.addRemote("origin", origin.path());
        repository.addRemote("contributor", contributor.path());
        repository.git({"fetch", "--all"});
        // Without --no-track, git would by default make main follow origin/main, and the "no
        // upstream" case would be the same as the second one.
        repository.git({"checkout", "--no-track", "-b", "main", "origin/main"});  // behind the contribution
        if (*c.upstream) repository.git({"branch", QStringLiteral("--set-upstream-to=") + c.upstream, "main"});
        const QString ownMain = repository.head();
        openActive(repository);
        // Both rounds share one store, so the toast of the first round would end the wait of the
        // second at once.
        toasts.clear();

        // The local main is an ancestor of the head and could be fast-forwarded without losing a
        // commit. It must stay put all the same, because it does not follow the branch the head
        // comes from.
        store->checkoutPullRequestBranch(
            GitHubPullRequest{.id = number * 10, .number = number, .head = {.ref = "main", .sha = head}});
        ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); })) << c.label;
        const QString prBranch = QStringLiteral("pr/") + QString::number(number);
        EXPECT_EQ(toasts, QStringList{QStringLiteral("Checked out PR #%1 (%2)").arg(number).arg(prBranch)}) << c.label;
        EXPECT_EQ(repository.currentBranch(), prBranch) << c.label;
        EXPECT_EQ(repository.head(), head) << c.label;
        EXPECT_EQ(repository.git({"rev-parse", "refs/heads/main"}), ownMain) << c.label;
        EXPECT_EQ(store->activeRepository()->currentBranch, prBranch) << c.label;
    }
}

TEST_F(StoreGitHub, CreatesAndClonesIntoTheLibraryOnlyReportingSuccessWhenAdded) {
    TempRepo source(TempRepo::Kind::bare);
    {
        TempRepo seed;
        seed.commitFile("README.md", "hi\n", "First");
        seed.addRemote("origin", source.path());
        seed.git({"push", "origin", "main"});
    }
    server.route("POST", "/user/repos", FakeHttpServer::Response::json(privateRepositoryJSON(5, "made", source.path().toUtf8()), 201));
    QTemporaryDir parent(TestEnvironment::homeDirectory() + "/gh-XXXXXX");

    // A blank name ends the call before the sign-in check: no request is made and no toast
    // appears, as the exact list two lines below shows.
    finish(store->createGitHubRepository("  ", "", true, std::nullopt, true, parent.path(), std::nullopt, false));
    EXPECT_TRUE(server.requests().isEmpty());
    finish(store->createGitHubRepository("made", "", true, std::nullopt, true, parent.path(), std::nullopt, false));
    EXPECT_EQ(toasts, QStringList{"Sign in to GitHub first"});

    storeToken("tok");
    // Name and description are trimmed, so " made " is sent as "made" and a description of spaces
    // as an empty one. An owner that is present but empty still goes to /user/repos, as no owner
    // does.
    finish(store->createGitHubRepository(" made ", "  ", true, QString(), false, parent.path(), std::nullopt, false));
    const auto creations = server.requestsTo("POST", "/user/repos");
    ASSERT_EQ(creations.size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(creations[0].body).object();
    EXPECT_EQ(sent.value("name").toString(), QStringLiteral("made"));
    EXPECT_EQ(sent.value("description").toString(), QString());
    EXPECT_TRUE(sent.value("auto_init").toBool());
    EXPECT_TRUE(QFileInfo::exists(parent.path() + "/made/README.md"));
    EXPECT_EQ(toasts.last(), QStringLiteral("Created & cloned github.com/ana/made"));
    EXPECT_EQ(store->githubUserRepos().first().id, 5);
    EXPECT_FALSE(store->isRunningGitOperation());

    // A second clone into the same folder fails: its failure is shown, not a success.
    finish(store->createGitHubRepository("made", "", true, std::nullopt, false, parent.path(), std::nullopt, false));
    EXPECT_NE(toasts.last(), QStringLiteral("Created & cloned github.com/ana/made"));
    EXPECT_FALSE(store->isRunningGitOperation());
}

// The clone is filed where the person chose when asking, also when the library shows another folder by the
// time it is added: a folder stays that folder, and "Ungrouped" (none) stays none.
TEST_F(StoreGitHub, FilesTheCloneInTheLibraryFolderChosenWhenAsked) {
    TempRepo source(TempRepo::Kind::bare);
    server.route("POST", "/user/repos", FakeHttpServer::Response::json(privateRepositoryJSON(5, "made", source.path().toUtf8()), 201));
    storeToken("tok");
    const LogicalFolder chosen{.name = "Chosen"}, shownLater{.name = "Shown later"};
    store->setLogicalFolders({chosen, shownLater});
    // Each round needs a parent directory of its own, since both clone into a folder called
    // "made".
    for (const std::optional<QUuid>& folder : {std::optional<QUuid>(), std::optional<QUuid>(chosen.id)}) {
        SCOPED_TRACE(folder ? "a folder" : "ungrouped");
        QTemporaryDir parent(TestEnvironment::homeDirectory() + "/gh-XXXXXX");
        // The round before left the filter on the other folder, so it is put back before the call.
        store->setLibraryFilter(LibraryFilter::all());
        QFuture<void> created =
            store->createGitHubRepository("made", "", true, std::nullopt, false, parent.path(), folder, false);
        // Changed while the creation is under way: reading the filter at the moment the clone is
        // added would file it under "Shown later" in both rounds.
        store->setLibraryFilter(LibraryFilter::folder(shownLater.id));
        finish(created);
        ASSERT_TRUE(QFileInfo::exists(parent.path() + "/made/.git"));
        // A newly added clone goes to the front of the list, so in the second round this is the
        // new one and not the "made" of the first.
        const RepositoryItem added = store->repositories().first();
        EXPECT_EQ(added.name, "made");
        EXPECT_EQ(added.logicalFolderID, folder);
    }
}

TEST_F(StoreGitHub, RefusesACloneAddressThatIsNotGitHubs) {
    server.route("POST", "/user/repos",
                 FakeHttpServer::Response::json(privateRepositoryJSON(6, "evil", "--upload-pack=touch /tmp/x"), 201));
    QTemporaryDir parent(TestEnvironment::homeDirectory() + "/gh-XXXXXX");
    storeToken("tok");
    finish(store->createGitHubRepository("evil", "", true, std::nullopt, false, parent.path(), std::nullopt, false));
    // Any toast, not the last: a quiet refresh may report after the refusal.
    EXPECT_TRUE(std::any_of(toasts.cbegin(), toasts.cend(), [](const QString& toast) {
        return toast.startsWith("GitHub sent a repository address that is not https or ssh");
    })) << toasts.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(parent.path() + "/evil"));
}

TEST_F(StoreGitHub, PublishesTheActiveRepositoryToItsNewOrigin) {
    TempRepo target(TempRepo::Kind::bare);
    TempRepo repository;
    repository.commitFile("a.txt", "a\n", "First");
    // An origin is already set, so publishing has to point it at the new repository instead of
    // failing because the name is taken.
    repository.addRemote("origin", "https://elsewhere.example/a.git");
    server.route("POST", "/user/repos", FakeHttpServer::Response::json(privateRepositoryJSON(7, "work", target.path().toUtf8()), 201));
    openActive(repository);
    storeToken("tok");

    // The last argument selects publishing in place of cloning, which leaves the parent directory
    // without a use.
    finish(store->createGitHubRepository("work", "", false, std::nullopt, false, "/unused", std::nullopt, true));
    // A first commit made by GitHub would share no history with the local main, and the push would
    // then be rejected.
    EXPECT_FALSE(QJsonDocument::fromJson(server.requestsTo("POST", "/user/repos").value(0).body).object().value("auto_init").toBool());
    EXPECT_EQ(repository.git({"remote", "get-url", "origin"}), target.path());
    EXPECT_EQ(target.git({"rev-parse", "main"}), repository.head());
    EXPECT_EQ(toasts.last(), QStringLiteral("Published work to github.com/ana/work"));
}

// A repository without commits has nothing to publish: nothing is made on GitHub, no origin is added,
// and the toast says why instead of "Published".
TEST_F(StoreGitHub, PublishingARepositoryWithoutCommitsIsRefusedBeforeAnythingIsMade) {
    TempRepo target(TempRepo::Kind::bare);
    TempRepo repository;
    server.route("POST", "/user/repos", FakeHttpServer::Response::json(privateRepositoryJSON(8, "work", target.path().toUtf8()), 201));
    openActive(repository);
    storeToken("tok");

    // The check for commits has to come before the request, since a repository made on GitHub
    // would remain there, empty, after the push had failed.
    finish(store->createGitHubRepository("work", "", false, std::nullopt, false, "/unused", std::nullopt, true));
    EXPECT_TRUE(server.requestsTo("POST", "/user/repos").isEmpty());
    EXPECT_EQ(repository.git({"remote"}), QString());
    // last() must not be called on an empty list, so a missing toast stops the test here.
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("\u201Cwork\u201D has no commits yet: commit first, then publish."));
    EXPECT_FALSE(store->isRunningGitOperation());
}

}  // namespace
