/*
 * Runs one scenario over many store operations: the operation starts in repository `a`, `b` is
 * opened before it can end, and the outcome must land in `a` while what is shown of `b` stays as
 * it was. A SwitchCase supplies the steps as functions that receive the fixture, and the TEST_P at
 * the end calls them in the order prepare, whenOpened, work, inB, ended, check. The fixture owns
 * the repositories, the fake server and the store, and collects the toasts. The helpers before the
 * table shape git history or read `a`'s record, so a case can compare git with what the store
 * believes.
 */
#include "AISettingsTestSupport.h"
#include "TransferTestSupport.h"

#include "../GitEngine/SubmoduleTestRepos.h"
#include "Core/GitHub/GitHubKeychainStore.h"
#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabRepositoryURL.h"
#include "Core/Platform/SaveFileChooser.h"
#include "support/FakeHttpServer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

namespace {

// Declared ahead because the functions in SwitchCase take the fixture, while the fixture takes
// SwitchCase as its test parameter.
class RepositorySwitch;

// One operation to test. The table fills it with designated initializers, which C++ accepts only
// in declaration order, so moving a member here means reordering the entries too. Apart from `inB`
// the functions are called without a check, and calling an empty std::function throws, so an entry
// has to set them even when there is nothing to do.
struct SwitchCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // plain letters and digits, as gtest demands.
    const char* name;
    // Readies `a` before it is opened, then the store once `a` is shown.
    std::function<void(RepositorySwitch&)> prepare;
    // An ASSERT that fails in here returns from this function alone; the test body goes on with
    // the next step.
    std::function<void(RepositorySwitch&)> whenOpened;
    // Runs on the main thread right before `b` is opened. It must not run the event loop, or the
    // operation could end while `a` is still shown and the case would no longer test a switch.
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
// on the main thread, which the test holds until `b` is shown), then types a draft into `b`'s commit box and
// looks at `b`'s history.
class RepositorySwitch : public StoreTest, public testing::WithParamInterface<SwitchCase> {
public:
    // Gives both repositories one commit and registers them in the store before a case touches
    // anything. "feature-a" starts at "Start a", the same commit as `a`'s "main", so the two
    // differ just by what a case adds.
    RepositorySwitch() {
        a.commitFile("a.txt", "a\n", "Start a");
        a.createBranch("feature-a");
        a.checkout("feature-a");
        b.commitFile("b.txt", "b\n", "Start b");
        QObject::connect(&store, &WorkspaceStore::toastChanged, [this] {
            // The store holds one toast at a time, so they are copied as they appear; a later one
            // would replace the one a case waits for. The signal can also come with no toast set,
            // and that one is skipped.
            if (store.toast()) toasts.append(*store.toast());
        });
        const RepositoryItem itemA = itemFor(a, "a"), itemB = itemFor(b, "b");
        // The ids are kept because they stay the same while the store updates the records;
        // recordOf finds a record by them.
        aID = itemA.id;
        bID = itemB.id;
        store.setRepositories({itemA, itemB});
    }
    void SetUp() override {
        StoreTest::SetUp();
        // Runs after the constructor, so the store already exists when the settings are cleared,
        // but no case has begun. GeneratedMessage depends on this: with no AI set up, the message
        // comes from the local template.
        clearAISettings();
    }
    void TearDown() override {
        // Tokens, the GitLab address and the local-file switch are reached through static
        // functions or QSettings, so they outlive the fixture. They are undone for every case,
        // whether it signed in or not, so that the next test starts signed out.
        clearAISettings();
        awaitFuture(GitHubKeychainStore::clearToken());
        awaitFuture(GitLabKeychainStore::clearToken());
        QSettings().remove(GitLabKeychainStore::baseURLKey);
        GitLabRepositoryURL::setAcceptsLocalFilesForTesting(false);
        StoreTest::TearDown();
    }

