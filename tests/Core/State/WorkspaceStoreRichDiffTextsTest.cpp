// Which two versions of a file the rich preview compares, for each place a diff view shows it.

#include "StoreActionTestSupport.h"

#include <functional>

namespace {

// Both helpers work through the same store: a test first brings up a place, then loadedTexts()
// reads a path for the DiffSource that stands for that place. The caller has to pass a source that
// matches what is shown.
class RichDiffTextsTest : public StoreActionTest {
protected:
    // The texts the store loads for `path` from the place shown now; empty texts when none arrive.
    std::pair<QString, QString> loadedTexts(const QString& path, DiffSource source) {
        // Dropping the stored texts first makes the wait below depend on this load. The cases that
        // repeat a source and expect the same texts would otherwise pass on what an earlier case
        // left behind.
        store->setRichDiffTexts({});
        store->loadRichDiffTexts(FileChange{.path = path}, source);
        const bool loaded = waitFor([&] { return store->shownRichDiffTexts(source, path).has_value(); });
        EXPECT_TRUE(loaded) << "no texts for " << path.toStdString();
        const auto texts = store->shownRichDiffTexts(source, path);
        // With no texts, the pair of empty strings lets the caller's comparisons fail normally
        // instead of reading an empty optional.
        return texts ? std::pair{texts->before, texts->after} : std::pair<QString, QString>{};
    }

    // Compares main with topic and returns once a result is there. The sheet is left presented, so
    // whatever a test does afterwards happens with the comparison still open.
    void compare(bool useThreeDot) {
        store->setCompareBaseRef("main");
        store->setCompareTargetRef("topic");
        store->setCompareUseThreeDot(useThreeDot);
        store->setIsCompareSheetPresented(true);
        store->runComparison();
        // Both conditions count: a result alone could come from the previous comparison, and a
        // finished load alone does not prove that there is a result.
        ASSERT_TRUE(waitFor([&] { return !store->isLoadingComparison() && store->compareResult(); }));
        ASSERT_EQ(store->compareResult()->useThreeDot, useThreeDot);
    }
};

}  // namespace

TEST_F(RichDiffTextsTest, ComparesTheVersionsOfThePlaceTheFileIsShownIn) {
    // topic forks from main at "a: 1"; main moves on to "a: 2" afterwards; a stash holds "a: stashed"; the
    // working copy stages "a: staged" and then edits the file again.
    repo.commitFile("conf.yaml", "a: 1\n", "Base");
    // Branching before main's second commit is what sets the merge base ("a: 1") apart from main's
    // tip ("a: 2"). Without that, the 2-dot and 3-dot cases would expect the same text.
    repo.createBranch("topic");
    repo.checkout("topic");
    repo.commitFile("conf.yaml", "a: topic\n", "Topic");
    repo.checkout("main");
    const QString mainTip = repo.commitFile("conf.yaml", "a: 2\n", "Main moves on");
    repo.writeFile("conf.yaml", "a: stashed\n");
    // Stashing on main's tip makes "a: 2" the stash's base, and puts the file back to that text
    // before the staged version is written.
    repo.stash("kept");
    repo.writeFile("conf.yaml", "a: staged\n");
    // The index now holds "a: staged" while HEAD has "a: 2" and the file will have "a: working",
    // so a preview that read the index would show up as a wrong text.
    repo.git({"add", "conf.yaml"});
    repo.writeFile("conf.yaml", "a: working\n");
    refreshAndWait(*store);

    // Selection goes by id, which only the loaded record has, so the commit is looked up by the
    // sha that commitFile() returned.
    const auto showCommit = [&] {
        store->setSidebarSelection(RepoSidebarDestination::historyAll());
        for (const Commit& commit : active().commits)
            if (commit.sha == mainTip) store->selectCommit(commit.id);
        ASSERT_TRUE(store->selectedCommit());
    };
    const auto showStash = [&] {
        store->setSidebarSelection(RepoSidebarDestination::stashes());
        // The check comes before first(), which must not be called on an empty list.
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
    // The order matters: the last two cases rely on the comparison sheet that the 3-dot case
    // leaves open, and repeat the first two expectations with it there.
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
        // The path is the same for each case, so only the place shown and the source can account
        // for different texts.
        const auto [before, after] = loadedTexts("conf.yaml", c.source);
        EXPECT_EQ(before.toStdString(), c.before.toStdString());
        EXPECT_EQ(after.toStdString(), c.after.toStdString());
    }
}

