// Which two versions of a file the rich preview compares, for each place a diff view shows it.

#include "StoreActionTestSupport.h"

#include <functional>

namespace {

class RichDiffTextsTest : public StoreActionTest {
protected:
    // The texts the store loads for `path` from the place shown now; empty texts when none arrive.
    std::pair<QString, QString> loadedTexts(const QString& path, DiffSource source) {
        store->setActiveRichDiffPath({});
        store->loadRichDiffTexts(FileChange{.path = path}, source);
        const bool loaded = waitFor([&] {
            return store->activeRichDiffPath() == path && store->activeRichDiffSource() == store->richDiffSource(source);
        });
        EXPECT_TRUE(loaded) << "no texts for " << path.toStdString();
        return {store->activeRichDiffBeforeText(), store->activeRichDiffAfterText()};
    }

    void compare(bool useThreeDot) {
        store->setCompareBaseRef("main");
        store->setCompareTargetRef("topic");
        store->setCompareUseThreeDot(useThreeDot);
        store->setIsCompareSheetPresented(true);
        store->runComparison();
        ASSERT_TRUE(waitFor([&] { return !store->isLoadingComparison() && store->compareResult(); }));
        ASSERT_EQ(store->compareResult()->useThreeDot, useThreeDot);
    }
};

}  // namespace

TEST_F(RichDiffTextsTest, ComparesTheVersionsOfThePlaceTheFileIsShownIn) {
    // topic forks from main at "a: 1"; main moves on to "a: 2" afterwards; a stash holds "a: stashed"; the
    // working copy stages "a: staged" and then edits the file again.
    repo.commitFile("conf.yaml", "a: 1\n", "Base");
    repo.createBranch("topic");
    repo.checkout("topic");
    repo.commitFile("conf.yaml", "a: topic\n", "Topic");
    repo.checkout("main");
    const QString mainTip = repo.commitFile("conf.yaml", "a: 2\n", "Main moves on");
    repo.writeFile("conf.yaml", "a: stashed\n");
    repo.stash("kept");
    repo.writeFile("conf.yaml", "a: staged\n");
    repo.git({"add", "conf.yaml"});
    repo.writeFile("conf.yaml", "a: working\n");
    refreshAndWait(*store);

    const auto showCommit = [&] {
        store->setSidebarSelection(RepoSidebarDestination::historyAll());
        for (const Commit& commit : active().commits)
            if (commit.sha == mainTip) store->selectCommit(commit.id);
        ASSERT_TRUE(store->selectedCommit());
    };
    const auto showStash = [&] {
        store->setSidebarSelection(RepoSidebarDestination::stashes());
        ASSERT_EQ(active().stashes.size(), 1);
        store->selectStash(active().stashes.first().id);
    };
    struct Case {
        const char* where;
        std::function<void()> show;
        DiffSource source;
        QString before;
        QString after;
    };
    const QList<Case> cases{
        {"the working copy: HEAD against the working file, whatever is staged",
         [&] { store->setSidebarSelection(RepoSidebarDestination::workingCopy()); }, DiffSource::workingCopy, "a: 2\n",
         "a: working\n"},
        {"a commit: its parent against it", showCommit, DiffSource::commit, "a: 1\n", "a: 2\n"},
        {"a stash: its base commit against it", showStash, DiffSource::stash, "a: 2\n", "a: stashed\n"},
        {"a 2-dot comparison: the two tips", [&] { compare(false); }, DiffSource::comparison, "a: 2\n", "a: topic\n"},
        {"a 3-dot comparison: the merge base against the compared tip", [&] { compare(true); }, DiffSource::comparison,
         "a: 1\n", "a: topic\n"},
        // The comparison sheet stays open over the main window, whose views read their own files.
        {"the working copy behind the comparison",
         [&] { store->setSidebarSelection(RepoSidebarDestination::workingCopy()); }, DiffSource::workingCopy,
         "a: 2\n", "a: working\n"},
        {"a commit behind the comparison", showCommit, DiffSource::commit, "a: 1\n", "a: 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.show();
        const auto [before, after] = loadedTexts("conf.yaml", c.source);
        EXPECT_EQ(before.toStdString(), c.before.toStdString());
        EXPECT_EQ(after.toStdString(), c.after.toStdString());
    }
}
