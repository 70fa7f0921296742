#include "StoreActionTestSupport.h"
#include "TransferTestSupport.h"

#include "Core/State/PublishToNewRemote.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <optional>

using Status = GitTransferOperationState::Status;

namespace {

const QString pullSymbol = QStringLiteral("arrow.down.to.line");
const QString pullRebaseSymbol = QStringLiteral("arrow.trianglehead.2.clockwise.rotate.90");
const QString pushSymbol = QStringLiteral("arrow.up.to.line");

// The active repository `repo` tracks main of a bare "origin"; `other` is a second clone of origin that
// stands for everyone else pushing to it.
class RemotesTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        repo.commitFile("a.txt", "base\n", "Base");
        repo.addRemote("origin", origin.path());
        repo.git({"push", "--quiet", "-u", "origin", "main"});
        other.git({"clone", "--quiet", origin.path(), "."});
        recording.emplace(*store);
        refreshAndWait(*store);
    }

    // A commit made in the other clone on top of origin's main and pushed there; answers its id.
    QString pushedElsewhere(const QString& subject) {
        other.git({"fetch", "--quiet", "origin"});
        other.git({"reset", "--hard", "--quiet", "origin/main"});
        const QString sha = other.commitFile(subject + ".txt", subject.toUtf8() + "\n", subject);
        other.git({"push", "--quiet", "origin", "HEAD:main"});
        return sha;
    }

    QString originRef(const QString& ref) const {
        const auto run = origin.runGit({"rev-parse", "--verify", "--quiet", ref});
        return run.exitCode == 0 ? QString::fromUtf8(run.standardOutput).trimmed() : QString();
    }

    QString upstreamOf(const QString& branch) const {
        const auto run = repo.runGit({"rev-parse", "--abbrev-ref", branch + "@{upstream}"});
        return run.exitCode == 0 ? QString::fromUtf8(run.standardOutput).trimmed() : QString();
    }

    // Starts a transfer and waits for its end; answers how it ended.
    std::optional<Status> transfer(const std::function<void()>& start) {
        recording->transfers.clear();
        recording->toasts.clear();
        start();
        EXPECT_TRUE(waitFor([&] { return idle(*store); }));
        if (recording->transfers.isEmpty() || !recording->transfers.last()) return std::nullopt;
        return recording->transfers.last()->status;
    }

    // The record as it was first published.
    GitTransferOperationState startedRecord() const {
        if (recording->transfers.isEmpty() || !recording->transfers.first()) {
            ADD_FAILURE() << "no transfer record";
            return {};
        }
        return *recording->transfers.first();
    }

    void expectRecordTexts(const QString& title, const QString& summary, const QString& symbol,
                           const std::string& label) const {
        const GitTransferOperationState started = startedRecord();
        EXPECT_EQ(started.title, title) << label;
        EXPECT_EQ(started.commandSummary, summary) << label;
        EXPECT_EQ(started.symbol, symbol) << label;
    }

    void expectOnlyToast(const QString& title, const std::string& label) const {
        ASSERT_EQ(recording->toasts.size(), 1) << label;
        expectSuccess(recording->toasts.first(), title, QStringLiteral("checkmark.circle.fill"));
    }

    QStringList remotesListing() const { return repo.git({"remote", "-v"}).split('\n'); }

    TempRepo origin{TempRepo::Kind::bare};
    TempRepo other{TempRepo::Kind::empty};
    std::optional<TransferRecording> recording;
};

} // namespace

