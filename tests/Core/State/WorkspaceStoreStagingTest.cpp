/*
 * Drives the store's staging, unstaging, discarding and conflict actions on whole files, hunks and
 * single lines, and compares the outcome with real git. A test changes the repository directly,
 * calls reload() so the store sees it, picks rows and lines by the ids of that load, and runs an
 * action. Actions finish later, so the test waits for their toast, or for the refreshed file list
 * where success is silent, before it reads the status, the index and the file on disk. Toasts pile
 * up in order, which lets a later toast prove that earlier calls said nothing.
 */
#include "StoreActionsFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace {

// The changed line of that kind and text in the entry's diff.
DiffLine changedLine(const FileChange& file, const QString& content, DiffLine::Kind kind = DiffLine::Kind::addition) {
    // Takes the first match, so the texts used in a test should occur once per kind. An edited
    // line has a removal and an addition; the addition is meant unless the caller says otherwise.
    for (const DiffHunk& hunk : file.hunks) {
        for (const DiffLine& line : hunk.lines) {
            if (line.kind == kind && line.content == content) return line;
        }
    }
    // Marks the test as failed without stopping it, so the caller carries on with a blank line.
    ADD_FAILURE() << "no line " << content.toStdString() << " in " << file.path.toStdString();
    return {};
}

// Ids of the added lines with these texts, as the line actions expect them. Being a set, it
// carries no order: the order of the picks cannot influence the patch.
QSet<QUuid> lineIDs(const FileChange& file, const QStringList& contents) {
    QSet<QUuid> ids;
    for (const QString& content : contents) ids.insert(changedLine(file, content).id);
    return ids;
}

// Base text for partial edits. Six untouched lines lie between l2 and l9, so a change at one can
// be taken back without overlapping the other. Tests copy it before calling replace, which edits
// in place, and search with the newline included so that a whole line end is matched.
const QByteArray tenLines = "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\n";

} // namespace

using WorkspaceStoreStaging = StoreActionsFixture;

// The file starts with both a staged and an unstaged change, hence two rows. Toggling either row
// moves the whole path to the other side, and success shows no toast.
TEST_F(WorkspaceStoreStaging, TogglingAFileMovesTheWholePathWithoutAToast) {
    repo.commitFile("f.txt", "one\ntwo\nthree\n", "init");
    repo.writeFile("f.txt", "ONE\ntwo\nthree\n");
    repo.stage({"f.txt"});
    repo.writeFile("f.txt", "ONE\ntwo\nTHREE\n");
    reload();

    // The refresh after the git work shows the path on one side only. (Polling `git status` instead would
    // race the store's git for the index lock.)
    const auto onlyOnSide = [&](bool staged) {
        return waitFor([&] {
            // Takes a fresh copy on each poll, because the list is replaced when the store
            // refreshes.
            const QList<FileChange> files = repository().workingCopyFiles;
            return files.size() == 1 && files[0].isStaged == staged;
        });
    };
    store.toggleStageFile(entry("f.txt", false).id);
    ASSERT_TRUE(onlyOnSide(true));
    EXPECT_EQ(repo.statusPorcelain(), "M  f.txt");
    EXPECT_EQ(repo.showIndexFile("f.txt"), "ONE\ntwo\nTHREE");

    store.toggleStageFile(entry("f.txt", true).id);
    ASSERT_TRUE(onlyOnSide(false));
    EXPECT_EQ(repo.statusPorcelain(), " M f.txt");
    // The index is back at the committed text, so the part staged before the test began was
    // unstaged as well.
    EXPECT_EQ(repo.showIndexFile("f.txt"), "one\ntwo\nthree");

    // An id that names no entry does nothing; the toast after it is the next operation's own.
    store.toggleStageFile(QUuid::createUuid());
    store.stageAllFiles();
    ASSERT_TRUE(waitForToasts(1));
    // Exactly one toast in total also confirms that both toggles above were silent.
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Staged all working copy changes");
}

