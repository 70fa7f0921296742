/*
 * Runs interactive rebases through RepositoryActor on a real repository and checks the resulting
 * history, the operation state and the folders left on disk. A test loads the commits after the
 * base as a plan, edits the actions, order or messages of its entries, and hands it to
 * executeInteractiveRebase with the same base. The planned messages lie in a rebase folder, which
 * has to last as long as a paused rebase and be gone once it ends. Refused plans must leave branch
 * and working files as they were.
 */
#include "Core/GitEngine/InteractiveRebaseFolder.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

using Action = InteractiveRebaseAction;

// A repository with a base commit and commits "one" to "four" after it, each adding its own file, and a
// private runtime folder in which the rebase folders are made, so what is left behind can be seen.
class RepositoryActorInteractiveRebase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        // Has to be set before a rebase starts, so that its folder is made inside runtime, where
        // leftoverFolders looks. The variable is shared by the process, hence the change back in
        // TearDown.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        base = repo.commitFile("base.txt", "base\n", "base");
        for (const char* name : {"one", "two", "three", "four"})
            repo.commitFile(QString::fromLatin1(name) + ".txt", QByteArray(name) + "\n",
                            QString::fromLatin1(name) + "\n\nbody of " + name);
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previousRuntime); }

    // Actions are matched to the loaded commits by position, oldest first. A shorter list leaves
    // the remaining entries as loaded, so plan({}) is the unedited plan; surplus actions are
    // ignored.
    QList<InteractiveRebaseEntry> plan(const QList<Action>& actions) const {
        QList<InteractiveRebaseEntry> entries = actorFor(repo).loadInteractiveRebaseCommits(base);
        for (qsizetype index = 0; index < actions.size() && index < entries.size(); ++index)
            entries[index].action = actions[index];
        return entries;
    }
    // The messages from HEAD back to the base, newest first.
    QStringList messagesSinceBase() const {
        // Messages span several lines, so a newline can't separate them; %x1e puts a record
        // separator byte after each one. The newline git prints after the last separator would
        // count as one more message, which is why blank pieces are skipped.
        const QString log = repo.git({"log", "--format=%B%x1e", base + "..HEAD"});
        QStringList messages;
        for (const QString& message : log.split(QChar(0x1e), Qt::SkipEmptyParts))
            if (!message.trimmed().isEmpty()) messages.append(message.trimmed());
        return messages;
    }
    QStringList leftoverFolders() const {
        return QDir(runtime.path()).entryList({"kelvogit-rebase-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir runtime;
    QByteArray previousRuntime;
    TempRepo repo;
    // Id of the commit the plans start after; it is not itself an entry.
    QString base;
};

}  // namespace

TEST_F(RepositoryActorInteractiveRebase, LoadsTheCommitsAfterTheBaseWithTheirWholeMessages) {
    const auto entries = actorFor(repo).loadInteractiveRebaseCommits(base);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].originalSubject, "one");
    EXPECT_EQ(entries[3].originalSubject, "four");
    // The editable message starts out as the commit's full text, so an entry nobody edits keeps
    // its body.
    EXPECT_EQ(entries[0].customMessage, "one\n\nbody of one");
    EXPECT_EQ(entries[0].action, Action::pick);
    // A base that names no commit gives an empty plan, not an exception.
    EXPECT_TRUE(actorFor(repo).loadInteractiveRebaseCommits("0123456789012345678901234567890123456789").isEmpty());
}