    // GitHub and GitLab are the fake server, signed in; the addresses they answer may be local folders.
    void signInToGitHub() {
        // Drops the slash that ends the server's address, so that adding a path such as
        // "/user/repos" does not give two slashes in a row.
        QString root = server.url().toString();
        root.chop(1);
        // The API root and the web root are the same fake server. Local git addresses must be
        // accepted because PublishToGitHub gets the path of `origin` as its clone address.
        store.setGitHubService(GitHubService({.apiRoot = QUrl(root), .webRoot = QUrl(root), .acceptsLocalGitURLs = true}));
        awaitFuture(GitHubKeychainStore::saveToken(QStringLiteral("tok")));
    }
    void signInToGitLab() {
        // GitLab's address is a stored setting, not an argument of a service as for GitHub, which
        // is why TearDown has to remove it again.
        GitLabKeychainStore::setBaseURLString(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        GitLabRepositoryURL::setAcceptsLocalFilesForTesting(true);
        awaitFuture(GitLabKeychainStore::saveToken(QStringLiteral("token")));
        // The user is set directly, so no request for it has to be routed on the fake server.
        store.setGitlabUser(GitLabUser{.id = 1, .username = "ann"});
    }

    // Opens `a` and waits until its state is read from git.
    void openA() {
        // The branch is compared with what git says now and not with "feature-a", because
        // stackS1OnMain leaves `a` on "main". In the bisect cases HEAD is detached and there is no
        // branch name to wait for, so readBisect adds a wait of its own.
        store.openRepository(aID);
        ASSERT_TRUE(waitFor([&] { return recordOf(aID).currentBranch == a.currentBranch(); }));
    }

    // Returns a copy of the record as it is at this moment. Ask again after waiting; a copy taken
    // earlier does not follow the store.
    RepositoryItem recordOf(const QUuid& id) const { return itemNamed(store, id); }

    // Searches all toasts since the work began, for cases that do not depend on which toast came
    // first.
    bool hasToastTitled(const QString& title) const {
        return std::any_of(toasts.cbegin(), toasts.cend(), [&](const ToastMessage& toast) { return toast.title == title; });
    }

    // Declared before the store, so it outlives it (see StoreActionsFixture).
    QList<ToastMessage> toasts;
    // `a` and `b` are separate repositories with no history in common, so a commit, branch or file
    // that turns up in the wrong one is easy to tell.
    TempRepo a;
    TempRepo b;
    // For the cases that need a remote: `a`'s origin, and another clone that pushes to it.
    TempRepo origin{TempRepo::Kind::bare};
    TempRepo elsewhere;
    // For the submodule cases: git's file transport allowed, and a repository to add.
    std::optional<FileTransportAllowed> fileTransport;
    // Optional, like the transport above, so that just the submodule cases build it, by calling
    // emplace().
    std::optional<SubmoduleUpstream> upstream;
    QTemporaryDir scratch;
    // For the hook cases: every hooks list the store showed once `b` was opened.
    QList<QList<GitHookItem>> hookListsShownInB;
    // For the folder batches: a library folder that holds `a` alone.
    LogicalFolder folder{.name = QStringLiteral("Work")};
    FakeHttpServer server;
    // Declared after the repositories, the scratch folder and the server, so it is destroyed
    // before them and does not outlive the folders it works in.
    WorkspaceStore store;
    QUuid aID;
    QUuid bID;
};

// Differs from the message Commit types for `a`, so a finished commit that clears or overwrites
// the box shown in `b` would be noticed.
const QString typedInB = QStringLiteral("Typed in b");

// An error toast counts as well. A failed operation therefore ends the wait at once, and the
// case's check then says what is wrong instead of a timeout. The test clears the list right before
// the work, so a toast from opening `a` does not count.
bool toastShown(const RepositorySwitch& test) { return !test.toasts.isEmpty(); }

// A branch "other" one commit ahead of "feature-a", which stays checked out.
void addOtherBranch(RepositorySwitch& t) {
    // "feature-a" gets no commit of its own here, so merging "other" is a fast-forward. Merge
    // relies on that when it expects both branches to end at the same commit.
    t.a.createBranch("other");
    t.a.checkout("other");
    t.a.commitFile("other.txt", "other\n", "Other work");
    t.a.checkout("feature-a");
}

// `a` tracking its origin's "feature-a", which another clone has moved one commit ahead ("Theirs", writing
// "theirs" into `theirFile`).
void moveOriginAhead(RepositorySwitch& t, const QString& theirFile) {
    t.a.addRemote("origin", t.origin.path());
    // The -u option makes "origin/feature-a" the upstream, without which `a` would have nothing to
    // pull from and no ahead or behind counts.
    t.a.git({"push", "--quiet", "-u", "origin", "feature-a"});
    t.elsewhere.addRemote("origin", t.origin.path());
    // `elsewhere` starts with no history from `a`. It fetches the pushed branch first and commits
    // on top of it, so its push is a fast-forward that the origin accepts.
    t.elsewhere.git({"fetch", "--quiet", "origin"});
    t.elsewhere.git({"checkout", "--quiet", "-b", "feature-a", "origin/feature-a"});
    t.elsewhere.commitFile(theirFile, "theirs\n", "Theirs");
    // `a` does not fetch here, so its own "origin/feature-a" still points at the old commit. The
    // fetch and pull cases can then see it move, with the behind count ending at 1 after a fetch.
    t.elsewhere.git({"push", "--quiet", "origin", "feature-a"});
}

// `a` behind its origin's "feature-a" with a change of its own to the same line.
void divergeFromOrigin(RepositorySwitch& t) {
    // Fixes the strategy to a merge. With none set, git may refuse to pull diverged branches, and
    // a rebase would leave no MERGE_HEAD for the check to find.
    t.a.git({"config", "pull.rebase", "false"});
    moveOriginAhead(t, "a.txt");
    // Committed after the other clone's push, so it stays local. The line "a" now reads "ours"
    // here and "theirs" at the origin, which git cannot merge by itself.
    t.a.commitFile("a.txt", "ours\n", "Ours");
}

// Whether `items` holds one whose `field` is `value`.
template <typename Item, typename Field>
bool anyWith(const QList<Item>& items, Field Item::*field, const Field& value) {
    // Field is deduced both from the member pointer and from the value, and the two must agree.
    // That is why callers pass QStringLiteral("lib") and not a plain "lib", which would not
    // compile for a QString member.
    return std::any_of(items.cbegin(), items.cend(), [&](const Item& item) { return item.*field == value; });
}

// Asks for both, so that a toast raised while the operation still holds the busy flag does not end
// the wait early, and neither does an idle store that has reported nothing yet.
bool reportedAndIdle(const RepositorySwitch& t) { return !t.toasts.isEmpty() && !t.store.isRunningGitOperation(); }

// `a` stopped in a merge of "other" with a conflict in a.txt.
void stopOnConflict(RepositorySwitch& t) {
    // Both branches rewrite the single line of a.txt, which starts as "a": "other" to "theirs" and
    // "feature-a" to "mine". As "feature-a" is the one checked out, "mine" is the "ours" side of
    // the conflict.
    t.a.createBranch("other");
    t.a.checkout("other");
    t.a.commitFile("a.txt", "theirs\n", "Their side");
    t.a.checkout("feature-a");
    t.a.commitFile("a.txt", "mine\n", "My side");
    // runGit is used because the merge is meant to fail. A zero exit code would mean there is no
    // conflict, and the cases built on this would test nothing.
    ASSERT_NE(t.a.runGit({"merge", "other"}).exitCode, 0);
}

// `a` with the library repository as its submodule "lib", committed.
void addLibrarySubmodule(RepositorySwitch& t) {
    // Comes before the submodule is added, since git refuses by default to clone a submodule over
    // the file transport. The permission lasts as long as the fixture, so the store's own git
    // calls have it too.
    t.fileTransport.emplace();
    t.upstream.emplace();
    t.a.git({"submodule", "add", "--quiet", t.upstream->bare.path(), "lib"});
    // With the submodule committed the working copy is clean, so what a case sees afterwards comes
    // from the store's work.
    t.a.commit("Add lib");
}

// `a` with Git LFS set up in it.
void installLFS(RepositorySwitch& t) { t.a.git({"lfs", "install", "--local"}); }

// Files `a` in the library folder the batch cases run over.
void fileAInFolder(RepositorySwitch& t) {
    // Changes the record the constructor has already put in the library. The folder itself is not
    // added to the store, since the batch methods take it as an argument; what ties `a` to it is
    // the id.
    t.store.mutateRepositories([&t](QList<RepositoryItem>& items) {
        for (RepositoryItem& item : items)
            if (item.id == t.aID) item.logicalFolderID = t.folder.id;
    });
}

// `a` behind its origin's "feature-a" by a commit of a file of its own, so a pull fast-forwards.
void behindOrigin(RepositorySwitch& t) { moveOriginAhead(t, "theirs.txt"); }

// Results are asked for as well because "no batch is running" is also true before one has started,
// while a new store has no results yet.
bool batchEnded(const RepositorySwitch& t) {
    return !t.store.isRunningFolderBatch() && !t.store.lastFolderBatchResults().isEmpty();
}

void behindOriginInFolder(RepositorySwitch& t) {
    // The record is filed before `a` is opened, so the folder is already set when the batch
    // starts.
    fileAInFolder(t);
    behindOrigin(t);
}

// A fetch or pull batch says when it starts and again when it has ended.
bool batchReported(const RepositorySwitch& t) { return batchEnded(t) && t.toasts.size() >= 2; }

// Three commits after "Start a", so a bisect between "Start a" (good) and HEAD (bad) has steps to take.
void addThreeCommits(RepositorySwitch& t) {
    // Every commit writes its own word into the same file and uses it as subject, so the first log
    // subject tells which commit is checked out. HEAD is "Three" and HEAD~3 is "Start a".
    for (const char* step : {"One", "Two", "Three"}) t.a.commitFile("steps.txt", QByteArray(step) + "\n", step);
}

// `a` bisecting between "Start a" (good) and its HEAD (bad), begun in git before `a` is opened.
void bisectInGit(RepositorySwitch& t) {
    addThreeCommits(t);
    // git takes the bad commit first and the good one after it. HEAD is "Three" and HEAD~3 is
    // "Start a", so git checks out "One" or "Two" to test, and HEAD is detached from here on.
    t.a.git({"bisect", "start", "HEAD", "HEAD~3"});
}

// Waits until `a`'s bisect session is read, so a mark names the commit git checked out.
void readBisect(RepositorySwitch& t) { ASSERT_TRUE(waitFor([&] { return t.store.bisectState().isActive; })); }

// Bisect steps have a running flag of their own in the store, apart from the one for other git
// operations.
bool bisectStepEnded(const RepositorySwitch& t) { return !t.toasts.isEmpty() && !t.store.isRunningBisectStep(); }

// git creates this file when a bisect starts and removes it on reset, so this asks git itself and
// not the store's bisect state.
bool isBisecting(const TempRepo& repository) { return repository.fileExists(".git/BISECT_START"); }

// `a` is on `branch`, as git and `a`'s record both say.
void aIsOn(RepositorySwitch& t, const QString& branch) {
    // Both sides are needed: the first fails when the checkout went wrong, the second when it
    // worked but the store did not read `a` again after the switch.
    EXPECT_EQ(t.a.currentBranch(), branch);
    EXPECT_EQ(t.recordOf(t.aID).currentBranch, branch);
}

// `a`'s history marks as HEAD the commit git has checked out in `a`.
void recordFollowsHead(RepositorySwitch& t) {
    // Stays empty when no commit carries the HEAD badge, and the comparison below then fails, so a
    // record without any mark does not pass.
    QString markedHead;
    for (const Commit& commit : t.recordOf(t.aID).commits)
        if (anyWith(commit.refBadges, &CommitRefBadge::kind, CommitRefBadge::Kind::head)) markedHead = commit.sha;
    EXPECT_EQ(markedHead, t.a.head());
}

// What `a`'s record lists under that name, as the person picks it.
template <typename Item>
Item named(const QList<Item>& items, const QString& name) {
    // Takes the first item of that name. Names need not be unique: a remote branch is listed
    // without its remote, as DeleteRemoteBranch shows with "gone", so a case where both exist must
    // look at isRemote if it wants the remote one.
    for (const Item& item : items)
        if (item.name == name) return item;
    // Fails the test but does not stop it; the caller goes on with a default-made item, so Item
    // has to have a default constructor.
    ADD_FAILURE() << "no " << name.toStdString();
    return {};
}
Commit commitTitled(const RepositorySwitch& t, const QString& subject) {
    // Goes by subject, so a case must not give two commits the same one. The record also lists
    // commits that HEAD does not reach: "Other work" is found while "feature-a" is checked out.
    for (const Commit& commit : t.recordOf(t.aID).commits)
        if (commit.subject == subject) return commit;
    ADD_FAILURE() << "no commit " << subject.toStdString();
    return {};
}
FileChange fileOfA(const RepositorySwitch& t, const QString& path) {
    // Kept in a local because the file found has to go back to the same record, whose withItsDiff
    // hands it out together with its hunks. lineOfA needs those hunks to pick a line.
    const RepositoryItem record = t.recordOf(t.aID);
    for (const FileChange& file : record.workingCopyFiles)
        if (file.path == path) return record.withItsDiff(file);
    ADD_FAILURE() << "no file " << path.toStdString();
    return {};
}

// `a.txt` edited and stashed in `a` ("kept"), the working copy clean again.
void stashEdit(RepositorySwitch& t) {
    // Afterwards the file reads "a" again and "stashed" exists in the stash entry alone, so
    // reading a.txt is enough to tell whether a stash was applied.
    t.a.writeFile("a.txt", "stashed\n");
    t.a.stash("kept");
}

// The save dialog answers with one path in the scratch folder.
class ChosenPath final : public SaveFileChooser {
public:
    explicit ChosenPath(QString path) : m_path(std::move(path)) {}
    // Ignores the request and answers at once. No dialog opens, so nothing runs an event loop
    // between the start of the export and the switch to `b`.
    std::optional<QString> chooseSaveLocation(const Request&) override { return m_path; }

private:
    QString m_path;
};

// ApplyPatch reads its patch from here and the export cases write theirs to it. The scratch folder
// belongs to one fixture, so a file left by another case cannot be mistaken for the result.
QString patchPath(const RepositorySwitch& t) { return t.scratch.filePath("out.patch"); }

void chooseScratchPatch(RepositorySwitch& t) { t.store.setSaveFileChooser(std::make_shared<ChosenPath>(patchPath(t))); }

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a patch that was not written fails the
    // contains() checks without extra handling.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether `hooks` holds a hook of that name, and whether it is enabled.
std::optional<bool> listedHookEnabled(const QList<GitHookItem>& hooks, const QString& name) {
    // The result has three states: nullopt when the hook is not listed, false when it is listed
    // but disabled, true when it is enabled. Callers that want to know whose list is shown look at
    // has_value() alone.
    for (const GitHookItem& hook : hooks)
        if (hook.name == name) return hook.isEnabled;
    return std::nullopt;
}

// `a` with a disabled pre-push hook, `b` with a post-merge hook of its own.
void addHooks(RepositorySwitch& t) {
    // The file is written without the executable bit, and that is what makes a hook disabled for
    // git. The two repositories get hooks of different names, so the names in a list tell which
    // repository it came from.
    t.a.writeFile(".git/hooks/pre-push", "#!/bin/sh\n");
    t.b.writeFile(".git/hooks/post-merge", "#!/bin/sh\n");
}

void openHooksOfA(RepositorySwitch& t) {
    // The wait makes sure "pre-push" is in the store's list, because EnableHook takes the item to
    // toggle from there.
    t.store.openHooksManager();
    ASSERT_TRUE(waitFor([&] { return listedHookEnabled(t.store.gitHooks(), "pre-push").has_value(); }));
}

// The person opens the hooks of `b` while `a`'s change still runs. Every list shown from then on is kept:
// which of the two ends first is up to the pool, and `a`'s must never be shown whichever it is.
void showHooksOfB(RepositorySwitch& t) {
    // Connected before the refresh below, so that no list shown from here on is missed. A wrong
    // list that is quickly replaced by the right one would otherwise go unseen.
    QObject::connect(&t.store, &WorkspaceStore::gitHooksChanged, &t.store,
                     [&t] { t.hookListsShownInB.append(t.store.gitHooks()); });
    // `b` is the active repository by now, so this reads the hooks of `b`.
    t.store.refreshGitHooks();
    ASSERT_TRUE(waitFor([&] { return listedHookEnabled(t.store.gitHooks(), "post-merge").has_value(); }));
}

void showsOnlyHooksOfB(const RepositorySwitch& t) {
    // The first check looks at the list as it stands at the end, the loop at everything shown on
    // the way there.
    EXPECT_TRUE(listedHookEnabled(t.store.gitHooks(), "post-merge").has_value());
    for (const QList<GitHookItem>& shown : t.hookListsShownInB)
        EXPECT_FALSE(listedHookEnabled(shown, "pre-push").has_value()) << "b's hooks list showed a's";
}

bool isExecutable(const TempRepo& repository, const QString& path) { return QFileInfo(repository.filePath(path)).isExecutable(); }

// `a`'s origin holding "pr-head", one commit ("Their change") after `a`'s "feature-a", pushed by another clone.
void pushTheirBranch(RepositorySwitch& t) {
    // Pushed without -u, so the branch has no upstream. The origin needs "feature-a" before the
    // other clone can start "pr-head" from it.
    t.a.addRemote("origin", t.origin.path());
    t.a.git({"push", "--quiet", "origin", "feature-a"});
    t.elsewhere.addRemote("origin", t.origin.path());
    t.elsewhere.git({"fetch", "--quiet", "origin"});
    t.elsewhere.git({"checkout", "--quiet", "-b", "pr-head", "origin/feature-a"});
    t.elsewhere.commitFile("pr.txt", "pr\n", "Their change");
    // `a` is not told about this branch: it has neither the commit nor a remote-tracking ref for
    // it. The checkout the store makes has to bring both over from the origin.
    t.elsewhere.git({"push", "--quiet", "origin", "pr-head"});
}

// Loads the diff of `a.txt` in `a` as the person selecting it does, so its lines can be picked.
void loadDiffOfA(RepositorySwitch& t) {
    // The selection decides which file is loaded, so it has to be set before the load starts. The
    // load runs in the background, and until its future has finished there may be no hunks to pick
    // from.
    t.store.setSelectedFileID(fileOfA(t, "a.txt").id);
    auto loaded = t.store.loadDiffForSelectedWorkingCopyFile();
    ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
}

// The changed line of `a.txt` in `a` that reads `content`, as the person picks it.
QSet<QUuid> lineOfA(const RepositorySwitch& t, const QString& content) {
    // Looks at added lines alone, so an unchanged line with the same text is not taken. The text
    // is compared without the "+" and the line end, for example "first".
    QSet<QUuid> picked;
    for (const DiffHunk& hunk : fileOfA(t, "a.txt").hunks)
        for (const DiffLine& line : hunk.lines)
            if (line.kind == DiffLine::Kind::addition && line.content == content) picked.insert(line.id);
    // More than one match would act on lines the case did not mean, and none would leave the store
    // with an empty selection.
    EXPECT_EQ(picked.size(), 1) << content.toStdString();
    return picked;
}

bool hasNoConflicts(const RepositoryItem& record) {
    // An empty file list counts as free of conflicts, so this says nothing about whether the
    // record has been read; resolvedTo therefore asks git as well.
    return !anyWith(record.workingCopyFiles, &FileChange::status, FileStatus::conflicted);
}

// `a.txt` in `a` holds `content`, with no conflict left in git nor in `a`'s record.
void resolvedTo(RepositorySwitch& t, const QByteArray& content) {
    EXPECT_EQ(t.a.readFile("a.txt"), content);
    // git lists the index entries of a conflicted file here, one for each side, and prints nothing
    // once the file has been staged as resolved.
    EXPECT_EQ(t.a.git({"ls-files", "--unmerged"}), QString());
    EXPECT_TRUE(hasNoConflicts(t.recordOf(t.aID)));
}

// `a` with an origin that holds its "feature-a", not tracked by it.
void addOrigin(RepositorySwitch& t) {
    // The push creates `a`'s "origin/feature-a" ref but sets no upstream, since -u is left out.
    // SetUpstream needs exactly that: a remote branch to choose and nothing chosen yet.
    t.a.addRemote("origin", t.origin.path());
    t.a.git({"push", "--quiet", "origin", "feature-a"});
}

bool transferEnded(const RepositorySwitch& t) {
    // A transfer that failed ends the wait too; the check then compares the refs and shows what
    // did not arrive.
    return transferStatus(t.store) != GitTransferOperationState::Status::running && idle(t.store);
}

// `a` with a linked worktree "wt" on its own branch.
void addLinkedWorktree(RepositorySwitch& t) {
    // The worktree lies in the scratch folder and not inside `a`, where it would show up as an
    // untracked folder in the working copy.
    t.a.git({"worktree", "add", "--quiet", "-b", "wt-branch", t.scratch.filePath("wt")});
}

qsizetype worktreeCount(const TempRepo& repository) {
    // The porcelain form starts the block for a worktree with a line "worktree <path>", and the
    // main one is listed too. A count of 1 therefore means that no linked worktree is left.
    return repository.git({"worktree", "list", "--porcelain"}).count(QStringLiteral("worktree "));
}

// `a` on "main", with a branch "s1" stacked on an older "main" ("main" moved on by "main 1").
void stackS1OnMain(RepositorySwitch& t) {
    // git does not delete the branch that is checked out, so "main" comes first. With "feature-a"
    // gone, "main" and "s1" are the two branches left for the stack.
    t.a.checkout("main");
    t.a.git({"branch", "-D", "feature-a"});
    t.a.createBranch("s1");
    t.a.checkout("s1");
    t.a.commitFile("s1.txt", "s1\n", "s1 work");
    t.a.checkout("main");
    // Committed after "s1" branched off at "Start a", so "s1" lacks this commit and a restack has
    // real work to do.
    t.a.commitFile("main1.txt", "1\n", "main 1");
}

void openStackOfA(RepositorySwitch& t) {
    t.store.openStackedBranchesSheet();
    // Two nodes are "main" and "s1". Waiting for them as well as for the loading flag avoids going
    // on before the load has filled the list.
    ASSERT_TRUE(waitFor([&] { return !t.store.isLoadingBranchStack() && t.store.stackedBranchNodes().size() == 2; }));
}

// The toast is needed because the restacking flag is also down before the work starts.
bool stackWorkEnded(const RepositorySwitch& t) { return !t.store.isRestacking() && !t.toasts.isEmpty(); }

QByteArray gitHubRepositoryJSON(const QString& cloneURL) {
    // Both addresses are the same, so the answer leads to the test's own origin whichever of the
    // two the store uses.
    return "{\"id\":7,\"name\":\"work\",\"full_name\":\"ana/work\",\"private\":false,\"clone_url\":\"" +
           cloneURL.toUtf8() + "\",\"ssh_url\":\"" + cloneURL.toUtf8() +
           "\",\"default_branch\":\"main\",\"updated_at\":\"2024-01-01T00:00:00Z\"}";
}

QByteArray pullRequestJSON(qint64 id, qint64 number) {
    // QString::arg fills every place with the lowest number left: the id replaces %1, then the
    // number replaces all of the %2. With 900 and 9 this gives the number 9, the title "T9" and an
    // address that ends in "/pull/9".
    return QStringLiteral(R"({"id": %1, "number": %2, "title": "T%2", "state": "open", "html_url": "https://github.com/o/r/pull/%2",
        "created_at": "c", "updated_at": "u", "user": {"login": "ana"}, "head": {"ref": "feature-a", "sha": "s"},
        "base": {"ref": "main", "sha": "b"}})")
        .arg(id)
        .arg(number)
        .toUtf8();
}

QByteArray mergeRequestJSON() {
    // The id and the iid differ on purpose. GitLab's paths use the iid, the number within the
    // project, so the routes in MergeMergeRequest end in "/1/merge" and a request built from 101
    // would find no route.
    return R"({"id": 101, "iid": 1, "title": "MR 1", "state": "opened", "web_url": "w", "created_at": "c",
        "updated_at": "u", "author": {"username": "ann"}, "source_branch": "feature-a", "target_branch": "main"})";
}