// Covers a tracked edit and a new file together. Staging all must pick up the untracked file, and
// unstaging all must return it to untracked and not delete it.
TEST_F(WorkspaceStoreStaging, StagesAndUnstagesEverything) {
    repo.commitFile("tracked.txt", "a\n", "init");
    repo.writeFile("tracked.txt", "changed\n");
    repo.writeFile("new.txt", "new\n");
    reload();

    store.stageAllFiles();
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(repo.statusPorcelain(), "A  new.txt\nM  tracked.txt");
    EXPECT_EQ(toasts[0].title, "Staged all working copy changes");
    EXPECT_EQ(toasts[0].symbol, "checkmark.circle.fill");
    EXPECT_FALSE(toasts[0].isError);

    store.unstageAllFiles();
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(repo.statusPorcelain(), " M tracked.txt\n?? new.txt");
    EXPECT_EQ(toasts[1].title, "Unstaged all changes");
    EXPECT_EQ(toasts[1].symbol, "minus.circle");
}

// An unstaged row is restored from the index and not from HEAD: L9 goes back to l9, while the
// staged L2 stays in both the index and the file.
TEST_F(WorkspaceStoreStaging, DiscardingAnUnstagedRowKeepsTheStagedChange) {
    repo.commitFile("f.txt", tenLines, "init");
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l2\n", "L2\n"));
    repo.stage({"f.txt"});
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l2\n", "L2\n").replace("l9\n", "L9\n"));
    reload();

    store.discardFile(entry("f.txt", false));
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].title, "Discarded changes in f.txt");
    EXPECT_EQ(toasts[0].symbol, "arrow.uturn.backward");
    EXPECT_EQ(repo.statusPorcelain(), "M  f.txt");
    EXPECT_EQ(repo.readFile("f.txt"), QByteArray(tenLines).replace("l2\n", "L2\n"));
}

// The opposite of the case above: the staged change is reversed in the index and in the file, so
// L2 becomes l2 in both, and the later edit L9 survives as an unstaged change.
TEST_F(WorkspaceStoreStaging, DiscardingAStagedRowTakesBackOnlyTheStagedChange) {
    repo.commitFile("f.txt", tenLines, "init");
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l2\n", "L2\n"));
    repo.stage({"f.txt"});
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l2\n", "L2\n").replace("l9\n", "L9\n"));
    reload();

    store.discardFile(entry("f.txt", true));
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].title, "Discarded changes in f.txt");
    EXPECT_FALSE(toasts[0].isError);
    EXPECT_EQ(repo.statusPorcelain(), " M f.txt") << "the edit made on top stays, unstaged";
    // showIndexFile() returns the text without its last newline, so one is added before comparing
    // with tenLines.
    EXPECT_EQ(repo.showIndexFile("f.txt") + "\n", QString::fromUtf8(tenLines));
    EXPECT_EQ(repo.readFile("f.txt"), QByteArray(tenLines).replace("l9\n", "L9\n"));
}

// HEAD, index and file hold "one", "two" and "three" on the same line. Turning "two" back into
// "one" cannot be done in a file that no longer contains it, so the action must fail as a whole
// and leave the index alone too.
TEST_F(WorkspaceStoreStaging, DiscardingAStagedRowWhoseLaterEditsOverlapItChangesNothing) {
    repo.commitFile("f.txt", "one\n", "init");
    repo.writeFile("f.txt", "two\n");
    repo.stage({"f.txt"});
    repo.writeFile("f.txt", "three\n");
    reload();

    store.discardFile(entry("f.txt", true));
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_TRUE(toasts[0].isError);
    EXPECT_EQ(toasts[0].symbol, "exclamationmark.triangle.fill");
    EXPECT_FALSE(toasts[0].title.isEmpty());
    EXPECT_EQ(repo.statusPorcelain(), "MM f.txt");
    EXPECT_EQ(repo.showIndexFile("f.txt"), "two");
    EXPECT_EQ(repo.readFile("f.txt"), "three\n");
}