TEST_F(RepositoryActorInteractiveRebase, PlannedMessagesFollowGitsQuestions) {
    const auto entry = [](Action action, const QString& message) {
        return InteractiveRebaseEntry{.originalSubject = message, .action = action, .customMessage = message};
    };
    struct Case { QList<InteractiveRebaseEntry> plan; QStringList messages; };
    // The messages must come in the order in which git opens the editor. In the first plan the
    // reword of B asks at once, while C and D are both folded into B and ask once at the end,
    // giving B, D. A chain of fixups alone asks nothing. A fixup after a squash doesn't replace
    // the squash's message, and a dropped row doesn't break the chain around it.
    const QList<Case> cases{
        {{entry(Action::pick, "A"), entry(Action::reword, "B"), entry(Action::fixup, "C"), entry(Action::squash, "D")},
         {"B", "D"}},
        // Git asks once for a chain of squash rows, at its end: the last row's combined message.
        {{entry(Action::pick, "A"), entry(Action::squash, "B"), entry(Action::squash, "C")}, {"C"}},
        {{entry(Action::pick, "A"), entry(Action::squash, "B"), entry(Action::fixup, "C")}, {"B"}},
        {{entry(Action::pick, "A"), entry(Action::fixup, "B"), entry(Action::fixup, "C")}, {}},
        {{entry(Action::reword, "A"), entry(Action::drop, "B"), entry(Action::squash, "C")}, {"A", "C"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InteractiveRebaseFolder::plannedMessages(c.plan), c.messages) << c.messages.join('|').toStdString();
}

TEST_F(RepositoryActorInteractiveRebase, RunsPlansEndToEndAndLeavesNoFolder) {
    // Edits are matched to rows by position, and an empty one keeps the loaded message. Expected
    // messages run from newest to oldest, the reverse of the rows.
    struct Case { QList<Action> actions; QStringList edits; QStringList expected; };
    // In the plan pick, squash, fixup, reword, the first three commits become one with the message
    // of the squash row, and "four" is reworded, so two messages remain. With pick, fixup, drop,
    // reword, the first commit keeps its own message because a fixup discards the one it folds in.
    const QList<Case> cases{
        {{Action::pick, Action::reword, Action::pick, Action::pick}, {"", "two renamed\n\nnew body"},
         {"four\n\nbody of four", "three\n\nbody of three", "two renamed\n\nnew body", "one\n\nbody of one"}},
        // What is typed as the combined message is what is committed; a chain commits its last row's.
        {{Action::pick, Action::squash, Action::pick, Action::pick}, {"", "Steps 1 and 2 combined"},
         {"four\n\nbody of four", "three\n\nbody of three", "Steps 1 and 2 combined"}},
        {{Action::pick, Action::squash, Action::squash, Action::pick}, {"", "squash two", "one, two and three"},
         {"four\n\nbody of four", "one, two and three"}},
        {{Action::pick, Action::squash, Action::fixup, Action::reword}, {"", "one and two", "", "four again"},
         {"four again", "one and two"}},
        {{Action::pick, Action::fixup, Action::drop, Action::reword}, {"", "", "", "last"},
         {"last", "one\n\nbody of one"}},
        // Lines the user wrote that start with "#" are part of the message, not comments to strip.
        {{Action::pick, Action::squash, Action::pick, Action::reword}, {"", "# Notes\nsquashed", "", "#42 fixed\n\n# heading\nbody"},
         {"#42 fixed\n\n# heading\nbody", "three\n\nbody of three", "# Notes\nsquashed"}},
    };
    for (const Case& c : cases) {
        // Each run rewrites the branch, so the tip is remembered here and restored at the end of
        // the loop; otherwise the next case would plan from already squashed commits.
        const QString start = repo.head();
        auto entries = plan(c.actions);
        // The entries are indexed without a bounds check, so a case may not have more edits than
        // there are commits.
        for (qsizetype index = 0; index < c.edits.size(); ++index)
            if (!c.edits[index].isEmpty()) entries[index].customMessage = c.edits[index];
        actorFor(repo).executeInteractiveRebase(base, entries);
        EXPECT_EQ(messagesSinceBase(), c.expected);
        EXPECT_TRUE(leftoverFolders().isEmpty());
        repo.git({"reset", "-q", "--hard", start});
    }
}

TEST_F(RepositoryActorInteractiveRebase, ReordersAndDropsWithoutMessages) {
    auto entries = plan({Action::pick, Action::pick, Action::drop, Action::pick});
    // Puts "two" before "one". The commits add separate files, so the new order can't conflict.
    // The log lists the newest first, hence "four", "one", "two".
    entries.swapItemsAt(0, 1);
    actorFor(repo).executeInteractiveRebase(base, entries);
    EXPECT_EQ(repo.logSubjects(base + "..HEAD"), (QStringList{"four", "one", "two"}));
    EXPECT_FALSE(repo.fileExists("three.txt"));
}

TEST_F(RepositoryActorInteractiveRebase, DroppingEveryCommitLeavesTheBranchAtItsBase) {
    actorFor(repo).executeInteractiveRebase(base, plan({Action::drop, Action::drop, Action::drop, Action::drop}));
    EXPECT_EQ(repo.head(), base);
    // The commit id alone would also match a detached HEAD, so the branch name is checked too.
    EXPECT_EQ(repo.currentBranch(), "main");
    EXPECT_FALSE(repo.fileExists("one.txt"));
    EXPECT_EQ(actorFor(repo).detectOperationState(), RepositoryOperationState::normal);
}

TEST_F(RepositoryActorInteractiveRebase, RefusesMergesAndBlankMessagesBeforeRunning) {
    auto blank = plan({Action::pick, Action::reword});
    // Only whitespace, which has to count as blank although the string isn't empty.
    blank[1].customMessage = "  \n";
    const QString head = repo.head();
    EXPECT_THROW(actorFor(repo).executeInteractiveRebase(base, blank), GitCLIError);

    repo.createBranch("side", base);
    repo.checkout("side");
    repo.commitFile("side.txt", "side\n", "side");
    repo.checkout("main");
    repo.git({"merge", "--no-ff", "-q", "-m", "merge side", "side"});
    const QString mergeHead = repo.head();
    // The plan is left as loaded, so the merge commit now lying between base and HEAD is what gets
    // it refused.
    EXPECT_THROW(actorFor(repo).executeInteractiveRebase(base, plan({})), GitCLIError);
    EXPECT_EQ(repo.head(), mergeHead);
    // Makes sure the merge really added a commit; had it done nothing, the check above would prove
    // little.
    EXPECT_NE(head, mergeHead);
    EXPECT_TRUE(leftoverFolders().isEmpty());
}

TEST_F(RepositoryActorInteractiveRebase, APauseOnConflictKeepsItsMessagesForContinue) {
    // Moving "three" before a commit that rewrote its file makes the replay stop on a conflict.
    repo.commitFile("three.txt", "three changed\n", "five");
    auto entries = plan({Action::pick, Action::pick, Action::pick, Action::pick, Action::pick});
    entries.move(4, 0);  // "five" first: its file does not exist yet
    // After the move the rows are five, one, two, three, four, so index 4 is now "four".
    entries[4].action = Action::reword;
    entries[4].customMessage = "four reworded\n\n# kept, the user's own line";
    const RepositoryActor actor = actorFor(repo);
    // A stop on a conflict is reported by the same exception type as a refusal. The state checked
    // next tells them apart: here the rebase is still in progress.
    EXPECT_THROW(actor.executeInteractiveRebase(base, entries), GitCLIError);
    ASSERT_EQ(actor.detectOperationState(), RepositoryOperationState::rebasing);

    const QStringList folders = leftoverFolders();
    // The reword of "four" hasn't been reached yet, so its message must still be on disk for a
    // later continue.
    ASSERT_EQ(folders.size(), 1);
    const QString folder = QDir(runtime.path()).filePath(folders.first());
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The equality also rules out access for group and others.
    EXPECT_EQ(QFileInfo(folder).permissions() & ~QFileDevice::Permissions(0x0F00), ownerOnly);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("msg-editor.sh")));
    // Files are numbered by planned message, not by row: the only reword is row 4, yet its message
    // is number 0. The text is stored with a newline at its end.
    QFile message(QDir(folder).filePath("msg-0.txt"));
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    EXPECT_EQ(message.readAll(), "four reworded\n\n# kept, the user's own line\n");

    // The user resolves each stop and continues from the application: the planned message still applies.
    for (int step = 0; step < 5 && actor.detectOperationState() == RepositoryOperationState::rebasing; ++step) {
        // The text differs at each step. Resolving "three" with the content already committed for
        // "five" would leave that commit without a change.
        repo.writeFile("three.txt", "resolved " + QByteArray::number(step) + "\n");
        repo.stage({"three.txt"});
        try {
            actor.continueOperation(RepositoryOperationState::rebasing);
        } catch (const GitCLIError&) {
            // stopped again on the next conflict
        }
    }
    EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::normal);
    EXPECT_EQ(repo.logSubjects(base + "..HEAD").first(), "four reworded");
    // The planned message is stored whole; the commits continued with git's own message carry no comments.
    const QStringList messages = messagesSinceBase();
    EXPECT_EQ(messages.first(), "four reworded\n\n# kept, the user's own line");
    // Git adds comment lines about the conflict to the message it proposes. They must be stripped
    // here even though the "#" line of the planned message is kept.
    for (const QString& other : messages.mid(1)) EXPECT_FALSE(other.contains(u'#')) << other.toStdString();
    EXPECT_TRUE(leftoverFolders().isEmpty());
}

