#include "AISettingsTestSupport.h"
#include "TransferTestSupport.h"

#include "../GitEngine/SubmoduleTestRepos.h"
#include "Core/GitHub/GitHubKeychainStore.h"
#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabRepositoryURL.h"
#include "support/FakeHttpServer.h"

#include <QSettings>
#include <QTemporaryDir>

#include <functional>

namespace {

class RepositorySwitch;

struct SwitchCase {
    const char* name;
    // Readies `a` before it is opened, then the store once `a` is shown.
    std::function<void(RepositorySwitch&)> prepare;
    std::function<void(RepositorySwitch&)> whenOpened;
    std::function<void(RepositorySwitch&)> work;
    // Whether the work has been reported.
    std::function<bool(const RepositorySwitch&)> ended;
    // What the person sees and what git holds afterwards, `b` still shown.
    std::function<void(RepositorySwitch&)> check;
    // What the person does in `b` while the work still runs, when anything.
    std::function<void(RepositorySwitch&)> inB{};
};

// Two repositories in the library: `a`, on its branch "feature-a", where the work runs, and `b`, on "main".
// Each case starts its work in `a` and opens `b` before the work can end (what follows the work's wait runs
// on the main thread, which the test holds until `b` is shown), then types a draft into `b`'s commit box.
class RepositorySwitch : public StoreTest, public testing::WithParamInterface<SwitchCase> {
public:
    RepositorySwitch() {
        a.commitFile("a.txt", "a\n", "Start a");
        a.createBranch("feature-a");
        a.checkout("feature-a");
        b.commitFile("b.txt", "b\n", "Start b");
        QObject::connect(&store, &WorkspaceStore::toastChanged, [this] {
            if (store.toast()) toasts.append(*store.toast());
        });
        const RepositoryItem itemA = itemFor(a, "a"), itemB = itemFor(b, "b");
        aID = itemA.id;
        bID = itemB.id;
        store.setRepositories({itemA, itemB});
    }
    void SetUp() override {
        StoreTest::SetUp();
        clearAISettings();
    }
    void TearDown() override {
        clearAISettings();
        awaitFuture(GitHubKeychainStore::clearToken());
        awaitFuture(GitLabKeychainStore::clearToken());
        QSettings().remove(GitLabKeychainStore::baseURLKey);
        GitLabRepositoryURL::setAcceptsLocalFilesForTesting(false);
        StoreTest::TearDown();
    }

