#include "StoreActionTestSupport.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace {

class StashesTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        repo.commitFile("a.txt", "a\n", "Base");
        repo.commitFile("b.txt", "b\n", "More");
    }

    // Three stashes, each of one file, so any of them applies cleanly on a clean tree:
    // stash@{0} "newest" (b.txt), stash@{1} "middle" (c.txt, untracked), stash@{2} "oldest" (a.txt).
    void makeThreeStashes() {
        repo.writeFile("a.txt", "oldest\n");
        repo.stash("oldest");
        repo.writeFile("c.txt", "middle\n");
        repo.stash("middle");
        repo.writeFile("b.txt", "newest\n");
        repo.stash("newest");
        refreshAndWait(*store);
    }

    StashEntry listedStash(int index) const {
        const QList<StashEntry> stashes = active().stashes;
        if (index < stashes.size()) return stashes[index];
        ADD_FAILURE() << "no stash " << index;
        return {};
    }

    void cleanWorkingCopy() {
        repo.git({"reset", "--hard", "--quiet"});
        repo.git({"clean", "-fdq"});
    }
};

const QString errorSymbol = QStringLiteral("exclamationmark.triangle.fill");
const QString applySymbol = QStringLiteral("tray.and.arrow.up");

} // namespace

TEST_F(StashesTest, SavesAStashWithItsTrimmedMessageAndUntrackedFilesOnlyWhenAsked) {
    struct Case {
        QString message;
        bool includeUntracked;
        QString listed;             // the stash's line in git's list
        bool untrackedFileStays;
    };
    for (const Case& c : {Case{QStringLiteral("  keep me \n"), false, QStringLiteral("On main: keep me"), true},
                          Case{QStringLiteral(" \n "), true, QStringLiteral("WIP on main: "), false},
                          Case{QStringLiteral("with new files"), true, QStringLiteral("On main: with new files"), false}}) {
        const std::string label = c.message.toStdString();
        repo.writeFile("a.txt", "edited\n");
        repo.writeFile("new.txt", "untracked\n");
        refreshAndWait(*store);

        expectSuccess(toastAfter([&] { store->createStash(c.message, c.includeUntracked); }),
                      QStringLiteral("Saved stash"), QStringLiteral("archivebox.fill"));
        ASSERT_FALSE(repo.stashList().isEmpty()) << label;
        EXPECT_TRUE(repo.stashList().first().startsWith(c.listed)) << label << ": " << repo.stashList().first().toStdString();
        EXPECT_EQ(repo.readFile("a.txt"), "a\n") << label;
        EXPECT_EQ(repo.fileExists("new.txt"), c.untrackedFileStays) << label;
        EXPECT_EQ(active().stashes.size(), repo.stashList().size()) << label << ": reloaded before the toast";
        EXPECT_EQ(store->isRunningGitOperation(), false);
        cleanWorkingCopy();
    }
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(StashesTest, RefusalsBeforeAnyGitRunSayWhatIsMissing) {
    refreshAndWait(*store);
    repo.writeFile("a.txt", "edited after the refresh\n");  // the guard reads the last refresh only

    const ToastMessage clean = toastAfter([&] { store->createStash(QStringLiteral("msg"), true); });
    EXPECT_EQ(clean.title, QStringLiteral("Working copy is clean — nothing to stash"));
    EXPECT_EQ(clean.symbol, QStringLiteral("tray"));
    EXPECT_TRUE(clean.isError);
    EXPECT_TRUE(repo.stashList().isEmpty());

    struct Case {
        bool active;
        bool pop;
        QString title;
    };
    for (const Case& c : {Case{true, true, QStringLiteral("No stashes available to pop")},
                          Case{true, false, QStringLiteral("No stashes available to apply")},
                          Case{false, true, QStringLiteral("No stashes available to pop")}}) {
        store->setActiveRepositoryID(c.active ? std::optional(repositoryID) : std::nullopt);
        const ToastMessage none = toastAfter([&] { store->popLatestStash(c.pop); });
        EXPECT_EQ(none.title, c.title);
        EXPECT_EQ(none.symbol, QStringLiteral("tray"));
        EXPECT_TRUE(none.isError);
    }
    EXPECT_EQ(repo.readFile("a.txt"), "edited after the refresh\n");
}

// Git answers "No local changes to save" and succeeds when it finds nothing it would stash: no stash was
// made, and saying "Saved" would send the user looking for one that does not exist.
TEST_F(StashesTest, AStashGitDidNotMakeIsNotReportedAsSaved) {
    using Act = std::function<void(WorkspaceStore&, const RepositoryItem&)>;
    struct Case {
        const char* name;
        Act act;
        QString title;
    };
    const Act saveWithoutUntracked = [](WorkspaceStore& s, const RepositoryItem&) {
        s.createStash(QStringLiteral("msg"), false);
    };
    const Act saveOneFile = [](WorkspaceStore& s, const RepositoryItem& item) {
        for (const FileChange& file : item.workingCopyFiles)
            if (file.path == "a.txt") s.stashSingleFile(file);
    };
    repo.writeFile("b.txt", "earlier\n");
    repo.stash("earlier");
    for (const Case& c : {Case{"only untracked files changed, stashed without them", saveWithoutUntracked,
                               QStringLiteral("Nothing stashed \u2014 no tracked changes to save")},
                          Case{"one file whose edit was undone meanwhile", saveOneFile,
                               QStringLiteral("Nothing stashed \u2014 no changes to save")}}) {
        repo.writeFile("new.txt", "untracked\n");
        repo.writeFile("a.txt", "edited\n");
        refreshAndWait(*store);
        repo.writeFile("a.txt", "a\n");  // the edit is undone after the refresh

        const ToastMessage toast = toastAfter([&] { c.act(*store, active()); });
        EXPECT_EQ(toast.title, c.title) << c.name;
        EXPECT_EQ(toast.symbol, QStringLiteral("tray")) << c.name;
        EXPECT_TRUE(toast.isError) << c.name;
        EXPECT_EQ(repo.stashList(), QStringList{"On main: earlier"}) << c.name;
        EXPECT_EQ(repo.readFile("new.txt"), "untracked\n") << c.name;
        cleanWorkingCopy();
    }
}

TEST_F(StashesTest, WithoutAnActiveRepositoryNothingRuns) {
    makeThreeStashes();
    repo.writeFile("a.txt", "edited\n");
    refreshAndWait(*store);
    const RepositoryItem item = active();
    store->setActiveRepositoryID(std::nullopt);

    EXPECT_TRUE(showsNoToast([&] {
        store->createStash(QStringLiteral("msg"), false);
        store->applyStash(item.stashes[0], false);
        store->dropStash(item.stashes[0]);
        store->stashSingleFile(item.workingCopyFiles[0]);
    }));
    EXPECT_EQ(repo.stashList().size(), 3);
    EXPECT_EQ(repo.readFile("a.txt"), "edited\n");
}

TEST_F(StashesTest, AppliesPopsAndDropsTheChosenStash) {
    makeThreeStashes();

    expectSuccess(toastAfter([&] { store->applyStash(listedStash(2), false); }), QStringLiteral("Applied stash@{2}"),
                  applySymbol);
    EXPECT_EQ(repo.readFile("a.txt"), "oldest\n");
    EXPECT_EQ(repo.stashList().size(), 3) << "applying keeps the stash";
    cleanWorkingCopy();
    refreshAndWait(*store);

    expectSuccess(toastAfter([&] { store->applyStash(listedStash(1), true); }), QStringLiteral("Popped stash@{1}"),
                  applySymbol);
    EXPECT_EQ(repo.readFile("c.txt"), "middle\n") << "its untracked file came back";
    EXPECT_EQ(repo.stashList(), (QStringList{"On main: newest", "On main: oldest"}));
    EXPECT_EQ(active().stashes.size(), 2) << "reloaded before the toast";
    cleanWorkingCopy();
    refreshAndWait(*store);

    expectSuccess(toastAfter([&] { store->popLatestStash(true); }), QStringLiteral("Popped stash@{0}"), applySymbol);
    EXPECT_EQ(repo.readFile("b.txt"), "newest\n");
    EXPECT_EQ(repo.stashList(), QStringList{"On main: oldest"});

    expectSuccess(toastAfter([&] { store->dropStash(listedStash(0)); }), QStringLiteral("Dropped stash@{0}"),
                  QStringLiteral("trash"));
    EXPECT_TRUE(repo.stashList().isEmpty());
    EXPECT_TRUE(active().stashes.isEmpty());
    EXPECT_EQ(repo.readFile("b.txt"), "newest\n") << "dropping leaves the working copy alone";
    EXPECT_FALSE(store->isRunningGitOperation());
    EXPECT_TRUE(store->undoStack().isEmpty());
}

// The list the user chose from is older than git's: a stash saved or dropped meanwhile renumbers the
// others, and stash@{n} then names another stash. Nothing is done to it.
TEST_F(StashesTest, AStashWhoseIndexNamesAnotherStashByNowIsLeftAlone) {
    using Act = std::function<void(WorkspaceStore&, const StashEntry&)>;
    using Change = std::function<void(TempRepo&)>;
    const Act apply = [](WorkspaceStore& s, const StashEntry& stash) { s.applyStash(stash, false); };
    const Act pop = [](WorkspaceStore& s, const StashEntry& stash) { s.applyStash(stash, true); };
    const Act drop = [](WorkspaceStore& s, const StashEntry& stash) { s.dropStash(stash); };
    const Act toolbarPop = [](WorkspaceStore& s, const StashEntry&) { s.popLatestStash(true); };
    const Change saved = [](TempRepo& r) {
        r.writeFile("d.txt", "another\n");
        r.stash("another");
    };
    const Change dropped = [](TempRepo& r) { r.git({"stash", "drop", "--quiet", "stash@{0}"}); };
    const Change cleared = [](TempRepo& r) { r.git({"stash", "clear"}); };
    struct Case {
        const char* name;
        Act act;
        Change change;
    };
    for (const Case& c : {Case{"apply after a stash was saved", apply, saved},
                          Case{"pop after the stash was dropped", pop, dropped},
                          Case{"drop after a stash was saved", drop, saved},
                          Case{"drop after every stash was dropped", drop, cleared},
                          Case{"toolbar pop after the stash was dropped", toolbarPop, dropped}}) {
        makeThreeStashes();
        const StashEntry chosen = listedStash(0);  // "newest", on b.txt
        c.change(repo);
        const QStringList before = repo.stashList();
        QSignalSpy reloads(store.get(), &WorkspaceStore::repositoriesChanged);

        const ToastMessage refused = toastAfter([&] { c.act(*store, chosen); });
        EXPECT_EQ(refused.title, QStringLiteral("stash@{0} is no longer the chosen stash: the stash list changed"))
            << c.name;
        EXPECT_EQ(refused.symbol, errorSymbol) << c.name;
        EXPECT_TRUE(refused.isError) << c.name;
        EXPECT_EQ(repo.stashList(), before) << c.name;
        EXPECT_EQ(repo.readFile("b.txt"), "b\n") << c.name;
        EXPECT_GT(reloads.count(), 0) << c.name << ": the out-of-date list is reloaded";
        EXPECT_EQ(active().stashes.size(), before.size()) << c.name;

        repo.git({"stash", "clear"});
        cleanWorkingCopy();
    }
}

TEST_F(StashesTest, AnApplyGitRefusesShowsGitsMessageWithoutAReload) {
    makeThreeStashes();
    repo.writeFile("b.txt", "local edit\n");  // stash@{0} changes b.txt too
    refreshAndWait(*store);
    const StashEntry newest = listedStash(0);
    QSignalSpy reloads(store.get(), &WorkspaceStore::repositoriesChanged);

    for (bool pop : {false, true}) {
        const ToastMessage failed = toastAfter([&] { store->applyStash(newest, pop); });
        expectFailure(failed);
        EXPECT_TRUE(failed.title.contains(QStringLiteral("would be overwritten"))) << failed.title.toStdString();
    }
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_EQ(repo.stashList().size(), 3);
    EXPECT_EQ(repo.readFile("b.txt"), "local edit\n");
}

// Git keeps the stash when its changes meet conflicting ones, and leaves the conflicts in the working tree:
// neither "Applied" nor "Popped" is true then, and the conflicted file must show at once.
TEST_F(StashesTest, AnApplyOrPopThatStopsOnConflictsSaysSoKeepsTheStashAndShowsTheConflict) {
    struct Case {
        const char* name;
        bool pop;
        bool staged;  // the conflicting edit is staged rather than committed
    };
    for (const Case& c : {Case{"apply onto a commit", false, false}, Case{"pop onto a commit", true, false},
                          Case{"pop onto a staged edit", true, true}}) {
        repo.writeFile("a.txt", "stashed\n");
        repo.stash("conflicting");
        repo.writeFile("a.txt", QByteArray("meanwhile: ") + c.name + '\n');
        repo.stage({"a.txt"});
        if (!c.staged) repo.commit("Meanwhile");
        refreshAndWait(*store);

        const ToastMessage toast = toastAfter([&] { store->applyStash(listedStash(0), c.pop); });
        EXPECT_EQ(toast.title,
                  QStringLiteral("stash@{0} applied with conflicts \u2014 resolve them in Working Copy; the stash is kept"))
            << c.name;
        EXPECT_EQ(toast.symbol, errorSymbol) << c.name;
        EXPECT_TRUE(toast.isError) << c.name;
        EXPECT_EQ(repo.stashList(), QStringList{"On main: conflicting"}) << c.name;
        EXPECT_TRUE(repo.readFile("a.txt").contains("<<<<<<<")) << c.name;
        const QList<FileChange> files = active().workingCopyFiles;
        EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                                [](const FileChange& file) {
                                    return file.path == "a.txt" && file.status == FileStatus::conflicted;
                                }))
            << c.name << ": the conflict shows without waiting for another refresh";

        repo.git({"reset", "--hard", "--quiet", "main"});
        repo.git({"stash", "clear"});
    }
}

// Conflicts left from before are not the apply's: git refuses to apply onto them, and says why.
TEST_F(StashesTest, AnApplyOntoUnresolvedConflictsIsGitsRefusal) {
    repo.writeFile("a.txt", "stashed\n");
    repo.stash("first");
    repo.writeFile("b.txt", "second\n");
    repo.stash("second");
    repo.commitFile("a.txt", "meanwhile\n", "Meanwhile");
    ASSERT_NE(repo.runGit({"stash", "apply", "stash@{1}"}).exitCode, 0);
    refreshAndWait(*store);

    const ToastMessage toast = toastAfter([&] { store->applyStash(listedStash(0), true); });
    expectFailure(toast);
    EXPECT_TRUE(toast.title.contains(QStringLiteral("needs merge"))) << toast.title.toStdString();
    EXPECT_EQ(repo.stashList().size(), 2);
    EXPECT_EQ(repo.readFile("b.txt"), "b\n");
}

// An untracked file of the stash whose name is taken again: git restores nothing of it and keeps the stash.
TEST_F(StashesTest, APopWhoseUntrackedFileNameIsTakenFailsAndKeepsBothFiles) {
    repo.writeFile("c.txt", "stashed\n");
    repo.git({"stash", "push", "--include-untracked", "--quiet", "--message", "untracked"});
    repo.writeFile("c.txt", "made again\n");
    refreshAndWait(*store);

    expectFailure(toastAfter([&] { store->applyStash(listedStash(0), true); }));
    EXPECT_EQ(repo.stashList(), QStringList{"On main: untracked"});
    EXPECT_EQ(repo.readFile("c.txt"), "made again\n");
    EXPECT_EQ(repo.git({"show", "stash@{0}^3:c.txt"}), "stashed");
}