TEST_F(RepositoryActorInteractiveRebase, AbortingAPausedRebaseRemovesItsFolder) {
    repo.commitFile("three.txt", "three changed\n", "five");
    // The actions are assigned before the move, so the reword belongs to "five" and travels with
    // it to index 0, where its message is set.
    auto entries = plan({Action::pick, Action::pick, Action::pick, Action::pick, Action::reword});
    entries.move(4, 0);
    entries[0].customMessage = "five reworded";
    const QString head = repo.head();
    const RepositoryActor actor = actorFor(repo);
    EXPECT_THROW(actor.executeInteractiveRebase(base, entries), GitCLIError);
    ASSERT_EQ(leftoverFolders().size(), 1);
    actor.abortOperation(RepositoryOperationState::rebasing);
    // Aborting returns the branch to the tip it had before the rebase, and the folder goes
    // although its message was not used.
    EXPECT_EQ(repo.head(), head);
    EXPECT_TRUE(leftoverFolders().isEmpty());
}

TEST_F(RepositoryActorInteractiveRebase, RefusesAPlanForABranchThatMovedSincePlanning) {
    // Each case changes the branch after the plan was loaded; running the stale plan would drop, bring
    // back or rewrite commits the user never saw in it.
    struct Case { const char* name; std::function<void()> move; };
    const QList<Case> cases{
        {"a commit added on top", [&] { repo.commitFile("five.txt", "five\n", "five"); }},
        {"the last commit undone", [&] { repo.git({"reset", "-q", "--hard", "HEAD~1"}); }},
        {"the base left behind", [&] {
             repo.git({"reset", "-q", "--hard", "HEAD~3"});
             repo.commitFile("other.txt", "other\n", "other");
         }},
    };
    const QString start = repo.head();
    for (const Case& c : cases) {
        // Undoes the move of the previous case, so that HEAD~2 is "two" again.
        repo.git({"reset", "-q", "--hard", start});
        // Planned from "two": the plan holds "three" and "four".
        const QString two = repo.git({"rev-parse", "HEAD~2"}).trimmed();
        const auto entries = actorFor(repo).loadInteractiveRebaseCommits(two);
        ASSERT_EQ(entries.size(), 2) << c.name;
        c.move();
        const QString moved = repo.head();
        EXPECT_THROW(actorFor(repo).executeInteractiveRebase(two, entries), GitCLIError) << c.name;
        // Compared with the tip after the move, not with start: a refusal must keep what happened
        // since planning.
        EXPECT_EQ(repo.head(), moved) << c.name;
        EXPECT_EQ(actorFor(repo).detectOperationState(), RepositoryOperationState::normal) << c.name;
        EXPECT_TRUE(leftoverFolders().isEmpty()) << c.name;
    }
}

