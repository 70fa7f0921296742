/*
 * Checks which file, stash or commit the store treats as selected, and where the details loaded
 * for it end up. Most tests build a real repository, reload the store, start a load and then read
 * the records back, since a load may replace them. Tests about overlapping loads swap in an actor
 * that blocks one chosen read until it is released, which fixes the order in which reads end. The
 * order there is to install the actor, start the load, change the selection or look at the
 * half-loaded state, and only then release and wait for the future.
 */
#include "StoreActionsFixture.h"

#include "Core/GitEngine/RepositoryActor.h"

#include <future>

namespace {

// The tests compare these bytes as they are and never need a picture that can be drawn.
const QByteArray pngBytes = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray("not really", 10);
// Spread over several lines because the file is also diffed as text, where it has to give hunks.
const QByteArray svgBytes = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<rect width=\"1\"/>\n</svg>\n";

// The sha doubles as the subject, and the id is left to its default. The selection tests compare
// ids, not shas.
Commit commitNamed(const QString& sha) {
    return Commit{.sha = sha, .subject = sha};
}

// Hunk ids tell a kept diff from one loaded again: equal text would look the same either way, but
// newly loaded hunks carry new ids.
QList<QUuid> hunkIDs(const FileChange& file) {
    QList<QUuid> ids;
    for (const DiffHunk& hunk : file.hunks) ids.append(hunk.id);
    return ids;
}

// Holds back the reads of one working-copy path or one commit's files until `release()`, so a test decides
// that a read ends after a newer one: on a busy machine a read can otherwise end before the next one starts.
class HeldReadActor final : public RepositoryActor {
public:
    // One actor holds back a single key, which may be a path, a sha or countsKey. Reads with
    // another key go straight through, so a newer load can finish while the held one waits.
    HeldReadActor(const QString& folder, QString heldPathOrSHA)
        : RepositoryActor(folder, GitCLIExecutor(GitCLIExecutor::resolveGitPath())), m_held(std::move(heldPathOrSHA)) {}

    // The wait comes before the real read in each override, so a held read sees the repository as
    // it is after release(), not as it was when the load began.
    DiffHunkList loadWorkingCopyDiff(const FileChange& file, bool ignoreWhitespace, int contextLines) const override {
        waitIfHeld(file.path);
        return RepositoryActor::loadWorkingCopyDiff(file, ignoreWhitespace, contextLines);
    }
    BinaryImagePair loadBinaryImageDiff(const QString& relativePath) const override {
        waitIfHeld(relativePath);
        return RepositoryActor::loadBinaryImageDiff(relativePath);
    }
    QList<FileChange> loadCommitChangedFiles(const QString& sha) const override {
        waitIfHeld(sha);
        return RepositoryActor::loadCommitChangedFiles(sha);
    }
    // Held by the name countsKey.
    QHash<QString, NumstatCounts> loadCommitLineCounts(const QString& sha) const override {
        waitIfHeld(countsKey);
        return RepositoryActor::loadCommitLineCounts(sha);
    }
    QHash<QString, NumstatCounts> loadStashLineCounts(int index) const override {
        waitIfHeld(countsKey);
        return RepositoryActor::loadStashLineCounts(index);
    }
    // One fixed key serves commits and stashes alike. Using the sha would also hold back the
    // commit's file list, which the line count test needs to arrive first.
    static inline const QString countsKey = QStringLiteral("line counts");

    // May be called once per actor, as a promise throws when its value is set a second time. A
    // test that holds two reads in turn installs a new actor for the second.
    void release() { m_released.set_value(); }

private:
    // Blocks the thread that makes the read, so the load has to run off the test's thread or the
    // test could never reach release(). After the release it returns at once for the held key too.
    void waitIfHeld(const QString& pathOrSHA) const {
        if (pathOrSHA == m_held) m_whenReleased.wait();
    }

    QString m_held;
    std::promise<void> m_released;
    // Initialised from m_released, which therefore has to be declared above it. It is shared
    // because several reads may wait on the same key, and waiting on it is possible from a const
    // method.
    std::shared_future<void> m_whenReleased = m_released.get_future().share();
};

} // namespace