TEST_F(RemotesTest, EachOneClickActionRunsItsTransferAndWordsIt) {
    struct Case {
        QString action;
        QString title;
        QString summary;
        QString symbol;
        QString successTitle;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    QString remoteOne;
    const QList<Case> cases{
        {"Fetch", "Fetching remotes", "git fetch --all --prune --progress", "arrow.down.circle", "Fetched all remotes",
         [&] { remoteOne = pushedElsewhere("Remote one"); },
         [&] {
             EXPECT_EQ(repo.git({"rev-parse", "origin/main"}), remoteOne);
             EXPECT_EQ(repo.logSubjects(), QStringList{"Base"}) << "a fetch leaves main alone";
         }},
        {"Pull", "Pulling main", "git pull --progress", pullSymbol, "Pulled main", [] {},
         [&] { EXPECT_EQ(repo.head(), remoteOne); }},
        {"PullRebase", "Pulling main (rebase)", "git pull --rebase --progress", pullRebaseSymbol,
         "Pulled main with rebase",
         [this] {
             repo.commitFile("local.txt", "local\n", "Local two");
             pushedElsewhere("Remote two");
         },
         [this] {
             EXPECT_EQ(repo.logSubjects(), (QStringList{"Local two", "Remote two", "Remote one", "Base"}));
             EXPECT_EQ(repo.git({"rev-list", "--merges", "HEAD"}), QString()) << "rebased, not merged";
         }},
        {"Push", "Pushing main", "git push --progress", pushSymbol, "Pushed main", [] {},
         [this] { EXPECT_EQ(originRef("refs/heads/main"), repo.head()); }},
    };
    for (const Case& c : cases) {
        const std::string label = c.action.toStdString();
        c.prepare();
        EXPECT_EQ(transfer([&] { store->performRemoteAction(c.action); }), Status::succeeded) << label;
        expectRecordTexts(c.title, c.summary, c.symbol, label);
        expectOnlyToast(c.successTitle, label);
        c.check();
    }
}

// Judged by what git left: HEAD where it was after a pull, the remote's branch where it was after a push,
// and no remote to fetch from; git exits 0 in each case.
TEST_F(RemotesTest, ATransferThatChangedNothingSaysSo) {
    struct Case {
        const char* label;
        std::function<void()> start;
        QString outcome;
    };
    const QList<Case> cases{
        {"pull", [&] { store->performRemoteAction("Pull"); }, "Already up to date with origin/main"},
        {"pull with rebase", [&] { store->performRemoteAction("PullRebase"); }, "Already up to date with origin/main"},
        {"pull with options", [&] { store->pullWithOptions("origin", QStringLiteral("main"), false, false); },
         "Already up to date with origin/main"},
        {"push", [&] { store->performRemoteAction("Push"); }, "Nothing to push: origin is up to date with main"},
        {"push with options", [&] { store->pushWithOptions("origin", "main", false, false, false); },
         "Nothing to push: origin is up to date with main"},
    };
    const QString head = repo.head();
    for (const Case& c : cases) {
        EXPECT_EQ(transfer(c.start), Status::succeeded) << c.label;
        expectOnlyToast(c.outcome, c.label);
        EXPECT_EQ(repo.head(), head) << c.label;
        EXPECT_EQ(originRef("refs/heads/main"), head) << c.label;
    }

    repo.git({"remote", "remove", "origin"});
    refreshAndWait(*store);
    EXPECT_EQ(transfer([&] { store->performRemoteAction("Fetch"); }), Status::succeeded);
    expectOnlyToast("No remote to fetch", "fetch");
}

TEST_F(RemotesTest, AnyOtherActionNameDoesNothing) {
    QSignalSpy busy(store.get(), &WorkspaceStore::isRunningGitOperationChanged);
    EXPECT_TRUE(showsNoToast([&] {
        for (const QString& name : {QStringLiteral("Fetch "), QStringLiteral("fetch"), QStringLiteral("PUSH"),
                                    QStringLiteral("Pull Rebase"), QString()})
            store->performRemoteAction(name);
    }));
    EXPECT_FALSE(store->activeTransferOperation());
    EXPECT_EQ(busy.count(), 0);
}

TEST_F(RemotesTest, WithoutAnActiveRepositoryNothingStarts) {
    store->setActiveRepositoryID(std::nullopt);
    QSignalSpy busy(store.get(), &WorkspaceStore::isRunningGitOperationChanged);
    EXPECT_TRUE(showsNoToast([&] {
        store->performRemoteAction(QStringLiteral("Push"));
        store->performConfirmedForcePush(true);
        store->pullWithOptions(QStringLiteral("origin"), std::nullopt, false, false);
        store->pushWithOptions(QStringLiteral("origin"), QStringLiteral("main"), false, false, false);
        store->addRemote(QStringLiteral("upstream"), other.path());
        store->removeRemote(QStringLiteral("origin"));
        store->updateRemoteURL(QStringLiteral("origin"), other.path());
    }));
    EXPECT_FALSE(store->activeTransferOperation());
    EXPECT_EQ(busy.count(), 0);
    EXPECT_EQ(repo.git({"remote"}), QStringLiteral("origin"));
    EXPECT_EQ(repo.git({"remote", "get-url", "origin"}), origin.path());
}

TEST_F(RemotesTest, PushingABranchWithoutUpstreamPublishesItToTheOnlyRemote) {
    repo.git({"remote", "rename", "origin", "upstream"});
    repo.createBranch("feature");
    repo.checkout("feature");
    repo.commitFile("f.txt", "feature\n", "Feature work");
    refreshAndWait(*store);

    EXPECT_EQ(transfer([&] { store->performRemoteAction(QStringLiteral("Push")); }), Status::succeeded);
    expectRecordTexts("Pushing feature", "git push --progress", pushSymbol, "push");
    EXPECT_EQ(originRef("refs/heads/feature"), repo.head());
    EXPECT_EQ(upstreamOf("feature"), QStringLiteral("upstream/feature"));
}

// Git pushes onto an upstream of another name where push.default says so.
TEST_F(RemotesTest, PushingABranchWhoseUpstreamHasAnotherNameUpdatesThatUpstreamWhenPushDefaultSaysSo) {
    repo.git({"config", "push.default", "upstream"});
    repo.createBranch("local-name");
    repo.checkout("local-name");
    repo.git({"push", "--quiet", "origin", "local-name:remote-name"});
    repo.git({"branch", "--set-upstream-to=origin/remote-name", "local-name"});
    refreshAndWait(*store);

    struct Case {
        const char* name;
        std::function<void()> push;
    };
    const QList<Case> routes{
        {"one-click push", [&] { store->performRemoteAction(QStringLiteral("Push")); }},
        {"push with options", [&] { store->pushWithOptions("origin", "local-name", false, false, false); }},
        {"push with options, upstream set again",
         [&] { store->pushWithOptions("origin", "local-name", true, false, false); }},
    };
    for (const Case& route : routes) {
        repo.commitFile(QString::fromUtf8(route.name) + ".txt", "x\n", route.name);
        EXPECT_EQ(transfer(route.push), Status::succeeded) << route.name;
        EXPECT_EQ(originRef("refs/heads/remote-name"), repo.head()) << route.name;
        EXPECT_EQ(originRef("refs/heads/local-name"), QString()) << route.name << ": no branch of the local name";
        EXPECT_EQ(upstreamOf("local-name"), QStringLiteral("origin/remote-name")) << route.name;
    }
}

TEST_F(RemotesTest, AConfirmedForcePushReplacesTheRemoteBranchUnlessTheLeaseSaysOtherwise) {
    struct Case {
        bool withLease;
        bool remoteMovedSinceFetch;
        QString title;
        QString summary;
        QString successTitle;
        bool replaces;
    };
    const QList<Case> cases{
        {true, false, "Force-pushing main (lease)", "git push --force-with-lease --progress",
         "Force-pushed main (--force-with-lease)", true},
        {true, true, "Force-pushing main (lease)", "git push --force-with-lease --progress", {}, false},
        {false, true, "Force-pushing main", "git push --force --progress", "Force-pushed main (--force)", true},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string label = c.title.toStdString() + (c.remoteMovedSinceFetch ? ", remote moved" : "");
        repo.git({"fetch", "--quiet", "origin"});
        repo.git({"reset", "--hard", "--quiet", "origin/main"});
        repo.commitFile("r.txt", QByteArray::number(++round), "Published");
        repo.git({"push", "--quiet", "origin", "main"});
        repo.git({"commit", "--quiet", "--amend", "-m", "Rewritten"});
        const QString remoteBefore = c.remoteMovedSinceFetch ? pushedElsewhere(QStringLiteral("Elsewhere %1").arg(round))
                                                             : originRef("refs/heads/main");

        const auto status = transfer([&] { store->performConfirmedForcePush(c.withLease); });
        expectRecordTexts(c.title, c.summary, QStringLiteral("arrow.up.to.line.circle"), label);
        if (c.replaces) {
            EXPECT_EQ(status, Status::succeeded) << label;
            expectOnlyToast(c.successTitle, label);
            EXPECT_EQ(originRef("refs/heads/main"), repo.head()) << label;
        } else {
            EXPECT_EQ(status, Status::failed) << label;
            EXPECT_TRUE(recording->toasts.isEmpty()) << label << ": the failed record is the report";
            EXPECT_EQ(originRef("refs/heads/main"), remoteBefore) << label;
        }
    }
}

TEST_F(RemotesTest, PullWithOptionsWordsAndRunsWhatWasChosen) {
    struct Case {
        QString remote;
        std::optional<QString> branch;
        bool rebase;
        bool ffOnly;
        bool localCommit;  // a commit of our own, so the histories have diverged
        QString title;
        QString summary;
        QString symbol;
        std::optional<QString> successTitle;  // none: git refuses
    };
    const QList<Case> cases{
        {"origin", std::nullopt, false, false, false, "Pulling origin", "git pull origin", pullSymbol, "Pulled from origin"},
        {"origin", "main", true, true, false, "Pulling origin/main (rebase)", "git pull --rebase --ff-only origin main",
         pullRebaseSymbol, "Pulled from origin/main"},
        {"", "main", false, false, false, "Pulling /main", "git pull  main", pullSymbol, "Pulled from /main"},
        {"origin", "main", true, false, true, "Pulling origin/main (rebase)", "git pull --rebase origin main",
         pullRebaseSymbol, "Pulled from origin/main"},
        {"origin", "main", false, true, true, "Pulling origin/main", "git pull --ff-only origin main", pullSymbol,
         std::nullopt},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string label = c.summary.toStdString() + (c.localCommit ? ", diverged" : "");
        repo.git({"reset", "--hard", "--quiet", "origin/main"});
        if (c.localCommit) repo.commitFile("local.txt", QByteArray::number(++round), "Local");
        const QString localHead = repo.head();
        const QString pushed = pushedElsewhere(QStringLiteral("Remote %1").arg(++round));

        const auto status = transfer([&] { store->pullWithOptions(c.remote, c.branch, c.rebase, c.ffOnly); });
        expectRecordTexts(c.title, c.summary, c.symbol, label);
        if (!c.successTitle) {
            EXPECT_EQ(status, Status::failed) << label;
            EXPECT_EQ(repo.head(), localHead) << label;
            continue;
        }
        EXPECT_EQ(status, Status::succeeded) << label;
        expectOnlyToast(*c.successTitle, label);
        if (c.localCommit) {
            EXPECT_EQ(repo.git({"rev-parse", "HEAD~1"}), pushed) << label << ": our commit on top of theirs";
        } else {
            EXPECT_EQ(repo.head(), pushed) << label;
        }
    }
}

TEST_F(RemotesTest, APullThatStopsOnConflictsIsReloadedWithItsOperationInProgress) {
    struct Case {
        QString action;
        RepositoryOperationState state;
    };
    repo.git({"config", "pull.rebase", "false"});
    int round = 0;
    for (const Case& c : {Case{"Pull", RepositoryOperationState::merging},
                          Case{"PullRebase", RepositoryOperationState::rebasing}}) {
        const std::string label = c.action.toStdString();
        repo.git({"reset", "--hard", "--quiet", "origin/main"});
        repo.commitFile("a.txt", "ours " + QByteArray::number(++round) + "\n", "Ours");
        other.git({"fetch", "--quiet", "origin"});
        other.git({"reset", "--hard", "--quiet", "origin/main"});
        other.commitFile("a.txt", "theirs " + QByteArray::number(round) + "\n", "Theirs");
        other.git({"push", "--quiet", "origin", "HEAD:main"});
        refreshAndWait(*store);

        EXPECT_EQ(transfer([&] { store->performRemoteAction(c.action); }), Status::failed) << label;
        EXPECT_EQ(store->activeOperationState(), c.state) << label << ": shown with the failure";
        const QList<FileChange> files = active().workingCopyFiles;
        EXPECT_TRUE(std::any_of(files.cbegin(), files.cend(), [](const FileChange& file) {
            return file.path == QStringLiteral("a.txt") && file.status == FileStatus::conflicted;
        })) << label;
        repo.git({c.state == RepositoryOperationState::merging ? "merge" : "rebase", "--abort"});
    }
}

TEST_F(RemotesTest, PushWithOptionsWordsAndRunsWhatWasChosen) {
    repo.createBranch("topic");
    repo.checkout("topic");
    repo.commitFile("t.txt", "topic\n", "Topic");
    repo.tag("v1");

    EXPECT_EQ(transfer([&] { store->pushWithOptions("origin", "topic", true, true, true); }), Status::succeeded);
    expectRecordTexts("Pushing topic → origin", "git push -u --force-with-lease --tags origin topic", pushSymbol, "all");
    expectOnlyToast("Pushed topic to origin", "all");
    EXPECT_EQ(originRef("refs/heads/topic"), repo.head());
    EXPECT_EQ(originRef("refs/tags/v1"), repo.head());
    EXPECT_EQ(upstreamOf("topic"), QStringLiteral("origin/topic"));

    repo.checkout("main");
    repo.commitFile("m.txt", "main\n", "Main");
    repo.tag("v2");
    EXPECT_EQ(transfer([&] { store->pushWithOptions("origin", "main", false, false, false); }), Status::succeeded);
    expectRecordTexts("Pushing main → origin", "git push origin main", pushSymbol, "none");
    EXPECT_EQ(originRef("refs/heads/main"), repo.head());
    EXPECT_EQ(originRef("refs/tags/v2"), QString()) << "tags only when asked";
}

TEST_F(RemotesTest, NamesThatGitWouldReadAsOptionsAreRefusedWithAToastThatSaysWhy) {
    const QString mainBefore = originRef("refs/heads/main");
    const QStringList remotesBefore = remotesListing();
    const QString command = QStringLiteral("--upload-pack=touch owned");
    struct Case {
        const char* name;
        std::function<void(WorkspaceStore&)> act;
        bool isTransfer;
    };
    const QList<Case> cases{
        {"pull remote", [&](WorkspaceStore& s) { s.pullWithOptions(command, std::nullopt, false, false); }, true},
        {"pull branch", [](WorkspaceStore& s) { s.pullWithOptions("origin", QStringLiteral("--rebase=x"), false, false); }, true},
        {"push remote", [](WorkspaceStore& s) { s.pushWithOptions("--receive-pack=touch owned", "main", false, false, false); }, true},
        {"push branch", [](WorkspaceStore& s) { s.pushWithOptions("origin", "--delete", false, false, false); }, true},
        {"add name", [&](WorkspaceStore& s) { s.addRemote(" --bad ", other.path()); }, false},
        {"add URL", [&](WorkspaceStore& s) { s.addRemote("up", command); }, false},
        {"remove", [](WorkspaceStore& s) { s.removeRemote("--origin"); }, false},
        {"set URL", [](WorkspaceStore& s) { s.updateRemoteURL("origin", "-https://user:s3cret@example.invalid/r.git"); }, false},
    };
    for (const Case& c : cases) {
        recording->toasts.clear();
        if (c.isTransfer) {
            EXPECT_EQ(transfer([&] { c.act(*store); }), Status::failed) << c.name;
        } else {
            c.act(*store);
            ASSERT_TRUE(waitFor([&] { return !recording->toasts.isEmpty(); })) << c.name;
        }
        ASSERT_EQ(recording->toasts.size(), 1) << c.name;
        const ToastMessage& refused = recording->toasts.first();
        expectFailure(refused);
        EXPECT_TRUE(refused.title.contains(QStringLiteral("would read as an option"))) << c.name << ": " << refused.title.toStdString();
        EXPECT_FALSE(refused.title.contains(QStringLiteral("s3cret"))) << c.name;
    }
    EXPECT_EQ(originRef("refs/heads/main"), mainBefore);
    EXPECT_EQ(remotesListing(), remotesBefore);
    EXPECT_FALSE(repo.fileExists("owned"));
    EXPECT_FALSE(origin.fileExists("owned"));
}

TEST_F(RemotesTest, ChangesTheRemoteListAndReloadsItBeforeTheRepository) {
    ASSERT_TRUE(waitFor([&] { return !store->activeRemotes().isEmpty(); }));  // the set-up refresh's load
    QStringList events;
    QObject::connect(store.get(), &WorkspaceStore::activeRemotesChanged, store.get(), [&] { events << "remotes"; });
    QObject::connect(store.get(), &WorkspaceStore::repositoriesChanged, store.get(), [&] { events << "repository"; });
    const auto remoteNames = [&] {
        QStringList names;
        for (const GitRemote& remote : store->activeRemotes()) names << remote.name;
        return names;
    };

    expectSuccess(toastAfter([&] { store->addRemote(QStringLiteral(" upstream\t"), " " + other.path() + "\t "); }),
                  QStringLiteral("Added remote “ upstream\t”"), QStringLiteral("cloud.fill"));
    EXPECT_EQ(repo.git({"remote", "get-url", "upstream"}), other.path());
    EXPECT_EQ(remoteNames(), (QStringList{"origin", "upstream"}));
    ASSERT_TRUE(events.contains("remotes") && events.contains("repository"));
    EXPECT_LT(events.indexOf("remotes"), events.indexOf("repository")) << events.join(' ').toStdString();

    const QString secretURL = QStringLiteral("https://user:s3cret@example.invalid/r.git");
    expectSuccess(toastAfter([&] { store->updateRemoteURL(QStringLiteral("upstream"), "  " + secretURL + " "); }),
                  QStringLiteral("Updated URL for “upstream”"), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(repo.git({"remote", "get-url", "upstream"}), secretURL);

    expectSuccess(toastAfter([&] { store->removeRemote(QStringLiteral("upstream")); }),
                  QStringLiteral("Removed remote “upstream”"), QStringLiteral("trash"));
    EXPECT_EQ(repo.git({"remote"}), QStringLiteral("origin"));
    EXPECT_EQ(remoteNames(), QStringList{"origin"});
}

// A push URL that was the old URL moves with the edit. One set apart on purpose (the "no_push" guard,
// mirrors) stays where it points, and the toast says which stayed.
TEST_F(RemotesTest, EditingARemotesURLMovesOnlyThePushURLsThatWereTheOldURL) {
    const QString old = origin.path();
    const QString edited = other.path();
    struct Case {
        const char* what;
        QStringList pushURLs;  // set before the edit
        QStringList after;     // where pushes go after it
        QString toast;
    };
    const QString updated = QStringLiteral("Updated URL for “origin”");
    for (const Case& c :
         {Case{"no push URL of its own", {}, {edited}, updated},
          Case{"a push URL that was the old URL", {old}, {edited}, updated},
          Case{"the no_push guard", {"no_push"}, {"no_push"}, updated + "; kept push URL no_push"},
          Case{"two mirrors", {"/mirror-a.git", "/mirror-b.git"}, {"/mirror-a.git", "/mirror-b.git"},
               updated + "; kept push URLs /mirror-a.git, /mirror-b.git"},
          Case{"the old URL and a mirror", {old, "/mirror-a.git"}, {edited, "/mirror-a.git"},
               updated + "; kept push URL /mirror-a.git"}}) {
        repo.git({"remote", "set-url", "origin", old});
        repo.runGit({"config", "--unset-all", "remote.origin.pushurl"});
        for (const QString& url : c.pushURLs) repo.git({"config", "--add", "remote.origin.pushurl", url});

        expectSuccess(toastAfter([&] { store->updateRemoteURL(QStringLiteral("origin"), edited); }), c.toast,
                      QStringLiteral("checkmark.circle.fill"));
        EXPECT_EQ(repo.git({"remote", "get-url", "origin"}), edited) << c.what;
        EXPECT_EQ(repo.git({"remote", "get-url", "--push", "--all", "origin"}), c.after.join('\n')) << c.what;
    }
}

// Publishing onto an existing origin points its URL at the new repository; the push URLs set apart stay.
TEST_F(RemotesTest, PublishingOntoAnExistingOriginKeepsItsOwnPushURLs) {
    TempRepo published(TempRepo::Kind::bare);
    repo.git({"config", "--add", "remote.origin.pushurl", "no_push"});
    const RepositoryItem item = *store->activeRepository();

    EXPECT_THROW(publishToNewRemote(*store->actorFor(item), item, published.path()), GitCLIError)
        << "the guard keeps pushes from going anywhere";
    EXPECT_EQ(repo.git({"remote", "get-url", "origin"}), published.path());
    EXPECT_EQ(repo.git({"remote", "get-url", "--push", "--all", "origin"}), "no_push");
}

TEST_F(RemotesTest, AChangeGitRefusesShowsGitsMessageAndReloadsNothing) {
    ASSERT_TRUE(waitFor([&] { return !store->activeRemotes().isEmpty(); }));  // the set-up refresh's load
    const QStringList before = remotesListing();
    QSignalSpy remoteReloads(store.get(), &WorkspaceStore::activeRemotesChanged);
    QSignalSpy reloads(store.get(), &WorkspaceStore::repositoriesChanged);

    struct Case {
        const char* name;
        std::function<void()> act;
        QString gitSays;
    };
    const QList<Case> cases{
        {"remove a remote that is not there", [&] { store->removeRemote(QStringLiteral("nothere")); }, "No such remote"},
        {"add a name that exists", [&] { store->addRemote(QStringLiteral("origin"), other.path()); }, "already exists"},
        {"set the URL of a remote that is not there", [&] { store->updateRemoteURL(QStringLiteral("nothere"), other.path()); },
         "No such remote"},
    };
    for (const Case& c : cases) {
        const ToastMessage failed = toastAfter(c.act);
        expectFailure(failed);
        EXPECT_TRUE(failed.title.contains(c.gitSays)) << c.name << ": " << failed.title.toStdString();
    }
    EXPECT_EQ(remotesListing(), before);
    EXPECT_EQ(remoteReloads.count(), 0);
    EXPECT_EQ(reloads.count(), 0);
}

TEST_F(RemotesTest, ATransferToAURLNeverShowsItsCredentials) {
    const QString url = QStringLiteral("https://user:s3cret@127.0.0.1:9/none.git");

    EXPECT_EQ(transfer([&] { store->pullWithOptions(url, QStringLiteral("main"), false, false); }), Status::failed);
    EXPECT_EQ(startedRecord().title, QStringLiteral("Pulling https://***@127.0.0.1:9/none.git/main"));
    for (const auto& record : recording->transfers) {
        if (!record) continue;
        const QString texts = QStringList{record->title, record->commandSummary, record->phaseText,
                                          record->logLines.join('\n'), record->errorMessage.value_or(QString())}
                                  .join('\n');
        EXPECT_FALSE(texts.contains(QStringLiteral("s3cret"))) << texts.toStdString();
    }
    for (const ToastMessage& toast : recording->toasts) EXPECT_FALSE(toast.title.contains(QStringLiteral("s3cret")));
}
