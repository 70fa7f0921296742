/*
 * Covers comparing two refs: which refs the sheet starts with, how a comparison is run and stored,
 * and which refs the menus offer. The default and menu tests use branch lists made up by `list`,
 * with no such branches in git, while the tests of runComparison make real commits through `repo`.
 * A run ends in the background, so those tests start it and then wait for the loading flag to fall
 * before they read the result, the selected file and its hunks.
 */
#include "StoreActionTestSupport.h"

namespace {

class CompareTest : public StoreActionTest {
protected:
    // Sets the active repository's listed branches (local unless given as "remote/name") and current branch.
    // A local branch carries git's short name for it as git lists it: "heads/<name>" while a tag shares it.
    void list(const QStringList& branches, const QString& current, const QStringList& tags = {}) {
        // Changes a copy of the active repository and puts it back as the only one in the store.
        // What is not set here, such as its id, carries over.
        RepositoryItem item = active();
        item.branches.clear();
        for (const QString& name : branches) {
            // With a tag list of {"v1", "main"}, branch "main" gets the short name "heads/main"
            // and "topic" stays "topic".
            Branch branch{.name = name, .gitShortName = tags.contains(name) ? "heads/" + name : name};
            // A slash marks a remote branch: "origin/main" is split into remote "origin" and name
            // "main". This helper therefore cannot list a local branch with a slash in its name.
            if (name.contains(u'/')) {
                branch.isRemote = true;
                branch.remoteName = name.section(u'/', 0, 0);
                branch.name = name.section(u'/', 1);
                branch.gitShortName.clear();  // asked of git for local branches only
                // The made-up prefix "noremote" yields a remote branch whose remote is not known,
                // a state that no ordinary name could express here.
                if (branch.remoteName == u"noremote") branch.remoteName = std::nullopt;
            }
            item.branches.append(branch);
        }
        item.tags.clear();
        for (const QString& tag : tags) item.tags.append(TagItem{.name = tag});
        item.currentBranch = current;
        store->setRepositories({item});
    }

    // Returns at once when no run is under way, so it has to be called after the run was started.
    void waitForComparison() {
        EXPECT_TRUE(waitFor([&] { return !store->isLoadingComparison(); }));
    }

    QString base;
};

}  // namespace