QByteArray gitLabProjectJSON(const QString& httpURL) {
    // Only the http address can be cloned or pushed to; the ssh one is a filler, so publishing has
    // to pick the first.
    return QStringLiteral(R"({"id": 77, "name": "app", "path_with_namespace": "team/app", "http_url_to_repo": "%1",
        "ssh_url_to_repo": "s", "web_url": "https://forge/team/app", "visibility": "private"})")
        .arg(httpURL)
        .toUtf8();
}

// Each entry becomes a test of its own with a new fixture, so cases share no repositories. When
// adding one, choose an `ended` that is still false when the work starts; otherwise the wait
// returns at once and the checks run while the operation is under way. Waiting for a toast fits
// most operations because the list is cleared just before.
const SwitchCase switchCases[] = {
    {.name = "Commit",
     .prepare = [](RepositorySwitch& t) {
         t.a.writeFile("new.txt", "new\n");
         // Staged before `a` is opened, so there is something to commit and the working copy is
         // clean again afterwards.
         t.a.stage({"new.txt"});
     },
     .whenOpened = [](RepositorySwitch& t) { t.store.setCommitSubject("Message for a"); },
     .work = [](RepositorySwitch& t) { t.store.commitStagedChanges(); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The title has to name "feature-a"; a branch looked up after the switch would give
         // "main", the branch of `b`.
         EXPECT_EQ(t.toasts.first().title, "Committed to feature-a");
         EXPECT_EQ(t.a.logSubjects().first(), "Message for a");
         // The library's record of `a` (its badge) follows the commit.
         EXPECT_TRUE(t.recordOf(t.aID).workingCopyFiles.isEmpty());
         // value(0) gives a default commit when the list is empty, so an unread record shows up as
         // a failed comparison and not as a crash. The other cases read the first commit the same
         // way.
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
         // The message was made for `a`'s commit box, which is no longer shown. It must neither be
         // written into the description shown for `b` nor be announced there as generated.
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
         // A fast-forward makes no merge commit, so `a` ends on the very commit "other" points to.
         EXPECT_EQ(t.a.head(), t.a.git({"rev-parse", "other"}));
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Other work");
         recordFollowsHead(t);
     }},
    {.name = "Rebase",
     .prepare = [](RepositorySwitch& t) {
         addOtherBranch(t);
         // Gives "feature-a" a commit of its own beside "Other work". Without it the rebase would
         // just move the branch forward.
         t.a.commitFile("feature.txt", "feature\n", "Feature work");
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.rebaseOnto("other"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Rebased feature-a onto other");
         // Newest first: "Feature work" has been replayed on top of "Other work".
         EXPECT_EQ(t.a.logSubjects(), (QStringList{"Feature work", "Other work", "Start a"}));
         EXPECT_EQ(t.a.currentBranch(), "feature-a");
         recordFollowsHead(t);
     }},
    {.name = "PullStoppingOnConflicts",
     .prepare = divergeFromOrigin,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.performRemoteAction("Pull"); },
     .ended = [](const RepositorySwitch& t) {
         // A pull that stops on conflicts ends as a failed transfer, so failure is the expected
         // end here and a success would let the wait run out.
         return transferStatus(t.store) == GitTransferOperationState::Status::failed && idle(t.store);
     },
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.fileExists(".git/MERGE_HEAD")) << "git stopped mid-merge";
         // `a`'s record shows the conflict; the repository shown is not in the middle of anything.
         const QList<FileChange> files = t.recordOf(t.aID).workingCopyFiles;
         // The path and the status have to match in the same entry, which two separate anyWith
         // calls would not guarantee.
         EXPECT_TRUE(std::any_of(files.cbegin(), files.cend(), [](const FileChange& file) {
             return file.path == "a.txt" && file.status == FileStatus::conflicted;
         }));
         // The state belongs to the repository shown. `b` is not merging, so showing `a`'s merge
         // here would offer the person to abort something `b` does not have.
         EXPECT_EQ(t.store.activeOperationState(), RepositoryOperationState::normal);
     }},
    {.name = "Restack",
     .prepare = stackS1OnMain,
     .whenOpened = openStackOfA,
     .work = [](RepositorySwitch& t) { t.store.restackAllBranches(); },
     .ended = stackWorkEnded,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Restacked 1 stacked branch(es) cleanly!");
         // The merge base was "Start a" before the run. It equals the tip of "main" once "s1" sits
         // on top of "main 1".
         EXPECT_EQ(t.a.git({"merge-base", "main", "s1"}), t.a.git({"rev-parse", "main"}));
         const QString s1InRecord = named(t.recordOf(t.aID).branches, "s1").lastCommitShortSHA;
         // Needed before the next check, since startsWith is true for an empty string and a
         // missing SHA would pass.
         EXPECT_FALSE(s1InRecord.isEmpty());
         EXPECT_TRUE(t.a.git({"rev-parse", "refs/heads/s1"}).startsWith(s1InRecord)) << "a's record shows s1 restacked";
         EXPECT_TRUE(t.store.restackResults().isEmpty()) << "b's sheet shows no log of a's run";
         // Switches back to `a`, so it has to come after the checks on what `b` shows. The test's
         // common checks on `b` have run by then too.
         t.store.openRepository(t.aID);
         ASSERT_EQ(t.store.restackResults().size(), 1) << "a's log is kept with a";
         EXPECT_EQ(t.store.restackResults()[0].branchName, "s1");
     }},
    {.name = "ConflictSave",
     .prepare = stopOnConflict,
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openConflictResolver("a.txt");
         // The resolver reads the conflict in the background; the wait makes sure the document is
         // there before it is saved.
         ASSERT_TRUE(waitFor([&] { return t.store.activeConflictDocument().has_value(); }));
     },
     .work = [](RepositorySwitch& t) { t.store.saveResolvedConflict("a.txt", "resolved\n", /*stageFile*/ true); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // `inB` has set this path while the save was running. A save that closes whatever
         // resolver is open when it ends would clear it.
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
         // Asks git for the address it stored, and the next line asks the store for the same, so a
         // change that reached just one of them fails.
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
         // git prints one line per remote, so an empty answer means none is left.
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
         // Creates the branch together with the worktree. The worktree is not to be opened, since
         // the scenario needs `b` to stay the repository shown.
         t.store.addWorktree(t.scratch.filePath("wt"), "wt-branch", /*createNewBranch*/ true, std::nullopt,
                             /*openInKelvoGit*/ false);
     },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.branches().contains("wt-branch"));
         // The file committed in "Start a" is checked out in the new folder, so the worktree is
         // really filled and not just registered.
         EXPECT_TRUE(QFileInfo::exists(t.scratch.filePath("wt/a.txt")));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("wt-branch")));
     }},
    {.name = "AddSubmodule",
     .prepare = [](RepositorySwitch& t) {
         // Nothing is added to `a` yet, but the permission and the repository to clone have to
         // exist by the time the store adds it.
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
         // Empties the "lib" folder but leaves the submodule registered in `a`. The update
         // therefore has to check its files out again, which is how the check can tell that it
         // ran.
         t.a.git({"submodule", "deinit", "--quiet", "-f", "lib"});
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.updateSubmodules(/*recursive*/ true, /*remote*/ false); },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.fileExists("lib/lib.txt"));
         const QList<SubmoduleItem> submodules = t.recordOf(t.aID).submodules;
         // An ASSERT because the next line reads the first element, which must exist.
         ASSERT_EQ(submodules.size(), 1);
         EXPECT_EQ(submodules[0].state, SubmoduleItem::SyncState::clean);
     }},
    {.name = "RemoveSubmodule",
     .prepare = addLibrarySubmodule,
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openSubmodulesManager();
         // Waits until the one submodule of `a` is listed, so that the removal starts with the
         // manager filled.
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
         // Compares the start of the line git LFS writes and leaves out the attributes after it.
         EXPECT_TRUE(t.a.readFile(".gitattributes").contains("*.psd filter=lfs"));
         // The file is new and uncommitted, so it has to appear among `a`'s changes once the
         // record is read again.
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::path, QStringLiteral(".gitattributes")));
     }},
    {.name = "LFSUntrack",
     .prepare = [](RepositorySwitch& t) {
         // The local install writes the LFS filters into `a`'s own configuration and leaves the
         // user's alone.
         installLFS(t);
         // The rule is committed, so removing it later leaves a change in .gitattributes that the
         // record has to list.
         t.a.commitFile(".gitattributes", "*.psd filter=lfs diff=lfs merge=lfs -text\n", "Track");
     },
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openLFSManager();
         // The list of tracked patterns loads in the background, and "*.psd" has to be in it
         // before it can be untracked there.
         ASSERT_TRUE(waitFor([&] { return t.store.lfsStatus().trackedPatterns == QStringList{"*.psd"}; }));
     },
     .work = [](RepositorySwitch& t) { t.store.lfsUntrack("*.psd"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_FALSE(t.a.readFile(".gitattributes").contains("*.psd"));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::path, QStringLiteral(".gitattributes")));
     }},
    {.name = "PullRequestCheckout",
     .prepare = pushTheirBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         // The SHA is read from the origin because `a` does not have the commit yet.
         t.store.checkoutPullRequestBranch(GitHubPullRequest{
             .id = 3, .number = 3, .head = {.ref = "pr-head", .sha = t.origin.git({"rev-parse", "refs/heads/pr-head"})}});
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.head(), t.origin.git({"rev-parse", "refs/heads/pr-head"}));
         // Just asks for a branch other than the old one; how the local branch is called is left
         // to the store, and the next check compares the record with git's own answer.
         EXPECT_NE(t.a.currentBranch(), "feature-a");
         EXPECT_EQ(t.recordOf(t.aID).currentBranch, t.a.currentBranch()) << "a's record shows the branch checked out";
     }},
    {.name = "PublishToGitHub",
     .prepare = [](RepositorySwitch& t) {
         t.signInToGitHub();
         // The fake answer names `origin` as the new repository, so publishing adds a local folder
         // as remote and pushes to it, and the check can look inside with git.
         t.server.route("POST", "/user/repos", FakeHttpServer::Response::json(gitHubRepositoryJSON(t.origin.path()), 201));
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         // Publishing uses the repository already open, so there is nothing to clone and the
         // folder given here has no part in it.
         t.store.createGitHubRepository("work", "", false, std::nullopt, false, "/unused", std::nullopt,
                                        /*publishActiveLocalRepo*/ true);
     },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.git({"remote", "get-url", "origin"}), t.origin.path());
         // The push has to send `a`'s branch. A push made for the shown repository would leave the
         // origin without "feature-a".
         EXPECT_EQ(t.origin.git({"rev-parse", "refs/heads/feature-a"}), t.a.head());
         EXPECT_EQ(t.recordOf(t.aID).remoteURL, t.origin.path()) << "a's record shows its new origin";
     }},
    {.name = "PublishToGitLab",
     .prepare = [](RepositorySwitch& t) {
         t.signInToGitLab();
         // The answer gives the origin as a file address, which signInToGitLab has allowed.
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
         // Built with the same conversion as in the route, since `a` stores the address as it was
         // answered and not as a plain path.
         const QString address = QUrl::fromLocalFile(t.origin.path()).toString();
         EXPECT_EQ(t.a.git({"remote", "get-url", "origin"}), address);
         EXPECT_EQ(t.origin.git({"rev-parse", "refs/heads/feature-a"}), t.a.head());
         EXPECT_EQ(t.recordOf(t.aID).remoteURL, address) << "a's record shows its new origin";
     }},
    {.name = "MergePullRequest",
     .prepare = [](RepositorySwitch& t) {
         t.signInToGitHub();
         // Tells the store which repository it deals with: the "o/r" in this address reappears in
         // the API paths below.
         t.a.addRemote("origin", "https://github.com/o/r.git");
         t.server.route("PUT", "/repos/o/r/pulls/4/merge", FakeHttpServer::Response::json(R"({"merged":true})"));
         // An empty list answers the requests for open pull requests, as there are none left after
         // the merge.
         t.server.route("GET", "/repos/o/r/pulls", FakeHttpServer::Response::json("[]"));
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         t.store.mergePullRequest(GitHubPullRequest{.id = 40, .number = 4}, GitHubMergeMethod::squash);
     },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.hasToastTitled("Merged PR #4 (squash)"));
         // `inB` makes this commit with git, without the store. It can head the record only if the
         // store read `a` again after the work had begun.
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Pulled meanwhile") << "a is read again once merged";
     },
     // What the merge brought reaches `a` (a pull, say) while the person is in `b`.
     .inB = [](RepositorySwitch& t) { t.a.commitFile("merged.txt", "m\n", "Pulled meanwhile"); }},
    {.name = "CreatePullRequest",
     .prepare = [](RepositorySwitch& t) {
         t.signInToGitHub();
         t.a.addRemote("origin", "https://github.com/o/r.git");
         // The same pull request answers the creation and the list, so a refresh afterwards agrees
         // with what was created.
         t.server.route("POST", "/repos/o/r/pulls", FakeHttpServer::Response::json(pullRequestJSON(900, 9), 201));
         t.server.route("GET", "/repos/o/r/pulls", FakeHttpServer::Response::json("[" + pullRequestJSON(900, 9) + "]"));
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.createPullRequest("T9", "", "main", /*draft*/ false); },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.hasToastTitled("Created PR #9: T9"));
         // Exactly one request: the switch must neither drop the creation nor make it run twice.
         EXPECT_EQ(t.server.requestsTo("POST", "/repos/o/r/pulls").size(), 1);
         EXPECT_EQ(t.store.selectedPRID(), std::nullopt) << "b's pull request selection stays";
         EXPECT_TRUE(t.store.pullRequests().isEmpty()) << "b lists none of a's pull requests";
     }},
    {.name = "MergeMergeRequest",
     .prepare = [](RepositorySwitch& t) {
         t.signInToGitLab();
         // The host and port match the base address set in signInToGitLab, so the remote counts as
         // a project on that GitLab. The path "team/app" appears in the API with its slash
         // encoded, as "team%2Fapp".
         t.a.addRemote("origin", QStringLiteral("http://127.0.0.1:%1/team/app.git").arg(t.server.port()));
         const QByteArray requests = "/api/v4/projects/team%2Fapp/merge_requests";
         t.server.route("GET", requests, FakeHttpServer::Response::json("[" + mergeRequestJSON() + "]"));
         t.server.route("GET", requests + "/1/pipelines", FakeHttpServer::Response::json("[]"));
         t.server.route("PUT", requests + "/1/merge", FakeHttpServer::Response::json("{}"));
     },
     .whenOpened = [](RepositorySwitch& t) {
         // The merge works on the selected merge request, so it has to be loaded and selected
         // while `a` is shown. By the time the merge ends, the selection belongs to another
         // repository.
         auto loaded = t.store.refreshMergeRequests(/*silent*/ true);
         ASSERT_TRUE(waitFor([&] { return loaded.isFinished() && t.store.mergeRequests().size() == 1; }));
         t.store.selectMergeRequest(t.store.mergeRequests().first());
     },
     .work = [](RepositorySwitch& t) { t.store.mergeSelectedMergeRequest(/*squash*/ false, /*removeSourceBranch*/ false); },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.hasToastTitled("Merged !1 on GitLab"));
         EXPECT_EQ(t.server.requestsTo("PUT", "/api/v4/projects/team%2Fapp/merge_requests/1/merge").size(), 1);
         // As in MergePullRequest, the commit comes from `inB`, so it proves a new read of `a`.
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Pulled meanwhile") << "a is read again once merged";
     },
     .inB = [](RepositorySwitch& t) { t.a.commitFile("merged.txt", "m\n", "Pulled meanwhile"); }},
    {.name = "StageAll",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("new.txt", "new\n"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.stageAllFiles(); },
     .ended = [](const RepositorySwitch& t) {
         // Waits for the record itself, which starts with new.txt unstaged. That covers the
         // record, so the check below has just git's index left to look at.
         return anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::isStaged, true);
     },
     .check = [](RepositorySwitch& t) { EXPECT_EQ(t.a.showIndexFile("new.txt"), "new"); }},
    {.name = "CreateStash",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("a.txt", "changed\n"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.createStash("kept", /*includeUntracked*/ false); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The stash is checked in git and in the record; the empty file list shows that the edit
         // has left the working copy.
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
         // Created without a checkout, so `a` stays on "feature-a". The branch has to be in git
         // and in the record of `a`, and missing in `b`.
         EXPECT_TRUE(t.a.branches().contains("made"));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("made")));
         EXPECT_FALSE(t.b.branches().contains("made"));
     }},
    {.name = "CherryPick",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         // The commit is picked from `a`'s record while `a` is shown. If none matched, nothing
         // would start and the wait for a toast would fail.
         for (const Commit& commit : t.recordOf(t.aID).commits)
             if (commit.subject == "Other work") t.store.cherryPickCommit(commit);
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.logSubjects().first(), "Other work");
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Other work");
         recordFollowsHead(t);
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
     }},    {.name = "FolderBatchSwitch",
     .prepare = [](RepositorySwitch& t) {
         fileAInFolder(t);
         // Made beforehand because the batch is told not to create missing branches.
         t.a.createBranch("topic");
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         // The batch gets the ids to work on, and `b` is not among them, so it must not be
         // switched.
         t.store.batchBranchOperationInFolder(t.folder, {t.aID}, "topic", /*createIfMissing*/ false);
     },
     .ended = batchEnded,
     .check = [](RepositorySwitch& t) { aIsOn(t, "topic"); }},
    {.name = "FolderBatchFetch",
     .prepare = behindOriginInFolder,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.batchFetchFolder(t.folder); },
     .ended = batchReported,
     .check = [](RepositorySwitch& t) {
         // The fetch moves the remote-tracking ref to the other clone's commit and leaves
         // "feature-a" where it was, which the next line sees as one commit behind.
         EXPECT_EQ(t.a.git({"rev-parse", "refs/remotes/origin/feature-a"}), t.elsewhere.head());
         EXPECT_EQ(t.recordOf(t.aID).behindCount, 1) << "a's record shows what the fetch brought";
     }},
    {.name = "FolderBatchPull",
     .prepare = behindOriginInFolder,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.batchPullCleanReposInFolder(t.folder); },
     .ended = batchReported,
     .check = [](RepositorySwitch& t) {
         // `a` has no commit of its own, so the pull fast-forwards and both clones end on the same
         // commit.
         EXPECT_EQ(t.a.head(), t.elsewhere.head());
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Theirs");
     }},
    {.name = "BisectStart",
     .prepare = addThreeCommits,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.startBisect("HEAD", t.a.git({"rev-parse", "HEAD~3"})); },
     .ended = bisectStepEnded,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(isBisecting(t.a));
         // "Three" is the bad end, so git has to move away from it to an earlier commit between
         // the two ends.
         EXPECT_NE(t.a.logSubjects().first(), "Three") << "git checked out a commit to test";
         recordFollowsHead(t);
         EXPECT_FALSE(t.store.bisectState().isActive) << "b is not bisecting";
     }},
    {.name = "BisectMark",
     .prepare = bisectInGit,
     .whenOpened = readBisect,
     .work = [](RepositorySwitch& t) { t.store.markBisect(/*good*/ false); },
     .ended = bisectStepEnded,
     .check = [](RepositorySwitch& t) {
         // After a mark git checks out the next commit to test. The commit that was shown when the
         // mark was made is therefore one step back in HEAD's reflog.
         EXPECT_EQ(t.a.git({"rev-parse", "refs/bisect/bad"}), t.a.git({"rev-parse", "HEAD@{1}"}))
             << "the commit shown was marked bad";
         recordFollowsHead(t);
         EXPECT_FALSE(t.store.bisectState().isActive) << "b is not bisecting";
     }},
    {.name = "BisectReset",
     .prepare = bisectInGit,
     .whenOpened = readBisect,
     .work = [](RepositorySwitch& t) { t.store.resetBisect(); },
     .ended = bisectStepEnded,
     .check = [](RepositorySwitch& t) {
         EXPECT_FALSE(isBisecting(t.a));
         // A reset returns to the branch that was checked out when the bisect began.
         aIsOn(t, "feature-a");
         recordFollowsHead(t);
     }},
    {.name = "SmartUndo",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch& t) {
         // The person deletes "other" in `a`; the undo restores it.
         t.store.deleteBranch(named(t.recordOf(t.aID).branches, "other"), /*force*/ true);
         // Waits for the entry on the undo stack as well as for the end of the deletion, or there
         // could be nothing to undo. The toast of the deletion does not disturb `ended`, since the
         // toasts are cleared after this step.
         ASSERT_TRUE(waitFor([&] { return !t.store.undoStack().isEmpty() && !t.store.isRunningGitOperation(); }));
         // Makes sure the branch is gone; otherwise the check would pass without any undo.
         ASSERT_FALSE(t.a.branches().contains("other"));
     },
     .work = [](RepositorySwitch& t) { t.store.performSmartUndo(); },
     .ended = [](const RepositorySwitch& t) { return !t.toasts.isEmpty() && !t.store.isRunningGitOperation(); },
     .check = [](RepositorySwitch& t) {
         // The branch has to come back at its old commit and not merely under its old name.
         EXPECT_EQ(t.a.logSubjects("refs/heads/other").first(), "Other work");
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("other")));
         EXPECT_FALSE(t.b.branches().contains("other"));
     }},
    {.name = "ReflogUndo",
     .prepare = [](RepositorySwitch& t) {
         // The reflog then ends with a plain move from "other" to "feature-a". Undoing that last
         // entry has to bring `a` back to "other".
         addOtherBranch(t);
         t.a.checkout("other");
         t.a.checkout("feature-a");
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.undoLastGitAction(); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) { aIsOn(t, "other"); }},
    {.name = "ApplyPatch",
     .prepare = [](RepositorySwitch& t) {
         // The file is closed when this function returns, so its content is on disk before the
         // store reads it.
         QFile patch(patchPath(t));
         ASSERT_TRUE(patch.open(QIODevice::WriteOnly));
         // "/dev/null" as the old side marks a new file, and "@@ -0,0 +1 @@" announces its single
         // line. It applies to any tree without a patched.txt, so applied in the wrong repository
         // it would succeed in `b`, which the check rules out.
         patch.write("diff --git a/patched.txt b/patched.txt\nnew file mode 100644\n--- /dev/null\n"
                     "+++ b/patched.txt\n@@ -0,0 +1 @@\n+patched\n");
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.applyPatchFile(patchPath(t), /*asCommit*/ false); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.readFile("patched.txt"), "patched\n");
         EXPECT_FALSE(t.b.fileExists("patched.txt"));
         // Applied without a commit, so the file has to appear as a change in `a`'s working copy.
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::path, QStringLiteral("patched.txt")));
     }},
    {.name = "ExportWorkingCopyPatch",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("a.txt", "changed in a\n"); },
     .whenOpened = chooseScratchPatch,
     .work = [](RepositorySwitch& t) { t.store.exportWorkingCopyPatch(/*stagedOnly*/ false); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // `b` has no changes, so a patch taken from the repository shown at the end could not
         // hold this line.
         EXPECT_TRUE(readAll(patchPath(t)).contains("+changed in a")) << "the patch is a's";
         EXPECT_FALSE(t.toasts.first().isError);
     }},
    {.name = "ExportCommitPatch",
     .prepare = addOtherBranch,
     .whenOpened = chooseScratchPatch,
     .work = [](RepositorySwitch& t) { t.store.exportCommitPatch(t.a.git({"rev-parse", "refs/heads/other"})); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         const QByteArray patch = readAll(patchPath(t));
         EXPECT_TRUE(patch.contains("Subject: [PATCH] Other work")) << patch.toStdString();
         // The added line of other.txt shows that the patch carries the diff and not just the
         // commit's header.
         EXPECT_TRUE(patch.contains("+other"));
     }},
    {.name = "CopyCommitPatch",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) { QGuiApplication::clipboard()->setText(QStringLiteral("before")); },
     .work = [](RepositorySwitch& t) { t.store.copyCommitPatch(commitTitled(t, "Other work")); },
     .ended = toastShown,
     .check = [](RepositorySwitch&) {
         // The clipboard was set to "before" when `a` was opened, so text left by an earlier test
         // cannot pass for the patch.
         const QString patch = QGuiApplication::clipboard()->text();
         EXPECT_TRUE(patch.contains("Subject: [PATCH] Other work")) << "the patch copied is a's";
         EXPECT_TRUE(patch.contains("+other"));
     }},
    {.name = "InteractiveRebase",
     .prepare = [](RepositorySwitch& t) {
         // Both commits sit on top of "Start a", which serves as the base of the rebase and is not
         // part of the list.
         t.a.commitFile("steps.txt", "one\n", "one");
         t.a.commitFile("steps.txt", "two\n", "two");
     },
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openInteractiveRebase(commitTitled(t, "Start a"));
         ASSERT_TRUE(waitFor([&] { return t.store.interactiveRebaseEntries().size() == 2; }));
     },
     .work = [](RepositorySwitch& t) {
         // The list runs from the oldest commit to the newest, so entry 1 is "two". Entry 0 keeps
         // its default action and stays as it is.
         QList<InteractiveRebaseEntry> entries = t.store.interactiveRebaseEntries();
         entries[1].action = InteractiveRebaseAction::reword;
         entries[1].customMessage = "two renamed";
         t.store.runInteractiveRebase(commitTitled(t, "Start a").sha, entries);
     },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         // The log runs the other way, newest first, so the renamed commit comes first.
         EXPECT_EQ(t.a.logSubjects(), (QStringList{"two renamed", "one", "Start a"}));
         EXPECT_EQ(t.a.currentBranch(), "feature-a");
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "two renamed");
     }},
    {.name = "ApplyStash",
     .prepare = stashEdit,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.applyStash(t.recordOf(t.aID).stashes.value(0), /*pop*/ false); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.readFile("a.txt"), "stashed\n");
         // Applying without pop keeps the entry; PopStash expects the same file content but an
         // empty list.
         EXPECT_EQ(t.a.stashList().size(), 1);
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::path, QStringLiteral("a.txt")));
     }},
    {.name = "PopStash",
     .prepare = stashEdit,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.applyStash(t.recordOf(t.aID).stashes.value(0), /*pop*/ true); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.readFile("a.txt"), "stashed\n");
         EXPECT_TRUE(t.a.stashList().isEmpty());
         // The entry has to leave the record as well, or the person could pick a stash that git no
         // longer has.
         EXPECT_TRUE(t.recordOf(t.aID).stashes.isEmpty());
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::path, QStringLiteral("a.txt")));
     }},
    {.name = "DropStash",
     .prepare = stashEdit,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.dropStash(t.recordOf(t.aID).stashes.value(0)); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.stashList().isEmpty());
         // Dropping throws the stashed text away, so the file must still read as committed.
         EXPECT_EQ(t.a.readFile("a.txt"), "a\n");
         EXPECT_TRUE(t.recordOf(t.aID).stashes.isEmpty());
     }},
    {.name = "StashFile",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("a.txt", "changed\n"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.stashSingleFile(fileOfA(t, "a.txt")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.stashList().size(), 1);
         // The edit went into the stash, so the file is back at its committed text.
         EXPECT_EQ(t.a.readFile("a.txt"), "a\n");
         EXPECT_EQ(t.recordOf(t.aID).stashes.size(), 1);
         EXPECT_TRUE(t.recordOf(t.aID).workingCopyFiles.isEmpty());
     }},
    {.name = "DeleteTag",
     .prepare = [](RepositorySwitch& t) { t.a.tag("v1"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.deleteTag(named(t.recordOf(t.aID).tags, "v1")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.tags().isEmpty());
         // The record must not offer a tag that git has already deleted.
         EXPECT_TRUE(t.recordOf(t.aID).tags.isEmpty());
     }},
    {.name = "Reset",
     .prepare = [](RepositorySwitch& t) { t.a.commitFile("next.txt", "next\n", "Next"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.performReset(commitTitled(t, "Start a"), GitResetMode::hard); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.logSubjects(), QStringList{"Start a"});
         // A hard reset also removes the file that the dropped commit had added; a softer one
         // would have left it in the folder.
         EXPECT_FALSE(t.a.fileExists("next.txt"));
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Start a");
     }},
    {.name = "CheckoutBranch",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.checkoutBranch(named(t.recordOf(t.aID).branches, "other")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) { aIsOn(t, "other"); }},
    {.name = "DeleteBranch",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.deleteBranch(named(t.recordOf(t.aID).branches, "other"), /*force*/ true); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The deletion is forced because "Other work" is on no other branch, and git refuses to
         // delete an unmerged branch without force.
         EXPECT_FALSE(t.a.branches().contains("other"));
         EXPECT_FALSE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("other")));
     }},
    {.name = "RenameBranch",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.renameBranch(named(t.recordOf(t.aID).branches, "other"), "renamed"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.branches().contains("renamed"));
         // The old name is checked too, since a second branch beside "other" would satisfy the
         // line above.
         EXPECT_FALSE(t.a.branches().contains("other"));
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("renamed")));
         EXPECT_FALSE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("other")));
     }},
    {.name = "Discard",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("a.txt", "changed\n"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.discardFile(fileOfA(t, "a.txt")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The committed text is back, so the edit was thrown away and not just hidden from the
         // list.
         EXPECT_EQ(t.a.readFile("a.txt"), "a\n");
         EXPECT_TRUE(t.recordOf(t.aID).workingCopyFiles.isEmpty());
     }},
    {.name = "StageLines",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("a.txt", "a\nfirst\nsecond\n"); },
     .whenOpened = [](RepositorySwitch& t) {
         // Selects and loads the file while `a` is shown, because the hunks the work picks from
         // are there only after the load.
         t.store.setSelectedFileID(fileOfA(t, "a.txt").id);
         auto loaded = t.store.loadDiffForSelectedWorkingCopyFile();
         ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
     },
     .work = [](RepositorySwitch& t) {
         // The file id and the line ids are taken from one copy, so they belong together.
         const FileChange file = fileOfA(t, "a.txt");
         QSet<QUuid> picked;
         for (const DiffHunk& hunk : file.hunks)
             for (const DiffLine& line : hunk.lines)
                 if (line.kind == DiffLine::Kind::addition && line.content == "first") picked.insert(line.id);
         // Stops before the store is called when the line was not found or is not unique; `ended`
         // then times out.
         ASSERT_EQ(picked.size(), 1);
         t.store.stageSelectedLines(file.id, picked);
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // "first" is in the index and "second" is not. The last line end is missing because
         // showIndexFile trims it.
         EXPECT_EQ(t.a.showIndexFile("a.txt"), "a\nfirst");
         const QList<FileChange> files = t.recordOf(t.aID).workingCopyFiles;
         // A file with some of its lines staged is listed twice, once as staged and once as not,
         // so both kinds have to be found.
         EXPECT_TRUE(anyWith(files, &FileChange::isStaged, true)) << "a's record shows the staged line's file";
         EXPECT_TRUE(anyWith(files, &FileChange::isStaged, false));
     }},
    {.name = "EnableHook",
     .prepare = addHooks,
     .whenOpened = openHooksOfA,
     .work = [](RepositorySwitch& t) { t.store.toggleGitHook(named(t.store.gitHooks(), "pre-push"), /*enabled*/ true); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // git runs a hook only if its file is executable, so the bit is what enabling comes down
         // to.
         EXPECT_TRUE(isExecutable(t.a, ".git/hooks/pre-push"));
         showsOnlyHooksOfB(t);
     },
     .inB = showHooksOfB},
    {.name = "EditHook",
     .prepare = addHooks,
     .whenOpened = openHooksOfA,
     .work = [](RepositorySwitch& t) { t.store.saveGitHook("pre-push", "#!/bin/sh\nexit 0\n", /*enabled*/ true); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The whole text is replaced, and the bit checked next has to be set as well, since the
         // file was not executable before.
         EXPECT_EQ(t.a.readFile(".git/hooks/pre-push"), "#!/bin/sh\nexit 0\n");
         EXPECT_TRUE(isExecutable(t.a, ".git/hooks/pre-push"));
         showsOnlyHooksOfB(t);
     },
     .inB = showHooksOfB},
    {.name = "Identity",
     .prepare = [](RepositorySwitch& t) { t.b.git({"config", "user.name", "Bea"}); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         t.store.applyIdentityProfileToActiveRepo(
             GitIdentityProfile{.label = "Work", .userName = "Ann", .userEmail = "ann@work.example"});
     },
     .ended = [](const RepositorySwitch& t) { return !t.toasts.isEmpty() && !t.store.isApplyingIdentityProfile(); },
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.git({"config", "user.name"}), "Ann");
         EXPECT_EQ(t.a.git({"config", "user.email"}), "ann@work.example");
         // `b` was given a name of its own in `prepare`, so there is a known value that neither
         // git nor the identity shown may lose.
         EXPECT_EQ(t.b.git({"config", "user.name"}), "Bea");
         EXPECT_EQ(t.store.activeRepoIdentity().userName, "Bea") << "the identity shown is b's";
     }},
    {.name = "BisectSkip",
     .prepare = bisectInGit,
     .whenOpened = readBisect,
     .work = [](RepositorySwitch& t) { t.store.skipBisectCommit(); },
     .ended = bisectStepEnded,
     .check = [](RepositorySwitch& t) {
         // git keeps one ref for each skipped commit under this prefix, so any output means the
         // skip was recorded.
         EXPECT_FALSE(t.a.git({"for-each-ref", "refs/bisect/skip-*"}).isEmpty()) << "git recorded the skip";
         recordFollowsHead(t);
         EXPECT_FALSE(t.store.bisectState().isActive) << "b is not bisecting";
     }},
    {.name = "RevertCommit",
     .prepare = [](RepositorySwitch& t) { t.a.commitFile("next.txt", "next\n", "Next"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.revertCommit(commitTitled(t, "Next")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_FALSE(t.a.fileExists("next.txt"));
         // This is the subject git gives a revert. "Next" stays in the history below it, unlike
         // after Reset.
         EXPECT_EQ(t.a.logSubjects().first(), "Revert \"Next\"");
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Revert \"Next\"");
     }},
    {.name = "CheckoutCommit",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.checkoutCommit(commitTitled(t, "Other work")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The helper gives an empty name when no branch is checked out.
         EXPECT_EQ(t.a.currentBranch(), QString()) << "HEAD is detached";
         EXPECT_EQ(t.a.head(), t.a.git({"rev-parse", "refs/heads/other"}));
         // How the record names a detached HEAD is left open; it just must not go on showing
         // "feature-a".
         EXPECT_NE(t.recordOf(t.aID).currentBranch, "feature-a");
         recordFollowsHead(t);
     }},
    {.name = "ToggleStageFile",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("new.txt", "new\n"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.toggleStageFile(fileOfA(t, "new.txt").id); },
     .ended = [](const RepositorySwitch& t) {
         // As with StageAll, the record turning staged is the sign that the work has ended.
         return anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::isStaged, true);
     },
     .check = [](RepositorySwitch& t) { EXPECT_EQ(t.a.showIndexFile("new.txt"), "new"); }},
    {.name = "UnstageAll",
     .prepare = [](RepositorySwitch& t) {
         t.a.writeFile("a.txt", "changed\n");
         t.a.stage({"a.txt"});
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.unstageAllFiles(); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The first column stands for the index and the second for the working copy, so the space
         // before the M means changed but not staged.
         EXPECT_EQ(t.a.statusPorcelain(), " M a.txt");
         EXPECT_FALSE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::isStaged, true));
     }},
    {.name = "UnstageLines",
     .prepare = [](RepositorySwitch& t) {
         // Both lines are staged together, so unstaging "first" alone has to split a hunk.
         t.a.writeFile("a.txt", "a\nfirst\nsecond\n");
         t.a.stage({"a.txt"});
     },
     .whenOpened = loadDiffOfA,
     .work = [](RepositorySwitch& t) { t.store.unstageSelectedLines(fileOfA(t, "a.txt").id, lineOfA(t, "first")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The index keeps "second" while "first" goes back to being a change in the working copy
         // alone.
         EXPECT_EQ(t.a.showIndexFile("a.txt"), "a\nsecond");
         EXPECT_TRUE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::isStaged, false))
             << "a's record shows the unstaged line's file";
     }},
    {.name = "DiscardLines",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("a.txt", "a\nfirst\n"); },
     .whenOpened = loadDiffOfA,
     .work = [](RepositorySwitch& t) { t.store.discardSelectedLines(fileOfA(t, "a.txt").id, lineOfA(t, "first")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.readFile("a.txt"), "a\n");
         // "first" was the one change in the file, so nothing remains to be listed once it is
         // discarded.
         EXPECT_TRUE(t.recordOf(t.aID).workingCopyFiles.isEmpty()) << "a's record shows the file clean again";
     }},
    {.name = "ResolveConflictSide",
     .prepare = stopOnConflict,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.resolveConflict(fileOfA(t, "a.txt"), ConflictSide::theirs); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // "theirs" is the side merged in, which stopOnConflict wrote on "other".
         resolvedTo(t, "theirs\n");
     }},
    {.name = "ResolveConflictStage",
     .prepare = stopOnConflict,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.resolveConflictWithStage("a.txt", /*oursStage*/ true); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // The "ours" stage is the branch that was checked out during the merge, so the text is
         // the one from "feature-a".
         resolvedTo(t, "mine\n");
     }},
    {.name = "AbortMerge",
     .prepare = stopOnConflict,
     .whenOpened = [](RepositorySwitch& t) {
         // Waits until the store knows that `a` is in a merge, because an abort has to know which
         // operation it ends.
         ASSERT_TRUE(waitFor([&] { return t.store.activeOperationState() == RepositoryOperationState::merging; }));
     },
     .work = [](RepositorySwitch& t) { t.store.abortActiveGitOperation(); },
     .ended = reportedAndIdle,
     .check = [](RepositorySwitch& t) {
         EXPECT_FALSE(t.a.fileExists(".git/MERGE_HEAD"));
         // The abort goes back to the commit made before the merge, with no conflict markers left
         // in the file.
         EXPECT_EQ(t.a.readFile("a.txt"), "mine\n");
         EXPECT_TRUE(hasNoConflicts(t.recordOf(t.aID)));
         EXPECT_EQ(t.store.activeOperationState(), RepositoryOperationState::normal);
     }},
    {.name = "AddIgnoreRule",
     .prepare = [](RepositorySwitch& t) { t.a.writeFile("debug.log", "log\n"); },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.addIgnoreRule("*.log", IgnoreFileTarget::gitignore); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.readFile(".gitignore").contains("*.log"));
         EXPECT_FALSE(t.b.fileExists(".gitignore"));
         // The log file was untracked, so the new rule makes git stop reporting it and it drops
         // out of the record.
         EXPECT_FALSE(anyWith(t.recordOf(t.aID).workingCopyFiles, &FileChange::path, QStringLiteral("debug.log")));
     }},
    {.name = "SetUpstream",
     .prepare = addOrigin,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         t.store.setBranchUpstream(named(t.recordOf(t.aID).branches, "feature-a"), "refs/remotes/origin/feature-a");
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         // git is asked for the full ref name, while the record keeps the short form
         // "origin/feature-a".
         EXPECT_EQ(t.a.git({"rev-parse", "--symbolic-full-name", "feature-a@{upstream}"}), "refs/remotes/origin/feature-a");
         EXPECT_EQ(named(t.recordOf(t.aID).branches, "feature-a").upstream, std::optional<QString>("origin/feature-a"));
     }},
    {.name = "CheckoutTrackingBranch",
     .prepare = [](RepositorySwitch& t) {
         addOrigin(t);
         // Pushes `a`'s branch to the origin under another name, so "theirs" exists there but
         // there is no local branch of that name. The checkout has to create it.
         t.a.git({"push", "--quiet", "origin", "feature-a:refs/heads/theirs"});
         t.a.git({"fetch", "--quiet", "origin"});
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.checkoutTrackingRemoteBranch("origin", "theirs"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) { aIsOn(t, "theirs"); }},
    {.name = "DeleteRemoteBranch",
     .prepare = [](RepositorySwitch& t) {
         addOrigin(t);
         // Makes a second branch on the origin that can be deleted without touching "feature-a".
         t.a.git({"push", "--quiet", "origin", "feature-a:refs/heads/gone"});
         t.a.git({"fetch", "--quiet", "origin"});
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         // The loop runs over a copy of the record, so the deletion cannot change the list under
         // it. isRemote makes sure a local branch is not handed over.
         for (const Branch& branch : t.recordOf(t.aID).branches)
             if (branch.isRemote && branch.name == "gone") t.store.deleteRemoteBranch(branch);
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_FALSE(t.origin.git({"for-each-ref", "refs/heads/gone"}).contains("gone"));
         // The remote-tracking ref has to go too, or `a` would still show a branch the origin no
         // longer has.
         EXPECT_FALSE(t.a.git({"for-each-ref", "refs/remotes/origin/gone"}).contains("gone"));
         EXPECT_FALSE(anyWith(t.recordOf(t.aID).branches, &Branch::name, QStringLiteral("gone")));
     }},
    {.name = "PushTag",
     .prepare = [](RepositorySwitch& t) {
         addOrigin(t);
         // The tag is made before `a` is opened, so the record lists it, and it is not pushed, so
         // the origin can get it from the store alone.
         t.a.tag("v1");
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.pushTag(named(t.recordOf(t.aID).tags, "v1")); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) { EXPECT_EQ(t.origin.git({"rev-parse", "refs/tags/v1"}), t.a.head()); }},
    {.name = "Fetch",
     .prepare = behindOrigin,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.performRemoteAction("Fetch"); },
     .ended = transferEnded,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.git({"rev-parse", "refs/remotes/origin/feature-a"}), t.elsewhere.head());
         // A fetch leaves the branch itself alone, so the new commit counts as one behind.
         EXPECT_EQ(t.recordOf(t.aID).behindCount, 1);
     }},
    {.name = "Push",
     .prepare = [](RepositorySwitch& t) {
         t.a.addRemote("origin", t.origin.path());
         t.a.git({"push", "--quiet", "-u", "origin", "feature-a"});
         // Committed after the push that set the upstream, so `a` starts one commit ahead.
         t.a.commitFile("mine.txt", "mine\n", "Mine");
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.performRemoteAction("Push"); },
     .ended = transferEnded,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.origin.git({"rev-parse", "refs/heads/feature-a"}), t.a.head());
         EXPECT_EQ(t.recordOf(t.aID).aheadCount, 0) << "a's record no longer shows the commit to push";
     }},
    {.name = "RemoveWorktree",
     .prepare = addLinkedWorktree,
     .whenOpened = [](RepositorySwitch& t) {
         auto loaded = t.store.refreshWorktrees();
         ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
         // The main worktree and the linked one. With fewer, the loop in the work would find
         // nothing to remove.
         ASSERT_EQ(t.store.worktrees().size(), 2);
     },
     .work = [](RepositorySwitch& t) {
         // git refuses to remove the main worktree, so it is passed over. No force is needed
         // because the linked one has no changes.
         for (const WorktreeItem& worktree : t.store.worktrees())
             if (!worktree.isMain) t.store.removeWorktree(worktree, /*force*/ false);
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_FALSE(QFileInfo::exists(t.scratch.filePath("wt")));
         // The folder being gone is not enough: git must have dropped its own entry for the
         // worktree too.
         EXPECT_EQ(worktreeCount(t.a), 1);
     }},
    {.name = "PruneWorktrees",
     .prepare = [](RepositorySwitch& t) {
         addLinkedWorktree(t);
         // Deleting the folder behind git's back leaves the entry in `a`, and such leftovers are
         // what pruning removes.
         QDir(t.scratch.filePath("wt")).removeRecursively();
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) { t.store.pruneWorktrees(); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) { EXPECT_EQ(worktreeCount(t.a), 1); }},
    {.name = "PushStack",
     .prepare = [](RepositorySwitch& t) {
         stackS1OnMain(t);
         // The origin is still empty, so the push has to create "s1" there and there is no older
         // state to overwrite.
         t.a.addRemote("origin", t.origin.path());
     },
     .whenOpened = openStackOfA,
     .work = [](RepositorySwitch& t) { t.store.pushStackedBranchesWithLease(); },
     .ended = stackWorkEnded,
     .check = [](RepositorySwitch& t) {
         // Pushed as it is: this case does not restack first, so both sides hold the commit made
         // on "Start a".
         EXPECT_EQ(t.origin.git({"rev-parse", "refs/heads/s1"}), t.a.git({"rev-parse", "refs/heads/s1"}));
         EXPECT_EQ(named(t.recordOf(t.aID).branches, "s1").upstream, std::optional<QString>("origin/s1"))
             << "a's record shows s1 published";
     }},
    {.name = "MergeRequestCheckout",
     .prepare = pushTheirBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](RepositorySwitch& t) {
         // As with the pull request, the SHA comes from the origin because `a` has not fetched the
         // branch.
         t.store.checkoutMergeRequestBranch(GitLabMergeRequest{
             .iid = 3, .sourceBranch = "pr-head", .sha = t.origin.git({"rev-parse", "refs/heads/pr-head"})});
     },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.a.head(), t.origin.git({"rev-parse", "refs/heads/pr-head"}));
         EXPECT_EQ(t.recordOf(t.aID).currentBranch, t.a.currentBranch()) << "a's record shows the branch checked out";
         EXPECT_NE(t.a.currentBranch(), "feature-a");
     }},
};

}  // namespace