TEST_F(WorkspaceStoreStaging, DiscardingStagedAdditionsAndRenamesRestoresHead) {
    repo.commitFile("old.txt", "kept\n", "init");
    // Stages the removal of old.txt and the addition of renamed.txt, which the store shows as one
    // row. Discarding that row must bring the old name back as well as remove the new one.
    repo.git({"mv", "old.txt", "renamed.txt"});
    repo.writeFile("added.txt", "added\n");
    repo.stage({"added.txt"});
    reload();

    store.discardFile(entry("renamed.txt", true));
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].title, "Discarded changes in renamed.txt");
    store.discardFile(entry("added.txt", true));
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].title, "Discarded changes in added.txt");

    // Both rows are gone and nothing is left over, neither a staged deletion of old.txt nor an
    // untracked copy of the others.
    EXPECT_EQ(repo.statusPorcelain(), "");
    EXPECT_EQ(repo.readFile("old.txt"), "kept\n");
    EXPECT_FALSE(repo.fileExists("renamed.txt"));
    EXPECT_FALSE(repo.fileExists("added.txt"));
}

TEST_F(WorkspaceStoreStaging, DiscardingAnUntrackedFileDeletesIt) {
    repo.commitFile("f.txt", "a\n", "init");
    repo.writeFile("notes/plan.txt", "plan\n");
    reload();

    // The row names the file itself, although git's short status would by default fold a new
    // directory into "notes/". There is no earlier version to restore, so discarding means
    // deletion.
    store.discardFile(entry("notes/plan.txt", false));
    ASSERT_TRUE(waitForToasts(1));
    // Toasts show the bare file name, without its directory.
    EXPECT_EQ(toasts[0].title, "Discarded changes in plan.txt");
    EXPECT_EQ(toasts[0].symbol, "arrow.uturn.backward");
    EXPECT_FALSE(repo.fileExists("notes/plan.txt"));
}

