/*
 * Checks how the store loads the analytics figures of the active repository in the background and
 * which loads it lets through. A load's figures are applied only if its repository is still active
 * and no newer load has begun.
 */
#include "StoreActionsFixture.h"

namespace {

class WorkspaceStoreAnalyticsTest : public StoreActionsFixture {};

TEST_F(WorkspaceStoreAnalyticsTest, OpeningPresentsTheSheetAndLoadsTheActiveRepository) {
    repo.commitFile("a.swift", "let a = 1\n", "first");
    store.openRepositoryAnalytics();
    EXPECT_TRUE(store.isAnalyticsSheetPresented());
    EXPECT_TRUE(store.isLoadingAnalytics());
    ASSERT_TRUE(waitFor([&] { return !store.isLoadingAnalytics(); }));
    ASSERT_TRUE(store.analyticsSnapshot().has_value());
    EXPECT_EQ(store.analyticsSnapshot()->totalCommits, 1);
    EXPECT_EQ(store.analyticsSnapshot()->languageBreakdown.first().language, QStringLiteral("Swift"));
    EXPECT_EQ(store.analyticsRepositoryID(), repositoryID);
}

TEST_F(WorkspaceStoreAnalyticsTest, DropsFiguresLoadedForARepositoryNoLongerActive) {
    repo.commitFile("a.txt", "1\n", "first");
    store.refreshRepositoryAnalytics();
    store.setActiveRepositoryID(std::nullopt);
    // This call must not disturb the state either: the loading flag still has to drop afterwards.
    store.refreshRepositoryAnalytics();  // without an active repository: nothing starts
    ASSERT_TRUE(waitFor([&] { return !store.isLoadingAnalytics(); }));
    // Gives the figures of the abandoned load time to arrive, so their absence is not just a
    // matter of timing.
    QTest::qWait(100);
    EXPECT_FALSE(store.analyticsSnapshot().has_value());

    // Of two loads of one repository, only the newer one's figures are applied.
    store.setActiveRepositoryID(repositoryID);
    store.refreshRepositoryAnalytics();
    // Committed between the two loads, so the newer one is sure to count 2 commits, while the
    // older may have seen only 1.
    repo.commitFile("b.txt", "2\n", "second");
    store.refreshRepositoryAnalytics();
    ASSERT_TRUE(waitFor([&] { return !store.isLoadingAnalytics(); }));
    ASSERT_TRUE(store.analyticsSnapshot().has_value());
    EXPECT_EQ(store.analyticsSnapshot()->totalCommits, 2);
}

}  // namespace