class WorkspaceStoreSelections : public StoreActionsFixture {
protected:
    // Registers the actor under the active repository's id, so that loads started from now on read
    // through it. The tests call it after reload(), whose own reads would otherwise meet the held
    // key. The returned pointer is what the test releases.
    std::shared_ptr<HeldReadActor> holdBackRead(const QString& pathOrSHA) {
        auto actor = std::make_shared<HeldReadActor>(repo.path(), pathOrSHA);
        store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) { actors.insert(repositoryID, actor); });
        return actor;
    }
};

// The records are put straight into the store, without git, so each getter's fallback can be
// checked on its own.
TEST_F(WorkspaceStoreSelections, GettersReturnTheSelectedElementElseTheFirst) {
    const FileChange fileA{.path = "a"}, fileB{.path = "b"};
    const StashEntry newest{.index = 0, .files = {fileA, fileB}}, older{.index = 1};
    const Commit first = commitNamed("1"), second = commitNamed("2"), branchTip = commitNamed("3");
    store.mutateRepositories([&](QList<RepositoryItem>& items) {
        items[0].workingCopyFiles = {fileA, fileB};
        items[0].stashes = {newest, older};
        items[0].commits = {first, second};
    });

    EXPECT_EQ(store.selectedWorkingCopyFile()->id, fileA.id) << "nothing selected";
    store.setSelectedFileID(fileB.id);
    EXPECT_EQ(store.selectedWorkingCopyFile()->id, fileB.id);
    // A random id matches no record, as happens when a refresh has replaced the list the id came
    // from.
    store.setSelectedFileID(QUuid::createUuid());
    EXPECT_EQ(store.selectedWorkingCopyFile()->id, fileA.id) << "an id of an earlier load";

    EXPECT_EQ(store.selectedStash()->id, newest.id);
    EXPECT_EQ(store.selectedStashFile()->id, fileA.id);
    store.setSelectedStashFileID(fileB.id);
    EXPECT_EQ(store.selectedStashFile()->id, fileB.id);
    // fileB's id stays selected here, but the older stash has no files, so there is neither a
    // match nor a first file to fall back to.
    store.setSelectedStashID(older.id);
    EXPECT_EQ(store.selectedStash()->id, older.id);
    EXPECT_FALSE(store.selectedStashFile()) << "a stash whose files are not loaded";

    EXPECT_EQ(store.selectedCommit()->id, first.id);
    store.setSelectedCommitID(second.id);
    EXPECT_EQ(store.selectedCommit()->id, second.id);
    // The scope holds only branchTip. The selected commit is outside it and is still found; only
    // with the selection cleared does the scope decide which commit comes first.
    store.setScopedCommits(QList<Commit>{branchTip});
    EXPECT_EQ(store.selectedCommit()->id, second.id) << "still found in the whole history";
    store.setSelectedCommitID(std::nullopt);
    EXPECT_EQ(store.selectedCommit()->id, branchTip.id) << "the first of the history shown";
    store.setScopedCommits(QList<Commit>{});
    EXPECT_EQ(store.selectedCommit()->id, first.id) << "an empty scope falls back to the whole history";

    const Commit found = commitNamed("4");
    // The results take effect only once the search mode changes below. With no commit selected,
    // the getter then returns the first result instead of the first commit.
    store.setPickaxeSearchResults(QList<Commit>{found});
    EXPECT_EQ(store.selectedCommit()->id, first.id) << "message mode ignores git search results";
    store.setHistorySearchMode(HistorySearchMode::author);
    EXPECT_EQ(store.selectedCommit()->id, found.id);

    store.mutateRepositories([](QList<RepositoryItem>& items) {
        items[0].workingCopyFiles.clear();
        items[0].stashes.clear();
        items[0].commits.clear();
    });
    // The search results are a list of their own: left in place, they would still supply a commit
    // after the repository's lists are emptied.
    store.setPickaxeSearchResults(std::nullopt);
    EXPECT_FALSE(store.selectedWorkingCopyFile());
    EXPECT_FALSE(store.selectedStash());
    EXPECT_FALSE(store.selectedStashFile());
    EXPECT_FALSE(store.selectedCommit());

    // A commit is put back first, so that the missing active repository is the only reason for an
    // empty answer.
    store.mutateRepositories([&](QList<RepositoryItem>& items) { items[0].commits = {first}; });
    store.setActiveRepositoryID(std::nullopt);
    EXPECT_FALSE(store.selectedCommit());
}

TEST_F(WorkspaceStoreSelections, LoadsTheDiffOfTheFirstEntryWhenNothingIsSelected) {
    repo.commitFile("a.txt", "one\ntwo\n", "init");
    repo.writeFile("a.txt", "one\nTWO\n");
    repo.writeFile("notes.txt", "first\nsecond");
    reload();
    // A reload selects a file by itself, so the selection is cleared to test the fallback to the
    // first entry.
    store.setSelectedFileID(std::nullopt);

    ASSERT_TRUE(finishes(store.loadDiffForSelectedWorkingCopyFile()));
    const FileChange modified = *store.selectedWorkingCopyFile();
    ASSERT_EQ(modified.path, "a.txt");
    ASSERT_EQ(modified.hunks.size(), 1);
    // The three lines are "one" as context, "two" removed and "TWO" added.
    EXPECT_EQ(modified.hunks[0].lines.size(), 3);

    const FileChange untracked = entryWithHunks("notes.txt", false);
    ASSERT_EQ(untracked.hunks.size(), 1);
    EXPECT_EQ(untracked.hunks[0].contextSymbol, "New untracked file");
    // The last line has no newline at its end and still counts: "first" and "second" make two
    // additions.
    ASSERT_EQ(untracked.hunks[0].lines.size(), 2);
    for (const DiffLine& line : untracked.hunks[0].lines) EXPECT_EQ(line.kind, DiffLine::Kind::addition);
}

// Qt lists share their storage until one of them is written to. This test pins down that storing a
// diff does not cause such a write on the list of records.
TEST_F(WorkspaceStoreSelections, StoringAFilesDiffLeavesTheListOfRecordsShared) {
    repo.commitFile("a.txt", "one\n", "init");
    repo.writeFile("a.txt", "two\n");
    repo.writeFile("b.txt", "new\n");
    reload();
    // What the views hold: with tens of thousands of records, a copy of the list holds the window.
    const QList<FileChange> held = repository().workingCopyFiles;

    for (const QString& path : {QStringLiteral("b.txt"), QStringLiteral("a.txt")}) {
        const FileChange file = entryWithHunks(path, false);
        ASSERT_EQ(file.hunks.size(), 1) << path.toStdString();
        // isSharedWith() looks at the storage, not the contents, so a copy with equal records
        // would fail here too.
        EXPECT_TRUE(repository().workingCopyFiles.isSharedWith(held)) << path.toStdString();
    }
    EXPECT_EQ(repository().workingCopyFiles, held);
}

TEST_F(WorkspaceStoreSelections, ImagesLoadTheirBytesAndTextClearsThem) {
    repo.commitFile("a.txt", "one\n", "init");
    repo.writeFile("a.txt", "two\n");
    repo.writeFile("logo.png", pngBytes);
    repo.writeFile("icon.svg", svgBytes);
    reload();

    const FileChange png = entryWithHunks("logo.png", false);
    ASSERT_TRUE(png.isBinaryImage);
    const auto pngSides = store.shownImageDiff(DiffSource::workingCopy, "logo.png");
    ASSERT_TRUE(pngSides);
    EXPECT_FALSE(pngSides->before) << "HEAD has no such file";
    EXPECT_EQ(pngSides->after, pngBytes);
    EXPECT_TRUE(png.hunks.isEmpty());

    const FileChange svg = entryWithHunks("icon.svg", false);
    ASSERT_TRUE(store.shownImageDiff(DiffSource::workingCopy, "icon.svg"));
    EXPECT_EQ(store.shownImageDiff(DiffSource::workingCopy, "icon.svg")->after, svgBytes);
    EXPECT_FALSE(svg.hunks.isEmpty()) << "an SVG file is text as well";

    // The next check runs without waiting: the old image has to go with the selection itself, or
    // it would be shown beside the newly chosen text file.
    store.selectWorkingCopyFile(entry("a.txt", false).id);
    EXPECT_FALSE(store.imageDiffs().contains(DiffSource::workingCopy)) << "cleared before the text's diff arrives";
    EXPECT_TRUE(waitFor([&] { return !entry("a.txt", false).hunks.isEmpty(); }));
}