TEST_F(WorkspaceStoreStaging, DiscardingARowRestoresTheModeAndReachesOddlyNamedFiles) {
    const QString script = QStringLiteral("run.sh");
    // Combines three traps for a command line: a leading dash that could be read as an option,
    // letters outside ASCII that git quotes in its usual output, and a space.
    const QString odd = QStringLiteral("-dir/\u00FCber n\u00E4me.txt");
    repo.commitFile(script, "#!/bin/sh\n", "init");
    repo.commitFile(odd, "base\n", "odd");
    const auto makeExecutable = [&] {
        // Adds the owner's execute bit to the present permissions and leaves the content alone, so
        // git sees a pure mode change with no lines in its diff.
        QFile::setPermissions(repo.filePath(script), QFile::permissions(repo.filePath(script)) | QFile::ExeOwner);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        QString path;
        bool staged;
    };
    const Case cases[] = {
        {"an unstaged mode change", makeExecutable, script, false},
        {"a staged mode change",
         [&] {
             makeExecutable();
             repo.stage({script});
         },
         script, true},
        {"an unstaged edit of an odd name", [&] { repo.writeFile(odd, "edited\n"); }, odd, false},
        {"a staged edit of an odd name",
         [&] {
             repo.writeFile(odd, "edited\n");
             repo.stage({odd});
         },
         odd, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each change is made on a clean tree, since the previous round ends with a hard reset.
        c.change();
        reload();
        // Cleared after the reload, so the single toast awaited below belongs to the discard of
        // this round.
        toasts.clear();

        store.discardFile(entry(c.path, c.staged));
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_FALSE(toasts[0].isError) << toasts[0].title.toStdString();
        // An empty status covers index and file at once, so the same checks serve the staged and
        // the unstaged cases.
        EXPECT_EQ(repo.statusPorcelain(), "");
        EXPECT_FALSE(QFileInfo(repo.filePath(script)).isExecutable());
        EXPECT_EQ(repo.readFile(odd), "base\n");
        // Expectations do not stop the loop, so a case that failed to restore its file must not
        // spoil the next one.
        repo.git({"reset", "--hard", "--quiet"});
    }
}

// A new file marked to be added ("git add -N") is in the index as an empty placeholder: its unstaged change
// is the whole file. Restoring it from the index would leave it empty; it goes like an untracked file.
TEST_F(WorkspaceStoreStaging, DiscardingAFileMarkedToBeAddedDeletesItInsteadOfEmptyingIt) {
    // The second round has no commit at all, so HEAD names nothing yet and the discard cannot rely
    // on comparing with it.
    for (const bool withCommit : {true, false}) {
        SCOPED_TRACE(withCommit ? "after a commit" : "before the first commit");
        TempRepo fresh;
        // Each round swaps in a new repository. Its id is read back from the store, and the
        // fixture's repositoryID is moved along with the active one so that both mean the same
        // repository.
        store.setRepositories({itemFor(fresh, QStringLiteral("fresh"))});
        store.setActiveRepositoryID(store.repositories().first().id);
        repositoryID = store.repositories().first().id;
        if (withCommit) fresh.commitFile("f.txt", "a\n", "init");
        fresh.writeFile("notes/new file.txt", "precious\n");
        fresh.git({"add", "-N", "--", "notes/new file.txt"});
        reload();
        const FileChange file = entry("notes/new file.txt", false);
        // The row is on the unstaged side yet has the status "added" and not "untracked", so a
        // discard that looked for untracked files alone would miss it.
        ASSERT_EQ(file.status, FileStatus::added);
        toasts.clear();

        store.discardFile(file);
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_EQ(toasts[0].title, "Discarded changes in new file.txt");
        EXPECT_FALSE(toasts[0].isError);
        EXPECT_FALSE(fresh.fileExists("notes/new file.txt"));
        // Deleting only the file would leave the placeholder behind, and git would then report the
        // path as deleted.
        EXPECT_EQ(fresh.git({"ls-files", "--", "notes"}), "") << "no empty entry is left in the index";
    }
}

// Follows three added lines through all three line actions. Staging add-a and add-c skips add-b,
// unstaging add-a leaves add-c in the index, and discarding add-b removes it from the file, which
// keeps add-a and add-c.
TEST_F(WorkspaceStoreStaging, StagesUnstagesAndDiscardsPickedLines) {
    repo.commitFile("f.txt", tenLines, "init");
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l2\n", "l2\nadd-a\n").replace("l9\n", "l9\nadd-b\nadd-c\n"));
    reload();

    FileChange file = entryWithHunks("f.txt", false);
    store.stageSelectedLines(file.id, lineIDs(file, {"add-c", "add-a"}));
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].title, "Staged 2 lines");
    EXPECT_EQ(toasts[0].symbol, "checkmark.circle.fill");
    // add-c sits directly below the unpicked add-b in the file, so in the index it has to land
    // right after l9.
    EXPECT_EQ(repo.showIndexFile("f.txt") + "\n",
              QString::fromUtf8(QByteArray(tenLines).replace("l2\n", "l2\nadd-a\n").replace("l9\n", "l9\nadd-c\n")));

    reload();
    // Picked up again after the reload, now from the staged side, because the ids have to come
    // from the row that is being acted on.
    file = entryWithHunks("f.txt", true);
    store.unstageSelectedLines(file.id, lineIDs(file, {"add-a"}));
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].title, "Unstaged 1 line");
    EXPECT_EQ(toasts[1].symbol, "minus.circle");
    EXPECT_EQ(repo.showIndexFile("f.txt") + "\n",
              QString::fromUtf8(QByteArray(tenLines).replace("l9\n", "l9\nadd-c\n")));

    reload();
    file = entryWithHunks("f.txt", false);
    store.discardSelectedLines(file.id, lineIDs(file, {"add-b"}));
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2].title, "Discarded 1 line");
    EXPECT_EQ(toasts[2].symbol, "arrow.uturn.backward.circle");
    // add-a is unstaged as well but was not picked, so it must survive the discard in the same
    // file.
    EXPECT_EQ(repo.readFile("f.txt"),
              QByteArray(tenLines).replace("l2\n", "l2\nadd-a\n").replace("l9\n", "l9\nadd-c\n"));
    EXPECT_EQ(repo.showIndexFile("f.txt") + "\n",
              QString::fromUtf8(QByteArray(tenLines).replace("l9\n", "l9\nadd-c\n")))
        << "a discard leaves the index alone";
}

