/*
 * Tests the history search that asks git and holds its answer in the store, apart from the loaded
 * history. A mode and a query are set, executeHistorySearch runs, and filteredCommits then shows
 * the held results until they are cleared, replaced or dropped by a switch of repository. The
 * tests also follow the selection, which moves to the first result and has to survive refused
 * searches and reloads.
 */
#include "StoreActionsFixture.h"

namespace {

// "main" holds three commits; "feature" adds one that brings the word "needle".
class WorkspaceStoreHistorySearch : public StoreActionsFixture {
protected:
    // The order shapes the history: "feature" leaves "main" after the second commit, so the needle
    // commit cannot be reached from "main". The reload comes last so that the store sees all four
    // commits.
    WorkspaceStoreHistorySearch() {
        repo.commitFile("a.txt", "one\n", "first");
        repo.commitFile("a.txt", "two\n", "second");
        repo.createBranch("feature");
        repo.checkout("feature");
        needle = repo.commitFile("b.txt", "needle\n", "add the needle");
        repo.checkout("main");
        repo.commitFile("a.txt", "three\n", "third");
        reload();
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
    // call still run.
    void search(HistorySearchMode mode, const QString& query) {
        store.setHistorySearchMode(mode);
        store.setHistorySearchQuery(query);
        ASSERT_TRUE(finishes(store.executeHistorySearch()));
    }

    QString needle;
};

}  // namespace

TEST_F(WorkspaceStoreHistorySearch, HoldsTheResultsOfEveryRefAndSelectsTheFirstWithItsFiles) {
    // The file holds "needle" without blanks around it, so the search can find it only if the
    // query is trimmed.
    search(HistorySearchMode::pickaxeCode, "  needle ");

    ASSERT_TRUE(store.pickaxeSearchResults().has_value());
    ASSERT_EQ(store.filteredCommits().size(), 1);
    EXPECT_EQ(store.filteredCommits().first().sha, needle) << "a branch other than the current one is searched";
    ASSERT_TRUE(store.selectedCommit().has_value());
    EXPECT_EQ(store.selectedCommit()->sha, needle);
    ASSERT_EQ(store.selectedCommit()->changedFiles.size(), 1) << "the detail of the first result is loaded";
    EXPECT_FALSE(store.isSearchingHistory());

    store.setHistorySearchQuery("something else");
    EXPECT_EQ(store.filteredCommits().size(), 1) << "typing does not change held results";

    search(HistorySearchMode::author, "nobody-at-all");
    // An empty list differs from no value: the search ran and found nothing, so the history stays
    // hidden and the selection is cleared.
    EXPECT_EQ(store.pickaxeSearchResults(), QList<Commit>{});
    EXPECT_EQ(store.selectedCommitID(), std::nullopt);
}

TEST_F(WorkspaceStoreHistorySearch, ASearchGitRefusesIsAnErrorThatKeepsResultsAndSelection) {
    search(HistorySearchMode::pickaxeCode, "needle");
    const auto held = store.pickaxeSearchResults();
    const auto selected = store.selectedCommitID();

    store.setHistorySearchMode(HistorySearchMode::pickaxeRegex);
    // A group that is never closed is not a valid regular expression, so git fails instead of
    // returning an empty result.
    store.setHistorySearchQuery("(unclosed");
    store.executeHistorySearch();
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_TRUE(toasts.last().title.contains("regex")) << toasts.last().title.toStdString();
    EXPECT_EQ(store.pickaxeSearchResults(), held);
    EXPECT_EQ(store.selectedCommitID(), selected);
    EXPECT_FALSE(store.isSearchingHistory());
}

TEST_F(WorkspaceStoreHistorySearch, OnlyTheNewestSearchOfTheActiveRepositoryIsShown) {
    store.setHistorySearchMode(HistorySearchMode::pickaxeCode);
    store.setHistorySearchQuery("needle");
    auto older = store.executeHistorySearch();
    store.setHistorySearchQuery("three");
    auto newer = store.executeHistorySearch();
    // Waits for the overtaken search as well; otherwise it could still finish after the checks and
    // replace the newer results unnoticed.
    ASSERT_TRUE(finishes(older) && finishes(newer));
    ASSERT_EQ(store.filteredCommits().size(), 1);
    EXPECT_EQ(store.filteredCommits().first().subject, "third");

    // Another repository becomes active while a search runs: its results never arrive, the query stays.
    TempRepo other;
    // This repository holds the word too, so having no results after the switch also shows that
    // the search is not run again here.
    other.commitFile("c.txt", "needle\n", "elsewhere");
    const RepositoryItem otherItem = itemFor(other, "other");
    store.mutateRepositories([&](QList<RepositoryItem>& items) { items.append(otherItem); });
    store.setHistorySearchQuery("needle");
    auto late = store.executeHistorySearch();
    store.openRepository(otherItem.id);
    EXPECT_EQ(store.pickaxeSearchResults(), std::nullopt) << "results are dropped with the switch";
    ASSERT_TRUE(finishes(late));
    EXPECT_EQ(store.pickaxeSearchResults(), std::nullopt);
    EXPECT_FALSE(store.isSearchingHistory());
    EXPECT_EQ(store.historySearchQuery(), "needle");
    EXPECT_EQ(store.historySearchMode(), HistorySearchMode::pickaxeCode);
}

TEST_F(WorkspaceStoreHistorySearch, ClearingDropsResultsAndKeepsTheChosenCommitWhenTheHistoryHoldsIt) {
    search(HistorySearchMode::filePath, "a.txt");
    // The three commits on "main" touch a.txt; the one on "feature" touches only b.txt.
    ASSERT_EQ(store.filteredCommits().size(), 3);
    const Commit second = store.filteredCommits()[1];
    store.selectCommit(second.id);

    store.clearPickaxeSearch();
    EXPECT_EQ(store.historySearchQuery(), "");
    EXPECT_EQ(store.pickaxeSearchResults(), std::nullopt);
    EXPECT_EQ(store.historySearchMode(), HistorySearchMode::filePath);
    ASSERT_TRUE(store.selectedCommit().has_value());
    EXPECT_EQ(store.selectedCommit()->sha, second.sha);
    // Three commits of "main" and one of "feature".
    EXPECT_EQ(store.filteredCommits().size(), 4) << "the whole history again";

    store.setHistorySearchQuery("   ");
    ASSERT_TRUE(finishes(store.executeHistorySearch()));
    EXPECT_EQ(store.pickaxeSearchResults(), std::nullopt) << "a blank query runs nothing";
}

TEST_F(WorkspaceStoreHistorySearch, ARefreshKeepsTheChosenResult) {
    search(HistorySearchMode::filePath, "a.txt");
    store.selectCommit(store.filteredCommits()[1].id);
    const auto chosen = store.selectedCommitID();
    // Only the loaded history is read again. The held results keep their commit ids, so the
    // selected id still finds its commit.
    reload();
    EXPECT_EQ(store.selectedCommitID(), chosen) << "the reload replaces the history, not the results";
    ASSERT_EQ(store.filteredCommits().size(), 3);
    EXPECT_EQ(store.filteredCommits()[1].id, chosen);
}