TEST_F(WorkspaceStoreSelections, LateWorkingCopyResultsAreDropped) {
    repo.commitFile("a.txt", "one\n", "init");
    repo.writeFile("a.txt", "two\n");
    repo.writeFile("b.txt", "new\n");
    repo.writeFile("logo.png", pngBytes);
    reload();

    // A newer load of another file makes the first one late. (The reload loaded the diff of a.txt, the
    // file it selected, so b.txt is the one whose load is made late.)
    const auto heldText = holdBackRead("b.txt");
    store.setSelectedFileID(entry("b.txt", false).id);
    const QFuture<void> superseded = store.loadDiffForSelectedWorkingCopyFile();
    store.setSelectedFileID(entry("a.txt", false).id);
    const QFuture<void> latest = store.loadDiffForSelectedWorkingCopyFile();
    ASSERT_TRUE(finishes(latest));
    // Released only after the newer load has finished, so the older result is sure to arrive last.
    heldText->release();
    ASSERT_TRUE(finishes(superseded));
    // The held read did complete, so an empty list here means that its result was refused.
    EXPECT_TRUE(entry("b.txt", false).hunks.isEmpty());
    EXPECT_FALSE(entry("a.txt", false).hunks.isEmpty());

    // Another repository became active while the image loaded.
    const auto heldImage = holdBackRead("logo.png");
    // The second repository points at the same folder, so only its id can tell the store that the
    // image belongs elsewhere.
    const RepositoryItem other{.name = "other", .localPath = repo.path()};
    store.mutateRepositories([&](QList<RepositoryItem>& items) { items.append(other); });
    store.setSelectedFileID(entry("logo.png", false).id);
    const QFuture<void> image = store.loadDiffForSelectedWorkingCopyFile();
    // The switch comes while the image read is blocked; finishing that load must not put an image
    // into the repository now active.
    store.setActiveRepositoryID(other.id);
    heldImage->release();
    ASSERT_TRUE(finishes(image));
    EXPECT_FALSE(store.imageDiffs().contains(DiffSource::workingCopy));
}

TEST_F(WorkspaceStoreSelections, CommitDetailsLoadOntoTheCommitAndItsFirstFile) {
    repo.commitFile("a.txt", "one\n", "init");
    repo.writeFile("a.txt", "two\n");
    repo.writeFile("b.txt", "bee\n");
    repo.stageAll();
    repo.commit("second");
    reload();

    // No commit is selected, so the details go to the newest one, which comes first in the
    // history.
    ASSERT_TRUE(finishes(store.loadDetailsForSelectedCommit()));
    Commit newest = repository().commits.first();
    ASSERT_EQ(newest.changedFiles.size(), 2);
    EXPECT_EQ(store.selectedCommitFileID(), newest.changedFiles[0].id);
    EXPECT_FALSE(newest.changedFiles[0].hunks.isEmpty());
    EXPECT_TRUE(newest.changedFiles[1].hunks.isEmpty()) << "only the selected file's diff is loaded";

    const QUuid secondFile = newest.changedFiles[1].id;
    store.selectCommitFile(secondFile);
    ASSERT_TRUE(waitFor([&] { return !repository().commits.first().changedFiles[1].hunks.isEmpty(); }));
    // The ids are recorded before moving away and back. The check after it does not wait, so the
    // hunks have to be present already when the file is selected again.
    const QList<QUuid> loadedHunks = hunkIDs(repository().commits.first().changedFiles[1]);
    store.selectCommitFile(newest.changedFiles[0].id);
    store.selectCommitFile(secondFile);
    EXPECT_EQ(hunkIDs(repository().commits.first().changedFiles[1]), loadedHunks) << "reused, not loaded again";

    // Selecting a commit whose files are loaded preselects its first file at once.
    store.selectCommit(newest.id);
    EXPECT_EQ(store.selectedCommitFileID(), newest.changedFiles[0].id);
    // The reload creates new file records, so the first file gets another id although its path is
    // the same. That change of id is how the test sees that the reload has landed.
    ASSERT_TRUE(waitFor([&] { return store.selectedCommitFileID() != newest.changedFiles[0].id; }))
        << "the reload moves it to the first file of the new list";
    EXPECT_EQ(store.selectedCommitFileID(), repository().commits.first().changedFiles[0].id);
}

