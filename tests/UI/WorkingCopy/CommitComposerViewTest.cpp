/*
 * Tests the commit composer together with the store and a real repository: the draft flows from
 * the fields into the store and back, and the commits are read back from git. Tests change either
 * side, by typing into the view or by setting the store, and check the other. Changes made to the
 * repository outside the store reach it through reload(). Filling in a message for an amend and
 * committing end later than the click that starts them, so the tests wait for the text or for the
 * toast.
 */
#include "WorkingCopyTestSupport.h"

#include "UI/EditorRoundTrip.h"
#include "UI/WorkingCopy/CommitComposerView.h"
#include "UI/WorkingCopy/CommitDescriptionEditor.h"
#include "UI/WorkingCopy/CommitSubjectField.h"
#include "support/PaintedTexts.h"
#include "support/TempRepo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Looks up the composer's parts by object name at each call, so the helpers need the view to be
// shown first. Those that return a reference or read a text dereference the found widget at once.
class CommitComposerViewTest : public WorkingCopyTest {
protected:
    // Asks for the common base class, so that check boxes, push buttons and tool buttons can all
    // be checked in one loop.
    QAbstractButton* button(const QString& objectName) const { return child<QAbstractButton>(objectName); }
    QLineEdit& subject() const { return *child<QLineEdit>("commitSubjectEdit"); }
    QPlainTextEdit& description() const { return *child<QPlainTextEdit>("commitDescriptionEdit"); }
    QString stagedCount() const { return child<QLabel>("stagedCountLabel")->text(); }
    QAction* generateItem() const {
        return child<QMenu>("templateMenu")->findChild<QAction*>("generateWithTemplateAction");
    }
    // Sends real key events to the subject field, so the text takes the way of a person's typing
    // and has to reach the store from the view.
    void type(const QString& text) { QTest::keyClicks(&subject(), text); }
};

TEST_F(CommitComposerViewTest, EnablesEachControlFromTheStoresState) {
    // No repository at all.
    store->setActiveRepositoryID(std::nullopt);
    // The view is shown once, before any repository is active, and stays up for the whole test.
    // Each later check therefore also proves that the controls follow the store.
    showView();
    EXPECT_EQ(stagedCount(), "0 staged");
    for (const QString name : {"amendCheckBox", "reviewButton", "generateButton", "commitButton"})
        EXPECT_FALSE(button(name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(generateItem()->isEnabled());
    EXPECT_TRUE(button("templateMenuButton")->isEnabled());

    // A repository without history: nothing to amend.
    store->setActiveRepositoryID(repositoryID);
    repo.writeFile("a.txt", "a\n");
    repo.stage({"a.txt"});
    reload();
    EXPECT_FALSE(button("amendCheckBox")->isEnabled());
    EXPECT_TRUE(button("reviewButton")->isEnabled());
    EXPECT_TRUE(generateItem()->isEnabled());
    EXPECT_EQ(stagedCount(), "1 staged");

    // One row of the table: the draft's subject, whether amend is on, whether an operation runs,
    // whether the change is staged, and whether the commit button must then be enabled.
    struct Case { QString subject; bool amend; bool busy; bool staged; bool enabled; };
    repo.commit("first");
    // With a commit to amend and a further change in the working tree, each case needs only to
    // stage that change or not.
    repo.writeFile("a.txt", "b\n");
    reload();
    const QList<Case> cases{
        {"Fix", false, false, false, false},  // nothing staged
        {"Fix", true, false, false, true},    // a message-only amend
        {" \n ", false, false, true, false},  // a blank summary
        {"Fix", false, false, true, true},
        {"Fix", false, true, true, false},    // a git operation runs
    };
    for (const Case& c : cases) {
        // Without --hard the reset only empties the index: the change stays in the working tree,
        // so a later case can stage it again.
        if (c.staged) repo.stage({"a.txt"});
        else repo.git({"reset", "-q"});
        reload();
        store->setCommitSubject(c.subject);
        // Amend comes after the subject, because turning it on fills in the last message when the
        // draft is blank. With "Fix" already there the draft stays as the case wants it.
        store->setAmendEnabled(c.amend);
        // When the case is not busy, an empty token stands in, so that end() below can be called
        // either way.
        GitOperationToken busy = c.busy ? store->beginGitOperation() : GitOperationToken();
        EXPECT_EQ(button("commitButton")->isEnabled(), c.enabled) << c.subject.toStdString() << c.amend << c.busy << c.staged;
        EXPECT_EQ(button("commitButton")->text(), c.amend ? "Amend" : "Commit");
        // The operation ends and amend goes off before the next case, which would otherwise start
        // with a disabled button or the wrong label.
        busy.end();
        store->setAmendEnabled(false);
    }

    // A clean working copy: nothing to generate from or review; the template menu still opens.
    repo.git({"reset", "-q", "--hard"});
    reload();
    for (const QString name : {"reviewButton", "generateButton"}) EXPECT_FALSE(button(name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(generateItem()->isEnabled());
    EXPECT_TRUE(button("amendCheckBox")->isEnabled());
}

TEST_F(CommitComposerViewTest, TheCounterCountsWhatAPersonSees) {
    showView();
    auto* counter = child<QLabel>("subjectCounter");
    const auto* field = child<CommitSubjectField>("commitSubjectField");
    // The counter shows what is left of 50 characters. With 50 typed it reads 0, which is still
    // within the limit; the 51st makes it -1 and marks it as over.
    type(QString(50, u'x'));
    EXPECT_EQ(counter->text(), "0");
    EXPECT_FALSE(field->isCounterOverLimit());
    type("y");
    EXPECT_EQ(counter->text(), "-1");
    EXPECT_TRUE(field->isCounterOverLimit());
    EXPECT_EQ(store->commitSubject().size(), 51) << "typing writes the store's draft";

    // Three emoji held together by two zero-width joiners: eight UTF-16 units, but one character
    // to the eye. So the counter must read 50 - 1 = 49 and not 42.
    store->setCommitSubject(QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"));
    EXPECT_EQ(subject().text(), store->commitSubject()) << "the field follows the store";
    EXPECT_EQ(counter->text(), "49");
    // A subject of spaces is blank for the commit button, yet each space takes up room: 50 - 3 =
    // 47.
    store->setCommitSubject("   ");
    EXPECT_EQ(counter->text(), "47") << "spaces count";
}

TEST_F(CommitComposerViewTest, TheChosenTemplateIsSavedAndNamedEverywhere) {
    showView();
    const QList<CommitMessageTemplate> templates = store->commitTemplates();
    // The second template is chosen below because the first is also the fallback, so choosing that
    // one would not show that the choice had any effect.
    ASSERT_GE(templates.size(), 2);
    QMenu* menu = child<QMenu>("templateMenu");
    QAction* second = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == templates[1].name) second = action;
    ASSERT_NE(second, nullptr);
    second->trigger();
    EXPECT_EQ(store->selectedTemplateID(), templates[1].id);
    // Compares the saved workspace as well as the store, since a choice held only in memory would
    // be lost at the next start.
    EXPECT_EQ(savedWorkspace().selectedTemplateID, templates[1].id);
    EXPECT_EQ(child<QAbstractButton>("templateMenuButton")->text(), templates[1].shortLabel);
    EXPECT_TRUE(button("generateButton")->toolTip().contains(templates[1].name.toHtmlEscaped()));
    EXPECT_EQ(generateItem()->text(), "Generate with " + templates[1].shortLabel);

    // An id that names no template: the first one is checked and named.
    store->setSelectedTemplateID(QUuid::createUuid());
    // Collects all the checked entries instead of looking at the first one only, so the entry
    // chosen before must have lost its mark.
    QStringList checked;
    for (QAction* action : menu->actions())
        if (action->isChecked()) checked << action->text();
    EXPECT_EQ(checked, QStringList{templates[0].name});
    EXPECT_EQ(child<QAbstractButton>("templateMenuButton")->text(), templates[0].shortLabel);
}

// In a column too narrow for the header the template's name gives way, cut with an ellipsis where the cut
// shows; the other controls stay whole.
TEST_F(CommitComposerViewTest, ANarrowColumnCutsTheTemplateNameWithAnEllipsis) {
    QWidget column;
    // The composer is put into a plain parent without a layout, so its width is exactly what
    // setGeometry gives it below.
    auto* composer = new CommitComposerView(*store, &column);
    column.resize(600, 300);
    column.show();
    const QString shortLabel = store->selectedTemplate().shortLabel;
    auto* templateButton = composer->findChild<QPushButton*>("templateMenuButton");
    auto* generate = composer->findChild<QPushButton*>("generateButton");
    struct Case {
        int width;
        bool cut;
    };
    const int wide = composer->sizeHint().width();
    const int narrowest = composer->minimumSizeHint().width();
    // Needs more than 20 pixels between the two widths. Otherwise the width halfway between them
    // might leave the name whole, and the second case would fail for no fault of the composer.
    ASSERT_LT(narrowest + 20, wide) << "the template's name can give way";
    // At its preferred width the name is whole; halfway down to the minimum and at the minimum
    // itself it must be cut.
    for (const Case& c : {Case{wide, false}, Case{(wide + narrowest) / 2, true}, Case{narrowest, true}}) {
        composer->setGeometry(0, 0, c.width, 200);
        // Lets the composer's layout pass the new width on to its buttons before they are painted
        // and measured.
        QApplication::processEvents();
        const QStringList painted = paintedTexts(*templateButton);
        ASSERT_EQ(painted.size(), 1) << c.width;
        if (c.cut) {
            EXPECT_TRUE(painted[0].endsWith(u'…')) << c.width << ": " << painted[0].toStdString();
            // Without its last character, the ellipsis, the painted text must be the start of the
            // label: the name is cut at its end and not in the middle.
            EXPECT_TRUE(shortLabel.startsWith(painted[0].chopped(1))) << painted[0].toStdString();
        } else {
            EXPECT_EQ(painted[0], shortLabel);
        }
        // The generate button must keep its full width and stay inside the column, so the room is
        // taken from the template's name alone.
        EXPECT_GE(generate->width(), generate->sizeHint().width()) << c.width;
        EXPECT_LE(generate->geometry().right(), c.width) << c.width;
    }
}

TEST_F(CommitComposerViewTest, AmendFillsABlankDraftAndGivesItBack) {
    repo.commitFile("a.txt", "a\n", "Previous subject\n\nPrevious body");
    reload();
    showView();
    button("amendCheckBox")->click();
    EXPECT_TRUE(store->isAmendEnabled());
    // The last message is read from git, so it appears some time after the click. Once the subject
    // is there, the body is checked without a further wait.
    ASSERT_TRUE(waitFor([&] { return subject().text() == "Previous subject"; }));
    EXPECT_EQ(description().toPlainText(), "Previous body");
    EXPECT_EQ(button("commitButton")->text(), "Amend");
    // The draft was blank before, so unticking must give back a blank one at once and not leave
    // the old commit's message in the fields.
    button("amendCheckBox")->click();
    EXPECT_EQ(subject().text(), "");
    EXPECT_EQ(description().toPlainText(), "");
}

// HEAD's body holding characters Qt's editor gives back otherwise (a no-break space, U+2028): filled in for an
// amend, it stays exactly the store's text while the view shows it, so showing another repository still
// takes it back, and an amend that leaves it as shown keeps the message's characters.
TEST_F(CommitComposerViewTest, AFilledInMessageIsNeverTakenForAnEditOfThePersons) {
    // Qt's toPlainText() gives a no-break space back as a space and U+2028 as a line feed. If the
    // view wrote that into the store, the text would differ from the filled-in one and look like a
    // person's edit.
    const QString body = QString::fromUtf8("Prix\u00a0: 5 EUR\u2028next line");
    repo.commitFile("a.txt", "a\n", "Previous subject\n\n" + body);
    TempRepo other;
    other.commitFile("b.txt", "b\n", "Start b");
    const RepositoryItem otherItem = itemFor(other, QStringLiteral("other"));
    // The second repository is added to those the store has, so the first keeps its id and can be
    // opened again below.
    store->setRepositories(store->repositories() + QList<RepositoryItem>{otherItem});
    reload();
    showView();

    // Kept by value, since the store's active id changes when the other repository is opened.
    const QUuid a = *store->activeRepositoryID();
    button("amendCheckBox")->click();
    ASSERT_TRUE(waitFor([&] { return subject().text() == "Previous subject"; }));
    EXPECT_EQ(store->commitDescription(), body) << "the view wrote back what it showed, changed";
    // Leaving the repository must take the filled-in message back: what the person never typed is
    // no draft of theirs and must not turn up in the other repository.
    store->openRepository(otherItem.id);
    EXPECT_EQ(store->commitSubject(), QString());
    EXPECT_EQ(store->commitDescription(), QString()) << "A's body followed into B";
    EXPECT_EQ(description().toPlainText(), QString());

    // Back in A, an amend that leaves the message as shown keeps its characters.
    store->openRepository(a);
    reload();
    button("amendCheckBox")->click();
    ASSERT_TRUE(waitFor([&] { return subject().text() == "Previous subject"; }));
    // The amend is made straight from the shown message, without any typing, so the commit's body
    // can only change if the composer itself alters it. It is read back from git once the toast
    // has come.
    toastAfter([&] { button("commitButton")->click(); });
    EXPECT_EQ(repo.git({"log", "-1", "--format=%b"}).trimmed(), body);
}

// Characters outside the first plane and those Qt's document changes, in a draft and typed, pasted and
// copied: the commit holds what plain git commits from them.
TEST_F(CommitComposerViewTest, TheDescriptionKeepsEveryCharacterUpToTheCommit) {
    repo.commitFile("a.txt", "a\n", "start");
    repo.writeFile("a.txt", "b\n");
    repo.stage({"a.txt"});
    reload();
    const QString draft = "Draft " + UnicodeSample::oneLineOfTroublemakers() + "\nsecond line";
    store->setCommitSubject(QStringLiteral("Subject"));
    store->setCommitDescription(draft);
    showView();
    // Many lines of sample characters, to try the editor with far more than the one line of the
    // draft. It replaces the draft, which is set again below for the commit.
    const QString sample = UnicodeSample::lines(UnicodeSample::scalarValues()).join(u'\n');
    store->setCommitDescription(sample);
    EditorRoundTrip::expectKeepsEveryCharacter(description(), sample, [&] { return store->commitDescription(); });
    // Starts again from the draft, so the text that is committed is known: the draft with the line
    // of characters that the round trip leaves at its end. The twin's message is put together in
    // the same way.
    store->setCommitDescription(draft);
    EditorRoundTrip::expectKeepsEveryCharacter(description(), draft, [&] { return store->commitDescription(); });
    toastAfter([&] { button("commitButton")->click(); });
    // Git stores the message it was given as plain git would (it takes U+FDD0 for no UTF-8 and re-encodes it).
    TempRepo twin;
    twin.commitFile("a.txt", "b\n", "Subject\n\n" + draft + UnicodeSample::oneLineOfTroublemakers());
    // Only the messages are compared, not the files. Percent encoding turns each unusual byte into
    // readable ASCII, so a failure shows exactly which one differs; spaces and line feeds stay as
    // they are to keep it legible.
    EXPECT_EQ(repo.runGit({"log", "-1", "--format=%B"}).standardOutput.toPercentEncoding(" \n").toStdString(),
              twin.runGit({"log", "-1", "--format=%B"}).standardOutput.toPercentEncoding(" \n").toStdString());
}

// The subject is one line edit, which holds each character as it is: shown, typed, pasted and copied.
TEST_F(CommitComposerViewTest, TheSubjectKeepsEveryCharacter) {
    const QString line = UnicodeSample::oneLineOfTroublemakers();
    store->setCommitSubject(line);
    showView();
    EXPECT_EQ(subject().text(), line);
    subject().setFocus();
    // Puts the cursor at the end without selecting, so that the typed text follows the line
    // already there.
    subject().end(false);
    // One key event carries the whole text, as an input method may deliver it. The key code says
    // nothing, so the field has to take the characters from the event's text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "k" + line);
    QCoreApplication::sendEvent(&subject(), &press);
    EXPECT_EQ(store->commitSubject(), line + "k" + line) << "typed";
    subject().selectAll();
    subject().copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), line + "k" + line) << "copied out";
    // The copied text is still selected, and pasting would replace it with itself. Moving to the
    // end drops the selection, so the field must then hold the text twice.
    subject().end(false);
    subject().paste();
    EXPECT_EQ(store->commitSubject(), line + "k" + line + line + "k" + line) << "pasted";
}

TEST_F(CommitComposerViewTest, CommitsWithTheShortcutAndKeepsTheDraftWhenGitRefuses) {
    repo.commitFile("a.txt", "a\n", "start");
    repo.writeFile("a.txt", "b\n");
    repo.stage({"a.txt"});
    // A hook that refuses every commit.
    repo.writeFile(".git/hooks/pre-commit", "#!/bin/sh\nexit 1\n");
    // Git skips a hook that is not executable, and the commit would then succeed. The other rights
    // let the test remove the file later.
    QFile::setPermissions(repo.filePath(".git/hooks/pre-commit"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    reload();
    showView();
    subject().setFocus();
    type("Change a");
    QTest::keyClicks(&description(), "Why it changed");
    // Ctrl+Return in the subject starts the commit. The hook ends with 1, so git refuses, and both
    // fields must still hold what was typed.
    expectFailure(toastAfter([&] { QTest::keyClick(&subject(), Qt::Key_Return, Qt::ControlModifier); }));
    EXPECT_EQ(subject().text(), "Change a");
    EXPECT_EQ(description().toPlainText(), "Why it changed");

    QFile::remove(repo.filePath(".git/hooks/pre-commit"));
    // Nothing is typed again: the kept draft and the change that is still staged are enough for
    // the second attempt, this time with Return alone.
    toastAfter([&] { QTest::keyClick(&subject(), Qt::Key_Return); });
    EXPECT_EQ(repo.logSubjects().first(), "Change a");
    EXPECT_EQ(subject().text(), "");
    EXPECT_EQ(description().toPlainText(), "");
    // After the commit there is neither a subject nor a staged change left, so the button must be
    // off again.
    EXPECT_FALSE(button("commitButton")->isEnabled());
}

TEST_F(CommitComposerViewTest, TheDescriptionGrowsWithItsTextBetweenItsBounds) {
    showView();
    auto* editor = child<CommitDescriptionEditor>("commitDescriptionField");
    EXPECT_EQ(editor->height(), CommitDescriptionEditor::defaultHeight);
    // Five lines and the empty one after the last line feed need more height than the default, but
    // the test does not fix how much.
    store->setCommitDescription("one\ntwo\nthree\nfour\nfive\n");
    // The height may follow only when events are handled, so each change gets a short wait before
    // it is measured.
    QTest::qWait(20);
    const int grown = editor->height();
    EXPECT_GT(grown, CommitDescriptionEditor::defaultHeight);
    // 60 lines are far more than fits, so the editor must stop at its maximum height. Emptying it
    // below must bring it all the way back and not leave it at its largest.
    store->setCommitDescription(QString("line\n").repeated(60));
    QTest::qWait(20);
    EXPECT_EQ(editor->height(), CommitDescriptionEditor::maximumHeight);
    store->setCommitDescription({});
    QTest::qWait(20);
    EXPECT_EQ(editor->height(), CommitDescriptionEditor::defaultHeight);
}

}  // namespace