// The file changed after its lines were shown: a picked line is gone, so the patch would leave it out or
// come out empty. Nothing is staged or discarded, nor said to be.
TEST_F(WorkspaceStoreStaging, PickedLinesGoneFromTheFileSinceShownAreReportedNotDone) {
    repo.commitFile("f.txt", tenLines, "init");
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l2\n", "l2\nadd-a\n").replace("l9\n", "l9\nadd-b\n"));
    reload();
    // A copy of the row as the user saw it. Its line ids keep referring to the old text after the
    // file is rewritten below.
    const FileChange shown = entryWithHunks("f.txt", false);
    // Puts "other" where add-a was and keeps add-b, so of two picked lines exactly one can still
    // be found.
    const QByteArray changed = QByteArray(tenLines).replace("l2\n", "l2\nother\n").replace("l9\n", "l9\nadd-b\n");
    repo.writeFile("f.txt", changed);  // not reloaded: the shown lines are the old ones

    struct Case {
        const char* what;
        std::function<void()> run;
        QString title;
    };
    const QString allGone = "Nothing done: the chosen lines are no longer among the changes of f.txt, which changed "
                            "since it was shown.";
    // Even one lost line stops the whole action: add-b could still be staged, but is not, and the
    // toast gives the count.
    const QString oneGone = "Nothing done: 1 of the 2 chosen lines is no longer among the changes of f.txt, which "
                            "changed since it was shown.";
    const QSet<QUuid> gone = lineIDs(shown, {"add-a"});
    const QSet<QUuid> oneOfTwo = lineIDs(shown, {"add-a", "add-b"});
    // As no run may change anything, the cases can share one preparation, and the file and status
    // are compared again after each.
    for (const Case& c : {Case{"stage", [&] { store.stageSelectedLines(shown.id, gone); }, allGone},
                          Case{"stage, one line left", [&] { store.stageSelectedLines(shown.id, oneOfTwo); }, oneGone},
                          Case{"discard", [&] { store.discardSelectedLines(shown.id, gone); }, allGone}}) {
        toasts.clear();
        c.run();
        ASSERT_TRUE(waitForToasts(1)) << c.what;
        EXPECT_TRUE(toasts[0].isError) << c.what;
        EXPECT_EQ(toasts[0].title, c.title) << c.what;
        EXPECT_EQ(repo.readFile("f.txt"), changed) << c.what;
        EXPECT_EQ(repo.statusPorcelain(), " M f.txt") << c.what << ": nothing staged";
    }
}

// Each action accepts only changed lines on the side it works from: staging and discarding take
// unstaged lines, unstaging takes staged ones. A pick with nothing left after that filter ends
// silently.
TEST_F(WorkspaceStoreStaging, PicksThatLeaveNoLineOnTheRightSideDoNothing) {
    repo.commitFile("f.txt", tenLines, "init");
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l2\n", "L2\n"));
    repo.stage({"f.txt"});
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l2\n", "L2\n").replace("l9\n", "L9\n"));
    reload();
    const FileChange file = entryWithHunks("f.txt", false);
    const DiffLine staged = changedLine(file, "L2");
    // The unstaged row's hunks also show lines that are already staged, each marked as such. The
    // picks below depend on that mix.
    ASSERT_TRUE(staged.isStaged);
    DiffLine context;
    for (const DiffLine& line : file.hunks.first().lines) {
        // Keeps the last unchanged line of the hunk; which one it is makes no difference.
        if (line.kind == DiffLine::Kind::context) context = line;
    }

    store.stageSelectedLines(file.id, {staged.id});
    store.stageSelectedLines(file.id, {context.id});
    store.discardSelectedLines(file.id, {staged.id});
    store.unstageSelectedLines(file.id, {changedLine(file, "L9").id});
    store.toggleSingleLine(file.id, context);
    // The next operation's toast is the first one shown: nothing above ran git or said anything.
    store.unstageAllFiles();
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Unstaged all changes");
    EXPECT_EQ(repo.readFile("f.txt"), QByteArray(tenLines).replace("l2\n", "L2\n").replace("l9\n", "L9\n"));
}

// A hunk with any unstaged line is staged further, and only a fully staged one is unstaged. Here
// new-1 is staged and new-2 is not, so the first toggle moves one line and the second takes back
// two.
TEST_F(WorkspaceStoreStaging, HunksStageWhatIsPendingAndUnstageOnlyWhenFullyStaged) {
    repo.commitFile("f.txt", tenLines, "init");
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l5\n", "l5\nnew-1\n"));
    repo.stage({"f.txt"});
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l5\n", "l5\nnew-1\nnew-2\n"));
    reload();

    // One unstaged line among staged ones: the hunk is staged further.
    FileChange file = entryWithHunks("f.txt", false);
    ASSERT_EQ(file.hunks.size(), 1);
    store.toggleStageHunk(file.id, file.hunks[0].id);
    ASSERT_TRUE(waitForToasts(1));
    // Counts new-2 alone, since new-1 was in the index already.
    EXPECT_EQ(toasts[0].title, "Staged 1 line");
    EXPECT_EQ(repo.statusPorcelain(), "M  f.txt");

    // Fully staged: discarding it only says what to do first, toggling it unstages every line.
    reload();
    file = entryWithHunks("f.txt", true);
    ASSERT_EQ(file.hunks.size(), 1);
    store.discardHunk(file.id, file.hunks[0].id);
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].title, "Unstage lines before discarding");
    EXPECT_EQ(toasts[1].symbol, "info.circle");
    EXPECT_FALSE(toasts[1].isError);
    EXPECT_EQ(repo.statusPorcelain(), "M  f.txt");

    // The ids from before the refused discard still serve, because nothing was changed and no
    // reload came between.
    store.toggleStageHunk(file.id, file.hunks[0].id);
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2].title, "Unstaged 2 lines");
    EXPECT_EQ(repo.statusPorcelain(), " M f.txt");

    reload();
    file = entryWithHunks("f.txt", false);
    store.discardHunk(file.id, file.hunks[0].id);
    ASSERT_TRUE(waitForToasts(4));
    EXPECT_EQ(toasts[3].title, "Discarded 2 lines");
    EXPECT_EQ(repo.statusPorcelain(), "");
}

// The same call works in both directions: an unstaged line is staged, and once it is in the index
// a second toggle takes it out again.
TEST_F(WorkspaceStoreStaging, ASingleLineGoesToTheOtherSide) {
    repo.commitFile("f.txt", tenLines, "init");
    repo.writeFile("f.txt", QByteArray(tenLines).replace("l3\n", "l3\nextra\n"));
    reload();
    FileChange file = entryWithHunks("f.txt", false);
    store.toggleSingleLine(file.id, changedLine(file, "extra"));
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].title, "Staged 1 line");
    EXPECT_EQ(repo.statusPorcelain(), "M  f.txt");

    reload();
    file = entryWithHunks("f.txt", true);
    store.toggleSingleLine(file.id, changedLine(file, "extra"));
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].title, "Unstaged 1 line");
    EXPECT_EQ(repo.statusPorcelain(), " M f.txt");
}