// Another repository shown with a file of the same path: what was read in the first is never its preview,
// texts or images, until its own are read.
TEST_F(RichDiffTextsTest, PreviewsBelongToTheRepositoryTheyWereReadIn) {
    // Both images share their first eight bytes and differ in the tail, so comparing the bytes
    // tells which repository a preview came from.
    const QByteArray pngA = QByteArray::fromHex("89504e470d0a1a0a") + "side a";
    const QByteArray pngB = QByteArray::fromHex("89504e470d0a1a0a") + "side b";
    repo.commitFile("conf.yaml", "a: 1\n", "Base");
    repo.writeFile("conf.yaml", "a: in a\n");
    repo.writeFile("logo.png", pngA);
    TempRepo other;
    other.commitFile("conf.yaml", "b: 1\n", "Base");
    other.writeFile("conf.yaml", "b: in b\n");
    other.writeFile("logo.png", pngB);
    const RepositoryItem otherItem = itemFor(other, "other");
    store->mutateRepositories([&](QList<RepositoryItem>& items) { items.append(otherItem); });
    refreshAndWait(*store);

    // The active repository is looked up on each call, so the same lambda selects a's logo before
    // the switch and b's after it. False means that no image arrived in time.
    const auto selectLogo = [&] {
        const QList<FileChange> files = itemNamed(*store, *store->activeRepositoryID()).workingCopyFiles;
        for (const FileChange& file : files)
            if (file.path == "logo.png") store->selectWorkingCopyFile(file.id);
        return waitFor([&] { return store->shownImageDiff(DiffSource::workingCopy, "logo.png").has_value(); });
    };
    // Texts and image are both loaded in the first repository, so that there is something stale to
    // refuse after the switch.
    ASSERT_EQ(loadedTexts("conf.yaml", DiffSource::workingCopy).second, "a: in a\n");
    ASSERT_TRUE(selectLogo());
    ASSERT_EQ(store->shownImageDiff(DiffSource::workingCopy, "logo.png")->after, pngA);

    store->openRepository(otherItem.id);
    // These two checks run straight after the switch, with no wait between, because they are about
    // the time before b's own files are read.
    EXPECT_FALSE(store->shownRichDiffTexts(DiffSource::workingCopy, "conf.yaml")) << "a's texts in b";
    EXPECT_FALSE(store->shownImageDiff(DiffSource::workingCopy, "logo.png")) << "a's image in b";
    // selectLogo() searches the list of changed files, so b's list has to be filled before it is
    // called.
    ASSERT_TRUE(waitFor([&] { return !itemNamed(*store, otherItem.id).workingCopyFiles.isEmpty(); }));
    EXPECT_EQ(loadedTexts("conf.yaml", DiffSource::workingCopy).second, "b: in b\n");
    ASSERT_TRUE(selectLogo());
    EXPECT_EQ(store->shownImageDiff(DiffSource::workingCopy, "logo.png")->after, pngB);
}

// The comparison's image preview shows the image as the compared commits hold it, and reading it leaves
// the working copy's preview of the same file as it was.
TEST_F(RichDiffTextsTest, TheComparisonPreviewsTheComparedImages) {
    // The text after this shared header names the version, so each expected side below can be read
    // as the commit or file it comes from.
    const QByteArray header = QByteArray::fromHex("89504e470d0a1a0a");
    repo.commitFile("logo.png", header + "base", "Base");
    repo.createBranch("topic");
    repo.checkout("topic");
    repo.commitFile("logo.png", header + "topic", "Topic");
    repo.checkout("main");
    repo.commitFile("logo.png", header + "main", "Main moves on");
    repo.writeFile("logo.png", header + "working");
    refreshAndWait(*store);
    // The working copy's preview must be there before the first comparison, since the loop checks
    // that comparing does not disturb it. No file is selected by hand: logo.png is the only
    // change.
    ASSERT_TRUE(waitFor([&] { return store->shownImageDiff(DiffSource::workingCopy, "logo.png").has_value(); }));

    struct Case {
        bool useThreeDot;
        QByteArray before;
    };
    // Only the left side depends on the mode: main's tip for two dots, the fork point for three.
    // The right side is topic's image both times.
    for (const Case& c : {Case{false, header + "main"}, Case{true, header + "base"}}) {
        SCOPED_TRACE(c.useThreeDot ? "three-dot: since the merge base" : "two-dot: between the tips");
        compare(c.useThreeDot);
        ASSERT_TRUE(waitFor([&] { return store->shownImageDiff(DiffSource::comparison, "logo.png").has_value(); }));
        const ImageDiffSides compared = *store->shownImageDiff(DiffSource::comparison, "logo.png");
        EXPECT_EQ(compared.before, c.before);
        EXPECT_EQ(compared.after, header + "topic");
        // Read again after each comparison: the preview still sets main's committed image against
        // the file on disk, not against topic's.
        const auto working = store->shownImageDiff(DiffSource::workingCopy, "logo.png");
        ASSERT_TRUE(working) << "the working copy's preview stays";
        EXPECT_EQ(working->before, header + "main");
        EXPECT_EQ(working->after, header + "working");
    }
}
