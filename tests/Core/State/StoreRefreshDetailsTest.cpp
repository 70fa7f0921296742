#include "StoreActionTestSupport.h"

namespace {

using StoreRefreshDetails = StoreActionTest;

std::optional<Branch> localBranchNamed(const RepositoryItem& item, const QString& name) {
    for (const Branch& branch : item.branches) {
        if (!branch.isRemote && branch.name == name) return branch;
    }
    return std::nullopt;
}

} // namespace

TEST_F(StoreRefreshDetails, ReloadsTheDetailsOfWhatIsSelected) {
    repo.commitFile("a.txt", "1\n", "One");
    repo.writeFile("a.txt", "2\n");
    refreshAndWait(*store);
    ASSERT_TRUE(store->selectedWorkingCopyFile());
    EXPECT_FALSE(store->selectedWorkingCopyFile()->hunks.isEmpty()) << "the working copy's diff, whatever is shown";
    EXPECT_TRUE(store->selectedCommit()->changedFiles.isEmpty()) << "the sidebar shows the working copy";

    store->setSidebarSelection(RepoSidebarDestination::historyAll());
    refreshAndWait(*store);
    ASSERT_FALSE(store->selectedCommit()->changedFiles.isEmpty());
    EXPECT_EQ(store->selectedCommit()->changedFiles.first().path, QStringLiteral("a.txt"));

    repo.stash("Saved");
    store->setSidebarSelection(RepoSidebarDestination::stashes());
    refreshAndWait(*store);
    ASSERT_TRUE(store->selectedStash());
    ASSERT_EQ(store->selectedStash()->files.size(), 1);
    EXPECT_EQ(store->selectedStash()->files.first().path, QStringLiteral("a.txt"));
}

TEST_F(StoreRefreshDetails, CarriesTheSidebarsBranchOrTagOverToTheReloadedRecords) {
    repo.commitFile("a.txt", "1\n", "One");
    repo.createBranch("topic");
    repo.tag("v1");
    refreshAndWait(*store);

    const auto topic = localBranchNamed(active(), "topic");
    ASSERT_TRUE(topic);
    store->setSidebarSelection(RepoSidebarDestination::localBranch(topic->id));
    refreshAndWait(*store);
    const auto reloadedTopic = localBranchNamed(active(), "topic");
    ASSERT_TRUE(reloadedTopic);
    EXPECT_NE(reloadedTopic->id, topic->id) << "every load makes new ids";
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::localBranch(reloadedTopic->id));

    store->setSidebarSelection(RepoSidebarDestination::tag(active().tags.first().id));
    refreshAndWait(*store);
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::tag(active().tags.first().id));

    // A branch deleted meanwhile leaves the choice as it was; the sidebar decides what to show instead.
    store->setSidebarSelection(RepoSidebarDestination::localBranch(reloadedTopic->id));
    repo.git({"branch", "-D", "topic"});
    refreshAndWait(*store);
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::localBranch(reloadedTopic->id));
}