TEST_F(RepositoryActorInteractiveRebase, SquashAndRewordKeepTheAuthorsOfTheCommitsTheyRewrite) {
    for (const char* author : {"Ann <ann@example.invalid>", "Bob <bob@example.invalid>"}) {
        // The part before the first space, such as "Ann", which also names the file and the
        // commit.
        const QString name = QString::fromLatin1(author).section(' ', 0, 0);
        repo.writeFile(name + ".txt", "by " + name.toUtf8() + "\n");
        repo.stage({name + ".txt"});
        repo.git({"commit", "-q", "-m", "by " + name, "--author=" + QString::fromLatin1(author)});
    }
    // "two" reworded, Bob's commit squashed into Ann's.
    auto entries = plan({Action::pick, Action::reword, Action::pick, Action::pick, Action::pick, Action::squash});
    entries[1].customMessage = "two reworded";
    entries[5].customMessage = "Ann's and Bob's";
    actorFor(repo).executeInteractiveRebase(base, entries);
    // A squash keeps the author of the commit it is folded into.
    EXPECT_EQ(repo.git({"log", "-1", "--format=%an|%B", "HEAD"}).trimmed(), "Ann|Ann's and Bob's");
    // Five commits remain after the squash, so HEAD~3 is the reworded "two". Its author is the
    // repository's default one, read from the base commit.
    EXPECT_EQ(repo.git({"log", "-1", "--format=%an|%s", "HEAD~3"}).trimmed(),
              repo.git({"log", "-1", "--format=%an", base}).trimmed() + "|two reworded");
}

TEST_F(RepositoryActorInteractiveRebase, APlanRunOverUncommittedEditsLosesNone) {
    repo.writeFile("one.txt", "edited, not committed\n");
    const QString head = repo.head();
    // Dropping "one" would remove one.txt, the very file that holds the uncommitted edit.
    auto entries = plan({Action::drop, Action::pick, Action::pick, Action::pick});
    EXPECT_THROW(actorFor(repo).executeInteractiveRebase(base, entries), GitCLIError);
    EXPECT_EQ(repo.head(), head);
    EXPECT_EQ(actorFor(repo).detectOperationState(), RepositoryOperationState::normal);
    // Read from disk, since an unchanged HEAD says nothing about the working file.
    QFile edited(repo.filePath("one.txt"));
    ASSERT_TRUE(edited.open(QIODevice::ReadOnly));
    EXPECT_EQ(edited.readAll(), "edited, not committed\n");
    EXPECT_TRUE(leftoverFolders().isEmpty());
}