TEST_F(CompareTest, OpeningPicksTheDefaultRefs) {
    struct Case {
        const char* what;
        QStringList branches;
        QString current;
        // An empty optional leaves the choice to the store; a given ref is expected back exactly
        // as passed, blanks included.
        std::optional<QString> givenBase;
        std::optional<QString> givenCompare;
        QString base;
        QString compare;
    };
    // In the first row both "develop" and "main" could be the base, and "develop" wins because it
    // is listed earlier. When the base is the current branch, the target moves to the first other
    // branch: base "topic" on "topic" gives "main". With no other branch, both sides are the same.
    const QList<Case> cases{
        {"the first trunk name in list order", {"feature", "develop", "main"}, "feature", {}, {}, "develop", "feature"},
        {"on the trunk: the first other branch", {"main", "topic"}, "main", {}, {}, "main", "topic"},
        {"one branch only", {"main"}, "main", {}, {}, "main", "main"},
        {"no trunk: the current branch", {"alpha", "beta"}, "beta", {}, {}, "beta", "alpha"},
        {"a remote trunk never counts", {"origin/main", "work", "other"}, "work", {}, {}, "work", "other"},
        {"a given base equal to the current branch", {"main", "topic"}, "topic", "topic", {}, "topic", "main"},
        {"both given, unchanged", {"main"}, "main", " abc1234", "HEAD", " abc1234", "HEAD"},
        {"detached: HEAD stands for the checkout", {"main", "topic"}, "Detached HEAD", {}, {}, "main", "HEAD"},
        {"detached without a trunk", {"alpha"}, "Detached HEAD", {}, {}, "HEAD", "alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list(c.branches, c.current);
        // Leaves a stale result and selection and a closed sheet, so the checks below show that
        // opening sets the state anew and does not just find it right.
        store->setCompareResult(RefComparisonResult{.baseRef = "old"});
        store->setSelectedCompareFileID(QUuid::createUuid());
        store->setIsCompareSheetPresented(false);
        store->openCompareSheet(c.givenBase, c.givenCompare);
        EXPECT_EQ(store->compareBaseRef(), c.base);
        EXPECT_EQ(store->compareTargetRef(), c.compare);
        EXPECT_TRUE(store->isCompareSheetPresented());
        EXPECT_FALSE(store->selectedCompareFileID().has_value());
        // Lets a run begun by the opening finish before the next round replaces the branch list.
        waitForComparison();
    }
}

TEST_F(CompareTest, WithoutAnActiveRepositoryNothingOpens) {
    store->setActiveRepositoryID(std::nullopt);
    store->openCompareSheet(std::nullopt, std::nullopt);
    EXPECT_FALSE(store->isCompareSheetPresented());
    EXPECT_EQ(store->compareBaseRef(), QString());
    EXPECT_TRUE(store->availableCompareRefs().isEmpty());
}

TEST_F(CompareTest, AComparisonSelectsItsFirstFileWithItsHunksBeforeLoadingEnds) {
    repo.commitFile("a.txt", "a\n", "Base");
    repo.createBranch("topic");
    repo.checkout("topic");
    repo.commitFile("b.txt", "b\n", "Topic");
    repo.commitFile("c.txt", "c\n", "Topic again");
    repo.checkout("main");
    // The blanks are deliberate: the run must trim them, while the field keeps what was typed.
    store->setCompareBaseRef(" main ");
    store->setCompareTargetRef("topic");

    store->runComparison();
    // The flag is up as soon as the call returns. That is what makes the wait below reliable,
    // since it would otherwise pass before the run had begun.
    EXPECT_TRUE(store->isLoadingComparison());
    waitForComparison();

    ASSERT_TRUE(store->compareResult().has_value());
    const RefComparisonResult result = *store->compareResult();
    EXPECT_EQ(result.baseRef, "main") << "trimmed for the run only";
    EXPECT_EQ(store->compareBaseRef(), " main ");
    EXPECT_EQ(result.commitsInCompare.size(), 2);
    ASSERT_EQ(result.changedFiles.size(), 2);
    // Topic adds b.txt and c.txt with one line each, hence two additions.
    EXPECT_EQ(result.totalAdditions(), 2) << "the counts, read beside the first file's diff, are in when loading ends";
    EXPECT_EQ(store->selectedCompareFileID(), result.changedFiles.first().id);
    // b.txt is new and has a single line, so its whole diff is one hunk starting with "b".
    ASSERT_EQ(store->selectedCompareFileHunks().size(), 1);
    EXPECT_EQ(store->selectedCompareFileHunks().first().lines.first().content, "b");

    // Picking a file uses the stored comparison, even when a ref has moved since.
    repo.checkout("topic");
    // Topic now holds "changed" in c.txt. The "c" expected further down can only come from the
    // commits that were compared, not from where the branch points now.
    repo.commitFile("c.txt", "changed\n", "Later");
    store->loadCompareDiff(result.changedFiles.at(1));
    EXPECT_EQ(store->selectedCompareFileID(), result.changedFiles.at(1).id);
    // Until its read ends the file shows none of the previous file's lines: it says it is loading.
    EXPECT_TRUE(store->selectedCompareFileHunks().isEmpty());
    EXPECT_TRUE(store->isLoadingDiff(result.changedFiles.at(1).id));
    EXPECT_TRUE(waitFor([&] { return !store->selectedCompareFileHunks().isEmpty(); }));
    EXPECT_EQ(store->selectedCompareFileHunks().first().lines.first().content, "c");
    // The same file read again keeps its lines meanwhile.
    store->loadCompareDiff(result.changedFiles.at(1));
    EXPECT_FALSE(store->selectedCompareFileHunks().isEmpty());
    EXPECT_TRUE(waitFor([&] { return !store->isLoadingDiff(result.changedFiles.at(1).id); }));
}

TEST_F(CompareTest, BlankRefsRunNothingAndFailuresKeepTheEarlierResult) {
    repo.commitFile("a.txt", "a\n", "Base");
    store->setCompareBaseRef("main");
    store->setCompareTargetRef("  ");
    store->runComparison();
    // The flag rises within the call when a run starts, so finding it down here without a wait
    // shows that none did.
    EXPECT_FALSE(store->isLoadingComparison());

    // Comparing a ref with itself is a valid run with no files and nothing to select. Its result
    // is also the earlier one that the failing run below must not replace.
    store->setCompareTargetRef("main");
    store->runComparison();
    waitForComparison();
    ASSERT_TRUE(store->compareResult().has_value());
    EXPECT_TRUE(store->compareResult()->changedFiles.isEmpty());
    EXPECT_FALSE(store->selectedCompareFileID().has_value());

    store->setCompareTargetRef("missing");
    const ToastMessage toast = toastAfter([&] { store->runComparison(); });
    // Waits for the end of the run as well as for the toast, so the stored result is read when
    // this run can no longer change it.
    waitForComparison();
    expectFailure(toast);
    EXPECT_EQ(toast.title, QStringLiteral("Unknown ref \u201Cmissing\u201D"));
    EXPECT_EQ(store->compareResult()->compareRef, "main") << "the earlier result stays";
}

TEST_F(CompareTest, OnlyTheLatestComparisonIsStored) {
    repo.commitFile("a.txt", "a\n", "Base");
    repo.createBranch("topic");
    repo.checkout("topic");
    repo.commitFile("b.txt", "b\n", "Topic");
    repo.checkout("main");
    store->setCompareBaseRef("main");
    store->setCompareTargetRef("topic");
    // Two runs are started with no wait between them, so the first is still open when the second
    // takes over.
    store->runComparison();
    store->setCompareTargetRef("main");
    store->runComparison();
    waitForComparison();
    // The condition never holds, so this is a fixed pause of 200 ms. It gives the overtaken run
    // time to finish late and, if the store let it, to overwrite the newer result.
    waitFor([] { return false; }, std::chrono::milliseconds(200));
    ASSERT_TRUE(store->compareResult().has_value());
    EXPECT_EQ(store->compareResult()->compareRef, "main");
}

TEST_F(CompareTest, TheMenusOfferLocalThenRemoteBranchesThenTags) {
    // "main" is both a branch and a tag, while "topic" has no tag of its name and so keeps its
    // bare name. "noremote/loose" has no remote and is offered under origin.
    list({"main", "origin/main", "noremote/loose", "topic"}, "main", {"v1", "main"});
    // The branch a tag shares its name with is offered in full: the bare name is the tag's. Remote branches
    // and tags are offered in full: a local branch or tag "origin/main", or refs/stash, would win over a bare name.
    EXPECT_EQ(store->availableCompareRefs(),
              (QStringList{"refs/heads/main", "topic", "refs/remotes/origin/main", "refs/remotes/origin/loose",
                           "refs/tags/v1", "refs/tags/main"}));
}