// Counting lines makes git compute every changed file's whole diff, seconds for a generated file: the chosen
// file's diff is shown without waiting for the counts, which follow.
TEST_F(WorkspaceStoreSelections, ACommitsOrStashsDiffIsShownBeforeItsLineCountsArrive) {
    repo.commitFile("a.txt", "one\n", "init");
    repo.writeFile("a.txt", "two\nthree\n");
    repo.stageAll();
    repo.commit("second");
    repo.writeFile("a.txt", "four\n");
    repo.stash("work in progress");
    reload();
    // Additions first, then deletions, the order used in the expected pairs below.
    const auto countsOf = [](const FileChange& file) { return std::pair{file.additions, file.deletions}; };

    for (const bool isStash : {false, true}) {
        SCOPED_TRACE(isStash ? "stash" : "commit");
        // A new actor for each round, since the one from the commit round has already been
        // released and would hold nothing back.
        const auto held = holdBackRead(HeldReadActor::countsKey);
        // Reads the record afresh on each call, because the load replaces it while the test waits.
        // An empty list gives no file, so the wait can go on.
        const auto shownFile = [&]() -> std::optional<FileChange> {
            const QList<FileChange> files =
                isStash ? repository().stashes.first().files : repository().commits.first().changedFiles;
            return files.isEmpty() ? std::nullopt : std::optional(files.first());
        };
        if (isStash) store.setSelectedStashID(repository().stashes.first().id);
        const QFuture<void> load = isStash ? store.loadDetailsForSelectedStash() : store.loadDetailsForSelectedCommit();
        ASSERT_TRUE(waitFor([&] { return shownFile() && !shownFile()->hunks.isEmpty(); }));
        EXPECT_EQ(countsOf(*shownFile()), std::pair(0, 0)) << "not counted yet";
        EXPECT_FALSE(load.isFinished()) << "the load ends with its counts";
        held->release();
        ASSERT_TRUE(finishes(load));
        // The commit turns "one" into "two" and "three", which is 2 added and 1 removed. The stash
        // turns those two lines into "four", which is 1 added and 2 removed.
        EXPECT_EQ(countsOf(*shownFile()), isStash ? std::pair(1, 2) : std::pair(2, 1));
    }
}

TEST_F(WorkspaceStoreSelections, ACommitLoadOvertakenByAnotherSelectionIsDropped) {
    repo.commitFile("a.txt", "one\n", "init");
    repo.commitFile("b.txt", "two\n", "second");
    reload();
    const Commit newest = repository().commits[0];
    const Commit oldest = repository().commits[1];

    // Holding by sha stops the oldest commit's file list, the first thing its load needs, while
    // the newest commit loads freely.
    const auto held = holdBackRead(oldest.sha);
    store.setSelectedCommitID(oldest.id);
    const QFuture<void> overtaken = store.loadDetailsForSelectedCommit();
    store.setSelectedCommitID(newest.id);
    const QFuture<void> latest = store.loadDetailsForSelectedCommit();
    ASSERT_TRUE(finishes(latest));
    held->release();
    ASSERT_TRUE(finishes(overtaken));

    // Both sides are checked: the overtaken load leaves no files on its own commit, and does not
    // move the file selection away from the newest one.
    EXPECT_TRUE(repository().commits[1].changedFiles.isEmpty());
    ASSERT_EQ(repository().commits[0].changedFiles.size(), 1);
    EXPECT_EQ(repository().commits[0].changedFiles[0].path, "b.txt");
    EXPECT_EQ(store.selectedCommitFileID(), repository().commits[0].changedFiles[0].id);
}