// Plays one case from the table. Its checks fall into two parts: those on `b`, the same for all
// cases, and the case's own. Since a failed ASSERT inside a helper or a case's function does not
// end this body, the first failure reported is the one to look at.
TEST_P(RepositorySwitch, WorkEndingAfterASwitchActsOnItsOwnRepositoryAndLeavesTheShownOneAlone) {
    const SwitchCase& c = GetParam();
    // Comes before `a` is opened, so the store's first read of `a` already sees what the case set
    // up.
    c.prepare(*this);
    openA();
    c.whenOpened(*this);
    // Forgets what was said while `a` was opened and readied, so that from here on a toast belongs
    // to the work.
    toasts.clear();

    c.work(*this);
    // Follows the start of the work with no wait in between, so whatever the work has queued for
    // the main thread finds `b` shown.
    store.openRepository(bID);
    store.setCommitSubject(typedInB);
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    // May wait and so let the work end, which is fine now that `b` is shown.
    if (c.inB) c.inB(*this);
    ASSERT_TRUE(waitFor([&] { return c.ended(*this); }));
    // Anything the work still had to say is said.
    QTest::qWait(300);
    // b's own first load ends in its own time, its history before its status; on a loaded machine it may
    // still run when a's work has ended.
    waitFor([&] { return !recordOf(bID).currentBranch.isEmpty(); });

    // These come before the case's own checks, because Restack opens `a` again in its check.
    EXPECT_EQ(store.activeRepositoryID(), bID);
    EXPECT_EQ(store.commitSubject(), typedInB) << "b's commit box keeps the draft typed there";
    // Asked of git directly: the work must not have written into `b`, whatever the store shows.
    EXPECT_EQ(b.logSubjects(), QStringList{"Start b"});
    EXPECT_EQ(b.currentBranch(), "main");
    EXPECT_EQ(store.sidebarSelection(), RepoSidebarDestination::historyAll()) << "b's selection stays";
    EXPECT_EQ(recordOf(bID).currentBranch, "main") << "b's record is b's";
    EXPECT_EQ(recordOf(bID).commits.value(0).subject, "Start b") << "b's record is b's";
    c.check(*this);
}

// Makes one test per entry, named after it, so a single case such as "Commit" can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Operations, RepositorySwitch, testing::ValuesIn(switchCases),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });
