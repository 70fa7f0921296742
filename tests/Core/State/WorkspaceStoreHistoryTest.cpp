/*
 * Tests which commits the history view shows and which one is selected as the search text, the
 * sidebar and the commit limit change. The sidebar selection names a branch or tag,
 * loadCommitsForSidebarSelection fetches its commits into scopedCommits, and filteredCommits
 * narrows what is shown. Loads run in the background, so several tests start one, change the state
 * before it ends, and check that the late answer is dropped. The helpers build long branches
 * quickly and hold a load back for as long as a test needs.
 */
#include "StoreActionsFixture.h"

#include <QSemaphore>

#include <atomic>

namespace {

// Keeps the order of the commits, so comparing two lists checks their sorting as well.
QStringList subjects(const QList<Commit>& commits) {
    QStringList result;
    for (const Commit& commit : commits) result.append(commit.subject);
    return result;
}

// `count` commits, "c1" the oldest, on a new branch, written in one go.
void writeLongBranch(const TempRepo& repo, const QString& branch, int count) {
    QByteArray stream;
    for (int number = 1; number <= count; ++number) {
        const QByteArray subject = "c" + QByteArray::number(number);
        stream += "commit refs/heads/" + branch.toUtf8() + "\n";
        // Every commit is one second younger than the one before, so sorting by date gives a fixed
        // order with the highest number first.
        stream += "committer Kelvo Tester <tester@kelvo.test> " + QByteArray::number(1700000000 + number) + " +0000\n";
        stream += "data " + QByteArray::number(subject.size()) + "\n" + subject + "\n";
        // The length counts bytes and includes the line break: for "c10" the subject is 3 bytes
        // and the file content 4. A wrong count would make git misread the rest of the stream.
        stream += "M 644 inline counter.txt\ndata " + QByteArray::number(subject.size() + 1) + "\n" + subject + "\n\n";
    }
    repo.git({"fast-import", "--quiet"}, stream);
}

// A local and a remote branch can share a name, so both name and kind have to match. Callers
// dereference the result at once, so the branch must be in the store's loaded list by then.
std::optional<Branch> branchNamed(const RepositoryItem& repository, const QString& name, bool isRemote) {
    for (const Branch& branch : repository.branches) {
        if (branch.name == name && branch.isRemote == isRemote) return branch;
    }
    return std::nullopt;
}

// Real git whose full loads wait, once held, until the test lets them go.
class HeldLoadActor final : public RepositoryActor {
public:
    explicit HeldLoadActor(const QString& folder)
        : RepositoryActor(folder, GitCLIExecutor(GitCLIExecutor::resolveGitPath())) {}

    RepositorySnapshot loadFullSnapshot(int commitLimit, const HistoryReady& historyReady) const override {
        // The semaphore starts empty, so this blocks the calling thread until release() is called.
        // The load must therefore run on another thread than the test, or neither would go on.
        m_gate.acquire();
        RepositorySnapshot snapshot = RepositoryActor::loadFullSnapshot(commitLimit, historyReady);
        // Counted after the real load, so a test that sees the number rise knows that git's part
        // is over.
        ++m_finished;
        return snapshot;
    }
    // Lets every held load go, this one and any started later.
    void release() const { m_gate.release(1000); }
    int finishedLoads() const { return m_finished; }

private:
    mutable QSemaphore m_gate;
    // Raised on the loading thread and read on the test's thread, hence atomic; mutable because
    // the overridden method is const.
    mutable std::atomic<int> m_finished{0};
};

} // namespace

using WorkspaceStoreHistory = StoreActionsFixture;

TEST_F(WorkspaceStoreHistory, FiltersTheShownHistoryBySubjectAuthorShaAndBadges) {
    const Commit parser{.sha = "abc1234def", .subject = "Fix the parser", .body = "about lanes", .authorName = "Ada"};
    const Commit release{.sha = "0987fed", .subject = "Bump version", .authorName = "Grace",
                         .refBadges = {CommitRefBadge{.name = "v2.0", .kind = CommitRefBadge::Kind::tag}}};
    // Puts made-up commits straight into the store, so the filter is tested without git.
    store.mutateRepositories([&](QList<RepositoryItem>& items) { items[0].commits = {parser, release}; });

    struct Case {
        const char* query;
        QStringList expected;
    };
    // A blank query lets everything through, "FIX" and "grace" match regardless of case, and
    // "abc12" matches the start of a SHA. "lanes" stands only in the body of the first commit,
    // which is not searched, so it finds nothing.
    for (const Case& c : {Case{"   ", {"Fix the parser", "Bump version"}}, Case{"FIX", {"Fix the parser"}},
                          Case{"abc12", {"Fix the parser"}}, Case{"grace", {"Bump version"}},
                          Case{"v2.0", {"Bump version"}}, Case{"lanes", {}}}) {
        store.setHistorySearchQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(subjects(store.filteredCommits()), c.expected) << c.query;
    }

    // A search mode of its own filters locally until its git search has results, then shows them as they are.
    store.setHistorySearchMode(HistorySearchMode::author);
    store.setHistorySearchQuery("bump");
    EXPECT_EQ(subjects(store.filteredCommits()), QStringList{"Bump version"});
    // The query is still "bump", which does not match this commit. It is shown all the same,
    // because results from git are not filtered a second time.
    store.setPickaxeSearchResults(QList<Commit>{parser});
    EXPECT_EQ(subjects(store.filteredCommits()), QStringList{"Fix the parser"});

    store.setHistorySearchMode(HistorySearchMode::message);
    store.setScopedCommits(QList<Commit>{release});
    store.setHistorySearchQuery("");
    EXPECT_EQ(subjects(store.filteredCommits()), QStringList{"Bump version"}) << "the scoped history";
}