TEST_F(WorkspaceStoreSelections, CommitDetailsLandInTheScopedHistoryTheyWereLoadedFor) {
    repo.commitFile("a.txt", "one\n", "init");
    reload();
    // A separate record of the commit that the whole history also lists: same sha, different id.
    // Details therefore have to be stored by record and not by sha.
    const Commit scoped = Commit{.sha = repo.head(), .subject = "init"};
    store.setScopedCommits(QList<Commit>{scoped});

    store.selectCommit(scoped.id);
    ASSERT_TRUE(waitFor([&] { return store.scopedCommits()->first().changedFiles.size() == 1; }));
    EXPECT_TRUE(repository().commits.first().changedFiles.isEmpty()) << "another load's record of that commit";
    EXPECT_TRUE(waitFor([&] { return !store.scopedCommits()->first().changedFiles[0].hunks.isEmpty(); }));
}

TEST_F(WorkspaceStoreSelections, StashDetailsLoadOntoTheStash) {
    repo.commitFile("a.txt", "one\n", "init");
    repo.writeFile("a.txt", "two\n");
    repo.writeFile("extra.txt", "untracked part\n");
    repo.stash("work in progress");
    reload();
    const StashEntry stash = repository().stashes.first();

    store.selectStash(stash.id);
    // Waits for both the file list and the first file's hunks, since the list can be there before
    // the diff is.
    ASSERT_TRUE(waitFor([&] {
        const StashEntry loaded = repository().stashes.first();
        return loaded.files.size() == 2 && !loaded.files[0].hunks.isEmpty();
    }));
    const StashEntry loaded = repository().stashes.first();
    EXPECT_EQ(store.selectedStashFileID(), loaded.files[0].id);

    // The order of the two files is not assumed: the one stashed as untracked is picked by its
    // path.
    const FileChange untrackedPart = loaded.files[0].path == "extra.txt" ? loaded.files[0] : loaded.files[1];
    store.selectStashFile(untrackedPart.id);
    ASSERT_TRUE(waitFor([&] {
        const StashEntry reloaded = repository().stashes.first();
        // Found by id, not by position, in a list read anew on each try.
        for (const FileChange& file : reloaded.files) {
            if (file.id == untrackedPart.id) return !file.hunks.isEmpty();
        }
        return false;
    }));
}

TEST_F(WorkspaceStoreSelections, IgnoringWhitespaceHidesSpacingChangesInWorkingCopyAndCommitDiffs) {
    repo.commitFile("a.txt", "a b\n", "init");
    repo.commitFile("a.txt", "a  b\n", "spacing");
    // Each version only adds a space between the same two letters: one, then two, then three. Both
    // the last commit and the working copy thus differ by spacing alone.
    repo.writeFile("a.txt", "a   b\n");
    reload();
    // Set after the reload, so both diffs below have to be loaded with the new setting and not
    // taken from what the reload read.
    store.setIgnoreWhitespace(true);

    EXPECT_TRUE(entryWithHunks("a.txt", false).hunks.isEmpty());
    ASSERT_TRUE(finishes(store.loadDetailsForSelectedCommit()));
    ASSERT_EQ(repository().commits.first().changedFiles.size(), 1) << "the file is still listed as changed";
    EXPECT_TRUE(repository().commits.first().changedFiles[0].hunks.isEmpty());
}