    // GitHub and GitLab are the fake server, signed in; the addresses they answer may be local folders.
    void signInToGitHub() {
        QString root = server.url().toString();
        root.chop(1);
        store.setGitHubService(GitHubService({.apiRoot = QUrl(root), .webRoot = QUrl(root), .acceptsLocalGitURLs = true}));
        awaitFuture(GitHubKeychainStore::saveToken(QStringLiteral("tok")));
    }
    void signInToGitLab() {
        GitLabKeychainStore::setBaseURLString(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        GitLabRepositoryURL::setAcceptsLocalFilesForTesting(true);
        awaitFuture(GitLabKeychainStore::saveToken(QStringLiteral("token")));
        store.setGitlabUser(GitLabUser{.id = 1, .username = "ann"});
    }

    // Opens `a` and waits until its state is read from git.
    void openA() {
        store.openRepository(aID);
        ASSERT_TRUE(waitFor([&] { return recordOf(aID).currentBranch == a.currentBranch(); }));
    }

    RepositoryItem recordOf(const QUuid& id) const { return itemNamed(store, id); }

    bool hasToastTitled(const QString& title) const {
        return std::any_of(toasts.cbegin(), toasts.cend(), [&](const ToastMessage& toast) { return toast.title == title; });
    }

    // Declared before the store, so it outlives it (see StoreActionsFixture).
    QList<ToastMessage> toasts;
    TempRepo a;
    TempRepo b;
    // For the cases that need a remote: `a`'s origin, and another clone that pushes to it.
    TempRepo origin{TempRepo::Kind::bare};
    TempRepo elsewhere;
    // For the submodule cases: git's file transport allowed, and a repository to add.
    std::optional<FileTransportAllowed> fileTransport;
    std::optional<SubmoduleUpstream> upstream;
    QTemporaryDir scratch;
    FakeHttpServer server;
    WorkspaceStore store;
    QUuid aID;
    QUuid bID;
};

const QString typedInB = QStringLiteral("Typed in b");

bool toastShown(const RepositorySwitch& test) { return !test.toasts.isEmpty(); }

// A branch "other" one commit ahead of "feature-a", which stays checked out.
void addOtherBranch(RepositorySwitch& t) {
    t.a.createBranch("other");
    t.a.checkout("other");
    t.a.commitFile("other.txt", "other\n", "Other work");
    t.a.checkout("feature-a");
}

// `a` behind its origin's "feature-a" with a change of its own to the same line.
void divergeFromOrigin(RepositorySwitch& t) {
    t.a.git({"config", "pull.rebase", "false"});
    t.a.addRemote("origin", t.origin.path());
    t.a.git({"push", "--quiet", "-u", "origin", "feature-a"});
    t.elsewhere.addRemote("origin", t.origin.path());
    t.elsewhere.git({"fetch", "--quiet", "origin"});
    t.elsewhere.git({"checkout", "--quiet", "-b", "feature-a", "origin/feature-a"});
    t.elsewhere.commitFile("a.txt", "theirs\n", "Theirs");
    t.elsewhere.git({"push", "--quiet", "origin", "feature-a"});
    t.a.commitFile("a.txt", "ours\n", "Ours");
}

// Whether `items` holds one whose `field` is `value`.
template <typename Item, typename Field>
bool anyWith(const QList<Item>& items, Field Item::*field, const Field& value) {
    return std::any_of(items.cbegin(), items.cend(), [&](const Item& item) { return item.*field == value; });
}

bool reportedAndIdle(const RepositorySwitch& t) { return !t.toasts.isEmpty() && !t.store.isRunningGitOperation(); }

// `a` stopped in a merge of "other" with a conflict in a.txt.
void stopOnConflict(RepositorySwitch& t) {
    t.a.createBranch("other");
    t.a.checkout("other");
    t.a.commitFile("a.txt", "theirs\n", "Their side");
    t.a.checkout("feature-a");
    t.a.commitFile("a.txt", "mine\n", "My side");
    ASSERT_NE(t.a.runGit({"merge", "other"}).exitCode, 0);
}

// `a` with the library repository as its submodule "lib", committed.
void addLibrarySubmodule(RepositorySwitch& t) {
    t.fileTransport.emplace();
    t.upstream.emplace();
    t.a.git({"submodule", "add", "--quiet", t.upstream->bare.path(), "lib"});
    t.a.commit("Add lib");
}

// `a` with Git LFS set up in it.
void installLFS(RepositorySwitch& t) { t.a.git({"lfs", "install", "--local"}); }

QByteArray gitHubRepositoryJSON(const QString& cloneURL) {
    return "{\"id\":7,\"name\":\"work\",\"full_name\":\"ana/work\",\"private\":false,\"clone_url\":\"" +
           cloneURL.toUtf8() + "\",\"ssh_url\":\"" + cloneURL.toUtf8() +
           "\",\"default_branch\":\"main\",\"updated_at\":\"2024-01-01T00:00:00Z\"}";
}

QByteArray gitLabProjectJSON(const QString& httpURL) {
    return QStringLiteral(R"({"id": 77, "name": "app", "path_with_namespace": "team/app", "http_url_to_repo": "%1",
        "ssh_url_to_repo": "s", "web_url": "https://forge/team/app", "visibility": "private"})")
        .arg(httpURL)
        .toUtf8();
}

const SwitchCase switchCases[] = {
    {.name = "Commit",
     .prepare = [](RepositorySwitch& t) {
         t.a.writeFile("new.txt", "new\n");
         t.a.stage({"new.txt"});
     },
     .whenOpened = [](RepositorySwitch& t) { t.store.setCommitSubject("Message for a"); },
     .work = [](RepositorySwitch& t) { t.store.commitStagedChanges(); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Committed to feature-a");
         EXPECT_EQ(t.a.logSubjects().first(), "Message for a");
         // The library's record of `a` (its badge) follows the commit.
         EXPECT_TRUE(t.recordOf(t.aID).workingCopyFiles.isEmpty());
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Message for a");
     }},
    {.name = "GeneratedMessage",
     .prepare = [](RepositorySwitch& t) {
         t.a.writeFile("docs/guide.md", "one\ntwo\n");
         t.a.stage({"docs/guide.md"});
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.generateAICommitMessage(); },
     .ended = [](const RepositorySwitch& t) { return !t.store.isGeneratingCommitMessage(); },
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.store.commitDescription().isEmpty());
         EXPECT_FALSE(t.hasToastTitled("Generated with Conventional (Local Template)"));
     }},
    {.name = "Merge",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.mergeBranch("other"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Merged other into feature-a");
         EXPECT_EQ(t.a.head(), t.a.git({"rev-parse", "other"}));
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Other work");
     }},
    {.name = "Rebase",
     .prepare = [](RepositorySwitch& t) {
         addOtherBranch(t);
         t.a.commitFile("feature.txt", "feature\n", "Feature work");
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.rebaseOnto("other"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Rebased feature-a onto other");
         EXPECT_EQ(t.a.logSubjects(), (QStringList{"Feature work", "Other work", "Start a"}));
         EXPECT_EQ(t.a.currentBranch(), "feature-a");
     }},
    {.name = "PullStoppingOnConflicts",
     .prepare = divergeFromOrigin,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.performRemoteAction("Pull"); },
     .ended = [](const RepositorySwitch& t) {
         return transferStatus(t.store) == GitTransferOperationState::Status::failed && idle(t.store);
     },
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.fileExists(".git/MERGE_HEAD")) << "git stopped mid-merge";
         // `a`'s record shows the conflict; the repository shown is not in the middle of anything.
         const QList<FileChange> files = t.recordOf(t.aID).workingCopyFiles;
         EXPECT_TRUE(std::any_of(files.cbegin(), files.cend(), [](const FileChange& file) {
             return file.path == "a.txt" && file.status == FileStatus::conflicted;
         }));
         EXPECT_EQ(t.store.activeOperationState(), RepositoryOperationState::normal);
     }},
    {.name = "Restack",
     .prepare = [](RepositorySwitch& t) {
         t.a.checkout("main");
         t.a.git({"branch", "-D", "feature-a"});
         t.a.createBranch("s1");
         t.a.checkout("s1");
         t.a.commitFile("s1.txt", "s1\n", "s1 work");
         t.a.checkout("main");
         t.a.commitFile("main1.txt", "1\n", "main 1");
     },
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openStackedBranchesSheet();
         ASSERT_TRUE(waitFor([&] { return !t.store.isLoadingBranchStack() && t.store.stackedBranchNodes().size() == 2; }));
     },
     .work = [](RepositorySwitch& t) { t.store.restackAllBranches(); },
     .ended = [](const RepositorySwitch& t) { return !t.store.isRestacking() && !t.toasts.isEmpty(); },
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Restacked 1 stacked branch(es) cleanly!");
         EXPECT_EQ(t.a.git({"merge-base", "main", "s1"}), t.a.git({"rev-parse", "main"}));
         EXPECT_TRUE(t.store.restackResults().isEmpty()) << "b's sheet shows no log of a's run";
         t.store.openRepository(t.aID);
         ASSERT_EQ(t.store.restackResults().size(), 1) << "a's log is kept with a";
         EXPECT_EQ(t.store.restackResults()[0].branchName, "s1");
     }},
    {.name = "ConflictSave",
     .prepare = stopOnConflict,
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openConflictResolver("a.txt");
         ASSERT_TRUE(waitFor([&] { return t.store.activeConflictDocument().has_value(); }));
     },
     .work = [](RepositorySwitch& t) { t.store.saveResolvedConflict("a.txt", "resolved\n", /*stageFile*/ true); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.store.conflictResolverFilePath(), std::optional<QString>("b.txt")) << "b's resolver stays open";
         EXPECT_EQ(t.toasts.first().title, "Resolved & staged a.txt");
         EXPECT_EQ(t.a.showIndexFile("a.txt"), "resolved");  // git show, without its last newline
         EXPECT_EQ(t.a.git({"ls-files", "--unmerged"}), QString());
         EXPECT_FALSE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::status, FileStatus::conflicted))
             << "a's record no longer lists the file as conflicted";
     },
     .inB = [](RepositorySwitch& t) { t.store.setConflictResolverFilePath(QStringLiteral("b.txt")); }},
    {.name = "AddRemote",
     .prepare = [](RepositorySwitch&) {},
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.addRemote("origin", t.origin.path()); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.git({"remote", "get-url", "origin"}), t.origin.path());
         EXPECT_EQ(t.recordOf(t.aID).remoteURL, t.origin.path());
         EXPECT_TRUE(t.store.activeRemotes().isEmpty()) << "b has no remote";
     }},
    {.name = "RemoveRemote",
     .prepare = [](RepositorySwitch& t) { t.a.addRemote("origin", t.origin.path()); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.removeRemote("origin"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.git({"remote"}), QString());
         EXPECT_EQ(t.recordOf(t.aID).remoteURL, QString());
     }},
    {.name = "UpdateRemoteURL",
     .prepare = [](RepositorySwitch& t) { t.a.addRemote("origin", "https://example.test/old.git"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.updateRemoteURL("origin", t.origin.path()); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.git({"remote", "get-url", "origin"}), t.origin.path());
         EXPECT_EQ(t.recordOf(t.aID).remoteURL, t.origin.path());
     }},
    {.name = "AddWorktree",
     .prepare = [](RepositorySwitch&) {},
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         t.store.addWorktree(t.scratch.filePath("wt"), "wt-branch", /*createNewBranch*/ true, std::nullopt,
                             /*openInKelvoGit*/ false);
     },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.branches().contains("wt-branch"));
         EXPECT_TRUE(QFileInfo::exists(t.scratch.filePath("wt/a.txt")));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("wt-branch")));
     }},
    {.name = "AddSubmodule",
     .prepare = [](RepositorySwitch& t) {
         t.fileTransport.emplace();
         t.upstream.emplace();
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.addSubmodule(t.upstream->bare.path(), "lib", std::nullopt); },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.fileExists("lib/lib.txt"));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).submodules, &SubmoduleItem::path, QStringLiteral("lib")));
         EXPECT_TRUE(t.store.submoduleDetails().isEmpty()) << "b shows none of a's submodules";
     }},
    {.name = "UpdateSubmodules",
     .prepare = [](RepositorySwitch& t) {
         addLibrarySubmodule(t);
         t.a.git({"submodule", "deinit", "--quiet", "-f", "lib"});
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.updateSubmodules(/*recursive*/ true, /*remote*/ false); },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.fileExists("lib/lib.txt"));
         const QList<SubmoduleItem> submodules = t.recordOf(t.aID).submodules;
         ASSERT_EQ(submodules.size(), 1);
         EXPECT_EQ(submodules[0].state, SubmoduleItem::SyncState::clean);
     }},
    {.name = "RemoveSubmodule",
     .prepare = addLibrarySubmodule,
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openSubmodulesManager();
         ASSERT_TRUE(waitFor([&] { return t.store.submoduleDetails().size() == 1; }));
     },
     .work = [](RepositorySwitch& t) { t.store.removeSubmodule("lib"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_FALSE(t.a.fileExists("lib/lib.txt"));
         EXPECT_TRUE(t.recordOf(t.aID).submodules.isEmpty());
     }},
    {.name = "LFSTrack",
     .prepare = installLFS,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.lfsTrack("*.psd"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.readFile(".gitattributes").contains("*.psd filter=lfs"));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::path, QStringLiteral(".gitattributes")));
     }},
    {.name = "LFSUntrack",
     .prepare = [](RepositorySwitch& t) {
         installLFS(t);
         t.a.commitFile(".gitattributes", "*.psd filter=lfs diff=lfs merge=lfs -text\n", "Track");
     },
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openLFSManager();
         ASSERT_TRUE(waitFor([&] { return t.store.lfsStatus().trackedPatterns == QStringList{"*.psd"}; }));
     },
     .work = [](RepositorySwitch& t) { t.store.lfsUntrack("*.psd"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_FALSE(t.a.readFile(".gitattributes").contains("*.psd"));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::path, QStringLiteral(".gitattributes")));
     }},
    {.name = "PullRequestCheckout",
     .prepare = [](RepositorySwitch& t) {
         t.a.addRemote("origin", t.origin.path());
         t.a.git({"push", "--quiet", "origin", "feature-a"});
         t.elsewhere.addRemote("origin", t.origin.path());
         t.elsewhere.git({"fetch", "--quiet", "origin"});
         t.elsewhere.git({"checkout", "--quiet", "-b", "pr-head", "origin/feature-a"});
         t.elsewhere.commitFile("pr.txt", "pr\n", "Their change");
         t.elsewhere.git({"push", "--quiet", "origin", "pr-head"});
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         t.store.checkoutPullRequestBranch(GitHubPullRequest{
             .id = 3, .number = 3, .head = {.ref = "pr-head", .sha = t.origin.git({"rev-parse", "refs/heads/pr-head"})}});
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.head(), t.origin.git({"rev-parse", "refs/heads/pr-head"}));
         EXPECT_NE(t.a.currentBranch(), "feature-a");
         EXPECT_EQ(t.recordOf(t.aID).currentBranch, t.a.currentBranch()) << "a's record shows the branch checked out";
     }},
    {.name = "PublishToGitHub",
     .prepare = [](RepositorySwitch& t) {
         t.signInToGitHub();
         t.server.route("POST", "/user/repos", FakeHttpServer::Response::json(gitHubRepositoryJSON(t.origin.path()), 201));
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         t.store.createGitHubRepository("work", "", false, std::nullopt, false, "/unused", std::nullopt,
                                        /*publishActiveLocalRepo*/ true);
     },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.git({"remote", "get-url", "origin"}), t.origin.path());
         EXPECT_EQ(t.origin.git({"rev-parse", "refs/heads/feature-a"}), t.a.head());
         EXPECT_EQ(t.recordOf(t.aID).remoteURL, t.origin.path()) << "a's record shows its new origin";
     }},
    {.name = "PublishToGitLab",
     .prepare = [](RepositorySwitch& t) {
         t.signInToGitLab();
         t.server.route("POST", "/api/v4/projects",
                        FakeHttpServer::Response::json(gitLabProjectJSON(QUrl::fromLocalFile(t.origin.path()).toString()), 201));
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         t.store.createGitLabProject("app", "", "private", std::nullopt, false, {}, std::nullopt,
                                     /*publishActiveLocalRepo*/ true);
     },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         const QString address = QUrl::fromLocalFile(t.origin.path()).toString();
         EXPECT_EQ(t.a.git({"remote", "get-url", "origin"}), address);
         EXPECT_EQ(t.origin.git({"rev-parse", "refs/heads/feature-a"}), t.a.head());
         EXPECT_EQ(t.recordOf(t.aID).remoteURL, address) << "a's record shows its new origin";
     }},
    {.name = "MergePullRequest",
     .prepare = [](RepositorySwitch& t) {
         t.signInToGitHub();
         t.a.addRemote("origin", "https://github.com/o/r.git");
         t.server.route("PUT", "/repos/o/r/pulls/4/merge", FakeHttpServer::Response::json(R"({"merged":true})"));
         t.server.route("GET", "/repos/o/r/pulls", FakeHttpServer::Response::json("[]"));
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         t.store.mergePullRequest(GitHubPullRequest{.id = 40, .number = 4}, GitHubMergeMethod::squash);
     },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.hasToastTitled("Merged PR #4 (squash)"));
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Pulled meanwhile") << "a is read again once merged";
     },
     // What the merge brought reaches `a` (a pull, say) while the person is in `b`.
     .inB = [](RepositorySwitch& t) { t.a.commitFile("merged.txt", "m\n", "Pulled meanwhile"); }},
    {.name = "StageAll",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("new.txt", "new\n"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.stageAllFiles(); },
     .ended = [](const RepositorySwitch& t) {
         return anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::isStaged, true);
     },
     .check = [](RepositorySwitch& t) { EXPECT_EQ(t.a.showIndexFile("new.txt"), "new"); }},
    {.name = "CreateStash",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("a.txt", "changed\n"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.createStash("kept", /*includeUntracked*/ false); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.stashList().size(), 1);
         EXPECT_EQ(t.recordOf(t.aID).stashes.size(), 1);
         EXPECT_TRUE(t.recordOf(t.aID).workingCopyFiles.isEmpty());
     }},
    {.name = "CreateBranch",
     .prepare = [](RepositorySwitch&) {},
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.createBranch("made", /*checkout*/ false); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.branches().contains("made"));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("made")));
         EXPECT_FALSE(t.b.branches().contains("made"));
     }},
    {.name = "CherryPick",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         for (const Commit& commit : t.recordOf(t.aID).commits)
             if (commit.subject == "Other work") t.store.cherryPickCommit(commit);
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.logSubjects().first(), "Other work");
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Other work");
     }},
    {.name = "CreateTag",
     .prepare = [](RepositorySwitch&) {},
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.createTag("v1", "", "HEAD"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.tags(), QStringList{"v1"});
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).tags, &TagItem::name, QStringLiteral("v1")));
         EXPECT_TRUE(t.b.tags().isEmpty());
     }},
};

}  // namespace

TEST_P(RepositorySwitch, WorkEndingAfterASwitchActsOnItsOwnRepositoryAndLeavesTheShownOneAlone) {
    const SwitchCase& c = GetParam();
    c.prepare(*this);
    openA();
    c.whenOpened(*this);
    toasts.clear();

    c.work(*this);
    store.openRepository(bID);
    store.setCommitSubject(typedInB);
    if (c.inB) c.inB(*this);
    ASSERT_TRUE(waitFor([&] { return c.ended(*this); }));
    // Anything the work still had to say is said.
    QTest::qWait(300);

    EXPECT_EQ(store.activeRepositoryID(), bID);
    EXPECT_EQ(store.commitSubject(), typedInB) << "b's commit box keeps the draft typed there";
    EXPECT_EQ(b.logSubjects(), QStringList{"Start b"});
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Operations, RepositorySwitch, testing::ValuesIn(switchCases),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });
