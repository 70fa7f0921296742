/*
 * Covers the commit box: committing and amending with its draft, the refusals and failures that
 * must keep the draft, and the message templates. Drafts are typed through the store's setters,
 * changes are staged through `repo`, and refreshAndWait lets the store see them before
 * commitStagedChanges runs inside toastAfter. A commit ends in the background, so what is checked
 * inside the callback is the state before its result is handled, and what is checked after it is
 * the state once the toast has shown. Reading HEAD's message for an amend is also asynchronous, so
 * those tests wait for the text or pause to show that none arrives.
 */
#include "StoreActionTestSupport.h"

#include <QSignalSpy>

namespace {

using ComposerTest = StoreActionTest;

// Commits and amends share this symbol, so the toast's text is what tells them apart.
const QString sealSymbol = QStringLiteral("checkmark.seal.fill");

// Sets the name alone. Tests that need the template's id keep the returned value and read it from
// there.
CommitMessageTemplate templateNamed(const QString& name) {
    CommitMessageTemplate named;
    named.name = name;
    return named;
}

} // namespace

TEST_F(ComposerTest, CommitsTheTrimmedSummaryAndDescriptionThenClearsTheDraftAndRecordsAnUndoPoint) {
    const QString previousHead = repo.commitFile("a.txt", "one\n", "Start");
    repo.writeFile("a.txt", "two\n");
    repo.stage({"a.txt"});
    refreshAndWait(*store);
    // The surrounding blanks and newlines must reach neither the commit message nor the undo
    // title.
    store->setCommitSubject(QStringLiteral("  Change a \n"));
    store->setCommitDescription(QStringLiteral("\n  Why it changed  \n"));

    // Connected before the commit starts, so it counts both the rise and the fall of the busy
    // flag.
    QSignalSpy busy(store.get(), &WorkspaceStore::isRunningGitOperationChanged);
    const ToastMessage toast = toastAfter([&] {
        store->commitStagedChanges();
        // Still inside the call's own turn, before any waiting, so the flag must go up at once and
        // not when git starts to answer.
        EXPECT_TRUE(store->isRunningGitOperation()) << "raised for the commit";
    });

    expectSuccess(toast, QStringLiteral("Committed to main"), sealSymbol);
    // Summary and description are joined by one blank line, which is how git tells a subject from
    // a body.
    EXPECT_EQ(repo.git({"log", "-1", "--format=%B"}), QStringLiteral("Change a\n\nWhy it changed\n"));
    EXPECT_TRUE(store->commitSubject().isEmpty());
    EXPECT_TRUE(store->commitDescription().isEmpty());
    ASSERT_EQ(store->undoStack().size(), 1);
    const GitUndoAction& undo = store->undoStack().first();
    EXPECT_EQ(undo.kind, GitUndoAction::Kind::commit);
    EXPECT_EQ(undo.title, QStringLiteral("Commit \u201CChange a\u201D"));
    EXPECT_EQ(undo.detail, QStringLiteral("Soft-reset HEAD~1 to restore staged changes"));
    // The undo entry holds the HEAD from before the commit, the place to go back to. A commit does
    // not switch branches, so no previous branch is recorded.
    EXPECT_EQ(undo.previousHeadSHA, previousHead);
    EXPECT_EQ(undo.previousBranchName, std::nullopt);
    // The flag is not required to be down when the toast shows, so it is waited for before the
    // signals are counted.
    EXPECT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(busy.count(), 2) << "raised once, lowered once";
    EXPECT_EQ(active().stagedCount(), 0) << "the repository was reloaded";
}

// The box is one draft for every repository. A commit that ends while another repository is shown must not
// leave any part of its message there for a second commit; text typed meanwhile is the person's and stays.
TEST_F(ComposerTest, ACommitEmptiesTheSharedDraftOnlyWhileItStillHoldsTheCommittedMessage) {
    TempRepo other;
    other.commitFile("b.txt", "b\n", "Start b");
    const RepositoryItem otherItem = itemFor(other, QStringLiteral("other"));
    // Added beside the first repository, so that a round can switch to it by its id while a commit
    // is still running.
    store->mutateRepositories([&](QList<RepositoryItem>& items) { items.append(otherItem); });
    repo.commitFile("a.txt", "0\n", "Start");

    struct Case {
        const char* name;
        bool otherShown;  // the other repository is opened before the commit ends
        QString typed;    // typed into the box before the commit ends, if anything
        QString subjectAfter;
        QString descriptionAfter;
    };
    const QString message = QStringLiteral("Change a");
    const QString why = QStringLiteral("Why");
    // Subject and description are judged separately. In the last row "Change a, and more" differs
    // from the committed "Change a" and stays, while the description still reads "Why" and is
    // emptied.
    const Case cases[] = {
        {"same repository shown, nothing typed", false, {}, {}, {}},
        {"other repository shown, nothing typed", true, {}, {}, {}},
        {"other repository shown, a draft typed there", true, QStringLiteral("Typed in other"),
         QStringLiteral("Typed in other"), {}},
        {"same repository shown, the draft edited", false, QStringLiteral("Change a, and more"),
         QStringLiteral("Change a, and more"), {}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A round that showed the other repository leaves it open, and the commit is meant for
        // this one.
        store->openRepository(repositoryID);
        // The counter goes up before use, so the rounds write 1, 2, 3 and 4 over the initial 0.
        // Equal content would leave nothing to stage.
        repo.writeFile("a.txt", QByteArray::number(++round) + "\n");
        repo.stage({"a.txt"});
        refreshAndWait(*store);
        store->setCommitSubject(message);
        store->setCommitDescription(why);

        // What follows the commit's wait runs on the main thread, which the test holds until the box is set.
        toastAfter([&] {
            store->commitStagedChanges();
            if (c.otherShown) store->openRepository(otherItem.id);
            if (!c.typed.isEmpty()) store->setCommitSubject(c.typed);
        });

        // The message is whole and lands in the repository where the commit was started, even if
        // another was opened or the box edited meanwhile. The other repository's history must not
        // move.
        EXPECT_EQ(repo.git({"log", "-1", "--format=%B"}), message + "\n\n" + why + "\n");
        EXPECT_EQ(store->commitSubject(), c.subjectAfter);
        EXPECT_EQ(store->commitDescription(), c.descriptionAfter);
        EXPECT_EQ(other.logSubjects(), QStringList{"Start b"});
    }
}

TEST_F(ComposerTest, TheFirstCommitOfARepositoryRecordsAnEmptyPreviousHead) {
    // Nothing has been committed yet, so HEAD names no commit and there is no sha to record. The
    // undo entry is still made, with an empty previous HEAD.
    repo.writeFile("a.txt", "one\n");
    repo.stage({"a.txt"});
    refreshAndWait(*store);
    store->setCommitSubject(QStringLiteral("First"));
    store->setCommitDescription(QStringLiteral("   "));

    expectSuccess(toastAfter([&] { store->commitStagedChanges(); }), QStringLiteral("Committed to main"), sealSymbol);
    EXPECT_EQ(repo.git({"log", "-1", "--format=%B"}), QStringLiteral("First\n")) << "a blank description is left out";
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_TRUE(store->undoStack().first().previousHeadSHA.isEmpty());
}

TEST_F(ComposerTest, RefusesABlankSummaryAndACommitWithNothingStagedWithoutRunningGit) {
    repo.commitFile("a.txt", "one\n", "Start");
    // Changed on disk but not staged, so there is work in the repository and still nothing that a
    // commit would take.
    repo.writeFile("a.txt", "unstaged\n");
    refreshAndWait(*store);
    struct Case {
        QString subject;
        QString title;
        QString symbol;
    };
    // Nothing is staged in either round, yet the blank summary gets its own message: the summary
    // is checked before the staged files.
    for (const Case& refusal : {Case{QStringLiteral(" \n\t"), QStringLiteral("Enter a commit summary first"),
                                     QStringLiteral("exclamationmark.circle")},
                                Case{QStringLiteral("Subject"),
                                     QStringLiteral("Stage at least one file or hunk before committing"),
                                     QStringLiteral("tray")}}) {
        store->setCommitSubject(refusal.subject);
        const ToastMessage toast = toastAfter([&] { store->commitStagedChanges(); });
        EXPECT_EQ(toast.title, refusal.title);
        EXPECT_EQ(toast.symbol, refusal.symbol);
        EXPECT_TRUE(toast.isError);
        // Checked right after the toast with no wait, because a refusal is not supposed to raise
        // the flag in the first place.
        EXPECT_FALSE(store->isRunningGitOperation());
        EXPECT_EQ(store->commitSubject(), refusal.subject) << "the draft stays";
    }
    EXPECT_EQ(repo.logSubjects(), QStringList{"Start"});
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(ComposerTest, AFailedCommitKeepsTheDraftAndTheAmendSwitchAndLowersTheBusyFlag) {
    repo.commitFile("a.txt", "one\n", "Start");
    // A hook that prints to stderr and exits with 1 makes git give up the commit. Its text has to
    // come through in the toast.
    repo.writeFile(".git/hooks/pre-commit", "#!/bin/sh\necho 'hook says no' >&2\nexit 1\n");
    // Git skips a hook that is not executable. Without the permission the commit would go through
    // and the test would prove nothing.
    ASSERT_TRUE(QFile(repo.filePath(".git/hooks/pre-commit"))
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    repo.writeFile("a.txt", "two\n");
    repo.stage({"a.txt"});
    refreshAndWait(*store);
    store->setCommitSubject(QStringLiteral("Blocked"));

    const ToastMessage toast = toastAfter([&] { store->commitStagedChanges(); });

    expectFailure(toast);
    EXPECT_TRUE(toast.title.contains(QStringLiteral("hook says no"))) << toast.title.toStdString();
    EXPECT_EQ(store->commitSubject(), QStringLiteral("Blocked"));
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(repo.logSubjects(), QStringList{"Start"});
}

TEST_F(ComposerTest, AmendingFillsABlankDraftWithHeadsMessageNotTheNewestCommitOfAllBranches) {
    repo.commitFile("a.txt", "one\n", "Head subject\n\nHead body");
    repo.createBranch("other");
    repo.checkout("other");
    repo.commitFile("b.txt", "b\n", "Newer commit on another branch");
    repo.checkout("main");
    refreshAndWait(*store);
    // Makes sure of the trap: the store's list covers all branches, and its first entry is not
    // main's HEAD. Filling the draft from that entry would show the wrong message.
    ASSERT_EQ(active().commits.first().subject, QStringLiteral("Newer commit on another branch"));

    store->setAmendEnabled(true);
    // HEAD's message is read in the background, so the fields are still blank when the switch
    // returns.
    ASSERT_TRUE(waitFor([&] { return !store->commitSubject().isEmpty(); }));
    EXPECT_EQ(store->commitSubject(), QStringLiteral("Head subject"));
    EXPECT_EQ(store->commitDescription(), QStringLiteral("Head body"));

    store->setAmendEnabled(false);
    EXPECT_TRUE(store->commitSubject().isEmpty()) << "the blank draft comes back, not HEAD's message";
    EXPECT_TRUE(store->commitDescription().isEmpty());
}

TEST_F(ComposerTest, AmendingKeepsATypedDraftAndSwitchingOffPutsItBack) {
    repo.commitFile("a.txt", "one\n", "Head subject");
    refreshAndWait(*store);
    store->setCommitSubject(QStringLiteral("Typed"));
    store->setCommitDescription(QStringLiteral("Typed body"));

    store->setAmendEnabled(true);
    store->setCommitSubject(QStringLiteral("Edited while amending"));
    store->setAmendEnabled(true);  // already on: the saved draft is not replaced
    // A fixed pause, as the condition never holds. It gives HEAD's message time to arrive, so that
    // an overwrite would be seen.
    waitFor([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(store->commitSubject(), QStringLiteral("Edited while amending")) << "HEAD's message never overwrites typing";

    // Brings back the draft saved when amending was switched on. "Edited while amending" was typed
    // after that and is dropped.
    store->setAmendEnabled(false);
    EXPECT_EQ(store->commitSubject(), QStringLiteral("Typed"));
    EXPECT_EQ(store->commitDescription(), QStringLiteral("Typed body"));
}

TEST_F(ComposerTest, HeadsMessageArrivingAfterAmendingWasSwitchedOffIsDropped) {
    repo.commitFile("a.txt", "one\n", "Head subject");
    refreshAndWait(*store);

    store->setAmendEnabled(true);
    // Follows without a wait, so the message asked for by the first call is still on its way when
    // amending ends. The pause below lets it arrive, and it must not fill the box.
    store->setAmendEnabled(false);
    waitFor([] { return false; }, std::chrono::milliseconds(500));

    EXPECT_TRUE(store->commitSubject().isEmpty());
    EXPECT_FALSE(store->isAmendEnabled());
}

TEST_F(ComposerTest, AnAmendWithNothingStagedRewritesTheMessageAndRecordsNoUndoPoint) {
    repo.commitFile("a.txt", "one\n", "Start");
    // A second commit on top of "Start", so the amend has a parent that must stay as it is.
    const QString original = repo.commitFile("a.txt", "two\n", "Typo in mesage");
    refreshAndWait(*store);
    store->setAmendEnabled(true);
    // The edit must come after HEAD's message has been filled in, so that it corrects the shown
    // text as a person would.
    ASSERT_TRUE(waitFor([&] { return store->commitSubject() == QStringLiteral("Typo in mesage"); }));
    store->setCommitSubject(QStringLiteral("Typo in message"));

    // Nothing is staged, which an ordinary commit is refused for. An amend may still go ahead,
    // since it can change the message alone.
    expectSuccess(toastAfter([&] { store->commitStagedChanges(); }), QStringLiteral("Amended latest commit"), sealSymbol);

    // Still two subjects: the commit was replaced and not added to. Its sha differs because the
    // message is part of what is hashed.
    EXPECT_EQ(repo.logSubjects(), (QStringList{"Typo in message", "Start"}));
    EXPECT_NE(repo.head(), original);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_FALSE(store->isAmendEnabled());
    EXPECT_TRUE(store->commitSubject().isEmpty());
}

TEST_F(ComposerTest, AnAmendWithHeadsMessageLeftAsShownKeepsThatMessageExactly) {
    // The draft shows HEAD's subject on one line and its body trimmed; committing it unedited must not
    // rewrite a message that does not have that shape.
    const QStringList messages{QStringLiteral("Subject wrapped\nonto a second line\n\nBody"),
                               QStringLiteral("Subject\n\n    indented code\nafter it")};
    int round = 0;
    for (const QString& message : messages) {
        repo.commitFile("a.txt", QByteArray::number(++round), message);
        repo.writeFile("b.txt", QByteArray::number(round));
        repo.stage({"b.txt"});
        refreshAndWait(*store);
        store->setAmendEnabled(true);
        ASSERT_TRUE(waitFor([&] { return !store->commitSubject().isEmpty(); }));

        expectSuccess(toastAfter([&] { store->commitStagedChanges(); }), QStringLiteral("Amended latest commit"),
                      sealSymbol);
        // Git ends the message with a newline, hence the one added to the expected text.
        EXPECT_EQ(repo.git({"log", "-1", "--format=%B"}).toStdString(), (message + "\n").toStdString());
        // One commit now lists both files: a.txt from the original commit and b.txt from the
        // amend.
        EXPECT_EQ(repo.git({"show", "--format=", "--name-only", "HEAD"}), QStringLiteral("a.txt\nb.txt"))
            << "the staged change went in";
    }
}

TEST_F(ComposerTest, TemplatesAreAddedUpdatedAndDeletedAndSavedWithTheWorkspace) {
    // The number of built-in templates serves as the index of the first added one, so the test
    // holds whatever that number is.
    const qsizetype builtIn = store->commitTemplates().size();

    store->addCommitTemplate(QStringLiteral(" \n "), QStringLiteral("x"), QStringLiteral("p"));
    EXPECT_EQ(store->commitTemplates().size(), builtIn) << "a blank name adds nothing";

    store->addCommitTemplate(QStringLiteral("  Team style "), QString(), QStringLiteral("Write like us"));
    // The short label is a single blank, not empty. It is kept as given, since only an empty label
    // is replaced by the name.
    store->addCommitTemplate(QStringLiteral("Spaced"), QStringLiteral(" "), QString());
    ASSERT_EQ(store->commitTemplates().size(), builtIn + 2);
    CommitMessageTemplate team = store->commitTemplates()[builtIn];
    EXPECT_EQ(team.name, QStringLiteral("Team style"));
    EXPECT_EQ(team.shortLabel, QStringLiteral("Team style")) << "an empty short label takes the name";
    EXPECT_EQ(team.systemPrompt, QStringLiteral("Write like us"));
    EXPECT_EQ(store->commitTemplates()[builtIn + 1].shortLabel, QStringLiteral(" "));
    EXPECT_EQ(store->selectedTemplateID(), store->commitTemplates()[builtIn + 1].id) << "the newest is selected";

    team.systemPrompt = QStringLiteral("Write like us, briefly");
    store->updateCommitTemplate(team);
    // This template was never added, so the update finds no match. It must neither be appended nor
    // change another entry, as the unchanged count shows.
    store->updateCommitTemplate(templateNamed(QStringLiteral("unknown")));
    EXPECT_EQ(store->commitTemplates()[builtIn], team);
    EXPECT_EQ(store->commitTemplates().size(), builtIn + 2);

    // Kept before the deletion, which moves the selection. Deleting the selected template is the
    // case where a new selection is needed.
    const QUuid selected = store->selectedTemplateID();
    store->deleteCommitTemplate(selected);
    EXPECT_EQ(store->commitTemplates().size(), builtIn + 1);
    EXPECT_EQ(store->selectedTemplateID(), store->commitTemplates().first().id) << "the selection falls to the first";
    EXPECT_EQ(store->selectedTemplate(), store->commitTemplates().first());

    // A second store reads what the first one saved. The test asks for no save, so adding,
    // updating and deleting must each have led to one.
    WorkspaceStore reopened;
    EXPECT_EQ(reopened.commitTemplates(), store->commitTemplates());
    EXPECT_EQ(reopened.selectedTemplateID(), store->selectedTemplateID());
}

TEST_F(ComposerTest, TheOnlyTemplateCannotBeDeleted) {
    const CommitMessageTemplate only = templateNamed(QStringLiteral("Only"));
    store->setCommitTemplates({only});
    store->deleteCommitTemplate(only.id);
    EXPECT_EQ(store->commitTemplates(), QList<CommitMessageTemplate>{only});

    // Removing by id would take out both entries at once, so a check that more than one is listed
    // is not enough. The deletion has to look at what would remain.
    const CommitMessageTemplate twin = only;  // two entries with one id (as a hand-edited file may hold)
    store->setCommitTemplates({only, twin});
    store->deleteCommitTemplate(only.id);
    EXPECT_EQ(store->commitTemplates().size(), 2) << "deleting must never leave no template";
}

TEST_F(ComposerTest, TheSelectedTemplateFallsBackToTheFirstAndThenToTheBuiltInOnes) {
    const CommitMessageTemplate first = templateNamed(QStringLiteral("First"));
    store->setCommitTemplates({first, templateNamed(QStringLiteral("Second"))});
    // A fresh id matches no template, as when the selected one has disappeared from the list.
    store->setSelectedTemplateID(QUuid::createUuid());
    EXPECT_EQ(store->selectedTemplate(), first);
    // With an empty list there is no first entry to fall back to, so the built-in defaults answer.
    // selectedTemplate therefore yields a template even then.
    store->setCommitTemplates({});
    EXPECT_EQ(store->selectedTemplate(), CommitMessageTemplate::defaults().first());
}