TEST_F(WorkspaceStoreHistory, ABranchScopeSelectsItsFirstCommitAndAllHistoryKeepsTheSelection) {
    repo.commitFile("a.txt", "1\n", "base");
    repo.createBranch("feature");
    // Committed on "main" after "feature" was created, so it must be missing from the scope of
    // "feature".
    repo.commitFile("a.txt", "2\n", "on main");
    repo.checkout("feature");
    repo.commitFile("b.txt", "b\n", "on feature");
    reload();

    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed(repository(), "feature", false)->id));
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    ASSERT_TRUE(store.scopedCommits());
    EXPECT_EQ(subjects(*store.scopedCommits()), (QStringList{"on feature", "base"}));
    EXPECT_EQ(store.selectedCommitID(), store.scopedCommits()->first().id);
    EXPECT_EQ(store.scopedCommits()->first().changedFiles.size(), 1) << "its details are loaded";

    // Back to all history: the same commit, found by its SHA, stays selected.
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    EXPECT_FALSE(store.scopedCommits());
    ASSERT_TRUE(store.selectedCommit());
    EXPECT_EQ(store.selectedCommit()->subject, "on feature");
    // The selected id has to be that of the entry in the full history, not one left over from the
    // scoped list.
    EXPECT_EQ(store.selectedCommitID(), store.selectedCommit()->id);

    // The working copy drops the scope and leaves the selection alone.
    store.setSidebarSelection(RepoSidebarDestination::tag(QUuid::createUuid()));
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    EXPECT_FALSE(store.scopedCommits()) << "a tag that no longer exists";
    // Sets an empty scope by hand, so that finding none afterwards shows that choosing the working
    // copy removed it.
    store.setScopedCommits(QList<Commit>{});
    const auto selected = store.selectedCommitID();
    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    EXPECT_FALSE(store.scopedCommits());
    EXPECT_EQ(store.selectedCommitID(), selected);
}

TEST_F(WorkspaceStoreHistory, RefsAreNamedInFull) {
    repo.commitFile("a.txt", "1\n", "tagged");
    repo.tag("v2");
    repo.commitFile("a.txt", "2\n", "branch tip");
    // The tag "v2" sits on the first commit and the branch "v2" on the second. Git resolves a bare
    // "v2" to the tag, so a short name would show "tagged" for the branch as well.
    repo.createBranch("v2");
    TempRepo remote(TempRepo::Kind::bare);
    repo.addRemote("origin", remote.path());
    // Pushed under another name, so "topic" exists only as a remote branch and no local one can
    // stand in for it.
    repo.git({"push", "--quiet", "origin", "main:topic"});
    repo.git({"fetch", "--quiet", "origin"});
    reload();

    // A branch and a tag of the same name each show their own history.
    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed(repository(), "v2", false)->id));
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    EXPECT_EQ(store.scopedCommits()->first().subject, "branch tip");
    store.setSidebarSelection(RepoSidebarDestination::tag(repository().tags.first().id));
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    EXPECT_EQ(store.scopedCommits()->first().subject, "tagged");

    // A remote branch without a recorded remote is origin's.
    const QUuid topic = branchNamed(repository(), "topic", true)->id;
    store.mutateRepositories([&](QList<RepositoryItem>& items) {
        for (Branch& branch : items[0].branches) {
            if (branch.id == topic) branch.remoteName = std::nullopt;
        }
    });
    store.setSidebarSelection(RepoSidebarDestination::remoteBranch(topic));
    // Clears the tag's scope first, so the check below cannot pass on commits left from the
    // previous load.
    store.setScopedCommits(std::nullopt);
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    ASSERT_TRUE(store.scopedCommits());
    EXPECT_EQ(store.scopedCommits()->first().subject, "branch tip");
}