// An untracked file has no earlier version to compare lines with, so dropping a single line is
// declined with a toast and the file stays whole. Staging a single line works and creates an index
// entry holding just that line.
TEST_F(WorkspaceStoreStaging, LinesOfAnUntrackedFileAreStagedOrSaidNotToBeDiscarded) {
    repo.commitFile("f.txt", "a\n", "init");
    repo.writeFile("draft.txt", "keep\ndrop\n");
    reload();
    FileChange file = entryWithHunks("draft.txt", false);
    ASSERT_EQ(file.status, FileStatus::untracked);

    store.discardSelectedLines(file.id, lineIDs(file, {"drop"}));
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_TRUE(toasts[0].title.startsWith("Nothing discarded")) << toasts[0].title.toStdString();
    EXPECT_EQ(repo.readFile("draft.txt"), "keep\ndrop\n");
    EXPECT_EQ(repo.statusPorcelain(), "?? draft.txt");

    store.stageSelectedLines(file.id, lineIDs(file, {"keep"}));
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].title, "Staged 1 line");
    EXPECT_EQ(repo.showIndexFile("draft.txt"), "keep");
}

TEST_F(WorkspaceStoreStaging, ResolvesAConflictWithOneSide) {
    repo.commitFile("src/app.c", "base\n", "init");
    repo.createBranch("other");
    // Both branches now change the same line of "base" in different ways, which guarantees a
    // conflict when they are merged.
    repo.commitFile("src/app.c", "ours\n", "ours");
    repo.checkout("other");
    repo.commitFile("src/app.c", "theirs\n", "theirs");
    repo.checkout("main");
    // The merge is meant to stop, so runGit is used to look at the exit code. A zero would mean
    // there is no conflict to resolve.
    EXPECT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    reload();

    // The conflicted file is listed on the unstaged side. main is checked out during the merge, so
    // "theirs" is the version from other.
    store.resolveConflict(entry("src/app.c", false), ConflictSide::theirs);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].title, "Resolved app.c using Theirs");
    EXPECT_EQ(toasts[0].symbol, "checkmark.circle.fill");
    EXPECT_EQ(repo.showIndexFile("src/app.c"), "theirs");
    // The path is no longer marked as unmerged: it is an ordinary staged change against the "ours"
    // committed on main.
    EXPECT_EQ(repo.statusPorcelain(), "M  src/app.c");
}

TEST_F(WorkspaceStoreStaging, AFailingGitRunShowsGitsErrorText) {
    repo.commitFile("f.txt", "a\n", "init");
    repo.writeFile("f.txt", "b\n");
    reload();
    // Git will not write the index while this lock file exists, so staging is bound to fail. It is
    // created after the reload so that loading the rows is not disturbed.
    repo.writeFile(".git/index.lock", "");

    store.toggleStageFile(entry("f.txt", false).id);
    // Toggling a file is silent when it works, so the toast itself is already a sign of failure,
    // and its text must come from git.
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_TRUE(toasts[0].isError);
    EXPECT_EQ(toasts[0].symbol, "exclamationmark.triangle.fill");
    EXPECT_TRUE(toasts[0].title.contains("index.lock")) << toasts[0].title.toStdString();
    EXPECT_EQ(repo.statusPorcelain(), " M f.txt");
}

TEST_F(WorkspaceStoreStaging, NothingHappensWithoutAnActiveRepository) {
    repo.commitFile("f.txt", "a\n", "init");
    repo.writeFile("f.txt", "b\n");
    reload();
    // Fetched while the repository is still active, so the calls below get a real row and are
    // turned down for want of a repository alone.
    const FileChange file = entry("f.txt", false);
    store.setActiveRepositoryID(std::nullopt);

    store.toggleStageFile(file.id);
    store.stageAllFiles();
    store.discardFile(file);
    store.resolveConflict(file, ConflictSide::mine);
    // Made active again so that one ordinary action can run. Its toast must be the first, which
    // shows that none of the calls above reported anything or ran late.
    store.setActiveRepositoryID(repositoryID);
    store.unstageAllFiles();
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Unstaged all changes");
    EXPECT_EQ(repo.readFile("f.txt"), "b\n");
}