TEST_F(StashesTest, StashesOneFileByItsWholePathAndNamesItByItsFileName) {
    struct Case {
        QString path;
        bool tracked;
    };
    for (const Case& c : {Case{QStringLiteral("dir/sub/f.txt"), true}, Case{QStringLiteral("dir/new file.txt"), false}}) {
        const std::string label = c.path.toStdString();
        if (c.tracked) repo.commitFile(c.path, "committed\n", "Add " + c.path);
        repo.writeFile(c.path, "changed\n");
        repo.writeFile("a.txt", "also changed\n");
        refreshAndWait(*store);
        const QString fileName = c.path.section(u'/', -1);
        FileChange file;
        for (const FileChange& entry : active().workingCopyFiles)
            if (entry.path == c.path) file = entry;
        ASSERT_EQ(file.path, c.path) << label;

        expectSuccess(toastAfter([&] { store->stashSingleFile(file); }), QStringLiteral("Stashed ") + fileName,
                      QStringLiteral("archivebox.fill"));
        EXPECT_EQ(repo.stashList().first(), QStringLiteral("On main: Partial stash: ") + fileName) << label;
        EXPECT_EQ(repo.git({"stash", "show", "--include-untracked", "--name-only", "stash@{0}"}), c.path) << label;
        EXPECT_EQ(repo.fileExists(c.path), c.tracked) << label;
        if (c.tracked) {
            EXPECT_EQ(repo.readFile(c.path), "committed\n") << label;
        }
        EXPECT_EQ(repo.readFile("a.txt"), "also changed\n") << label << ": other files stay";
        cleanWorkingCopy();
    }
}