TEST_F(WorkspaceStoreHistory, AScopeArrivingAfterTheSidebarMovedOnIsDropped) {
    repo.commitFile("a.txt", "1\n", "base");
    repo.createBranch("feature");
    reload();

    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed(repository(), "feature", false)->id));
    // Not awaited: the sidebar moves to the stashes, which have no scope, while this load is still
    // under way. Both are awaited afterwards, so a late scope would show up in the check.
    const QFuture<void> overtaken = store.loadCommitsForSidebarSelection();
    store.setSidebarSelection(RepoSidebarDestination::stashes());
    const QFuture<void> latest = store.loadCommitsForSidebarSelection();
    ASSERT_TRUE(finishes(overtaken) && finishes(latest));
    EXPECT_FALSE(store.scopedCommits());
}

TEST_F(WorkspaceStoreHistory, LoadingMoreRaisesTheLimitBy250AndReloadsTheScope) {
    repo.commitFile("a.txt", "1\n", "base");
    // 760 is just above the highest limit tested, so each step fills its limit exactly: 250, 500,
    // then 750 commits. A shorter branch would stop growing before the last step.
    writeLongBranch(repo, "long", 760);
    reload();

    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed(repository(), "long", false)->id));
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    ASSERT_EQ(store.scopedCommits()->size(), 250);
    EXPECT_EQ(store.scopedCommits()->first().subject, "c760");

    for (const int expected : {500, 750}) {
        // Selects the last commit shown, so the later check proves that the reload moved the
        // selection to the first one.
        store.setSelectedCommitID(store.scopedCommits()->last().id);
        store.loadMoreCommits();
        EXPECT_EQ(store.historyCommitLimit(), expected);
        // The limit changes at once but the commits arrive later, so the size is polled until it
        // matches.
        ASSERT_TRUE(waitFor([&] { return store.scopedCommits() && store.scopedCommits()->size() == expected; }))
            << expected;
        EXPECT_EQ(store.selectedCommitID(), store.scopedCommits()->first().id) << "the branch's first commit";
    }
}

// More history asked for in one repository, another opened and a commit chosen in one of its branches
// before that history arrives: the other repository keeps its branch's history and the commit chosen.
TEST_F(WorkspaceStoreHistory, LoadingMoreActsOnlyOnTheRepositoryItWasAskedIn) {
    repo.commitFile("a.txt", "1\n", "base");
    writeLongBranch(repo, "long", 3);
    reload();
    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed(repository(), "long", false)->id));
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    TempRepo other;
    other.commitFile("b.txt", "1\n", "b base");
    writeLongBranch(other, "two", 2);
    const RepositoryItem otherItem = itemFor(other, "other");
    store.mutateRepositories([&](QList<RepositoryItem>& items) { items.append(otherItem); });
    // Registered only after the first repository has been loaded and scoped, since any full load
    // through it waits for release().
    const auto held = std::make_shared<HeldLoadActor>(repo.path());
    store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) { actors.insert(repositoryID, held); });

    // This load now hangs in the held actor while everything below happens in the other
    // repository, whose own loads are not held.
    store.loadMoreCommits();
    store.openRepository(otherItem.id);
    ASSERT_TRUE(waitFor([&] { return branchNamed(itemNamed(store, otherItem.id), "two", false).has_value(); }));
    store.setSidebarSelection(
        RepoSidebarDestination::localBranch(branchNamed(itemNamed(store, otherItem.id), "two", false)->id));
    ASSERT_TRUE(finishes(store.loadCommitsForSidebarSelection()));
    ASSERT_EQ(subjects(*store.scopedCommits()), (QStringList{"c2", "c1"}));
    // The last commit, "c1", is chosen because a late reload that picks the first one again would
    // then be noticed.
    const QUuid chosen = store.scopedCommits()->last().id;
    store.selectCommit(chosen);

    held->release();
    ASSERT_TRUE(waitFor([&] { return held->finishedLoads() == 1; }));
    // The counter tells only that git is done, not that the store has handled the result. The test
    // therefore watches for another 1.5 seconds and expects the wait to run out with the selection
    // unchanged.
    EXPECT_FALSE(waitFor([&] { return store.selectedCommitID() != chosen; }, std::chrono::milliseconds(1500)))
        << "the other repository's chosen commit stays chosen";
    ASSERT_TRUE(store.scopedCommits());
    EXPECT_EQ(subjects(*store.scopedCommits()), (QStringList{"c2", "c1"}));
    EXPECT_EQ(store.activeRepositoryID(), otherItem.id);
}
