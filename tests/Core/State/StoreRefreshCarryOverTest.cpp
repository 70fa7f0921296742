#include "StoreActionsFixture.h"

#include <algorithm>

namespace {

// The chosen entry of `files`; none when the id names none of them.
std::optional<FileChange> chosenFile(const QList<FileChange>& files, const std::optional<QUuid>& id) {
    const auto found = std::find_if(files.cbegin(), files.cend(), [&](const FileChange& file) { return file.id == id; });
    return found == files.cend() ? std::nullopt : std::optional(*found);
}

// A commit of three files, and two stashes of two files each, "older" below "newer".
class StoreRefreshCarryOver : public StoreActionsFixture {
protected:
    StoreRefreshCarryOver() {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) repo.writeFile(name, "1\n");
        repo.stageAll();
        repo.commit("three files");
        for (const char* message : {"older", "newer"}) {
            repo.writeFile("a.txt", message);
            repo.writeFile("c.txt", message);
            repo.stash(message);
        }
        reload();
    }
};

}  // namespace

TEST_F(StoreRefreshCarryOver, KeepsTheChosenCommitFileByItsPath) {
    store.selectCommit(repository().commits.first().id);
    ASSERT_TRUE(waitFor([&] { return store.selectedCommit() && store.selectedCommit()->changedFiles.size() == 3; }));
    store.selectCommitFile(store.selectedCommit()->changedFiles[2].id);

    for (int refresh = 0; refresh < 2; ++refresh) {
        reload();
        settle(store);
        ASSERT_TRUE(store.selectedCommit().has_value());
        const auto chosen = chosenFile(store.selectedCommit()->changedFiles, store.selectedCommitFileID());
        ASSERT_TRUE(chosen.has_value()) << "refresh " << refresh;
        EXPECT_EQ(chosen->path, "c.txt") << "refresh " << refresh;
    }
}

TEST_F(StoreRefreshCarryOver, KeepsTheChosenStashByItsHashAndItsFileByPath) {
    store.setSidebarSelection(RepoSidebarDestination::stashes());
    const StashEntry older = repository().stashes[1];
    store.selectStash(older.id);
    ASSERT_TRUE(waitFor([&] { return store.selectedStash() && store.selectedStash()->files.size() == 2; }));
    store.selectStashFile(store.selectedStash()->files[1].id);

    reload();
    settle(store);
    ASSERT_TRUE(store.selectedStash().has_value());
    EXPECT_EQ(store.selectedStash()->sha, older.sha) << "not the newest";
    const auto file = store.selectedStashFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->path, "c.txt");

    // Saving another stash renumbers the chosen one; it stays chosen.
    repo.writeFile("b.txt", "newest");
    repo.stash("newest");
    reload();
    settle(store);
    ASSERT_TRUE(store.selectedStash().has_value());
    EXPECT_EQ(store.selectedStash()->sha, older.sha);
    EXPECT_EQ(store.selectedStash()->index, 2);
}
