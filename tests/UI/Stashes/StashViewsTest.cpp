/*
 * Runs the stash list, the stash detail and the drop dialog against a real git repository, with
 * clicks, keys and menu actions. The views share nothing but the store: the list or a test selects
 * a stash there, and the detail follows. Git work ends later than the click that starts it, so
 * tests wait for a toast, a finished refresh or a changed list before they compare. Whatever a
 * test changes in the repository by itself must be followed by an awaited refresh, or the store
 * still holds the earlier state.
 */
#include "UI/History/HistoryViewTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/CountBadge.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/History/ChangedFilesStrip.h"
#include "UI/Stashes/DropStashDialog.h"
#include "UI/Stashes/StashDetailView.h"
#include "UI/Stashes/StashListView.h"
#include "UI/Stashes/StashRowDelegate.h"
#include "support/PaintedTexts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QListView>
#include <QStackedWidget>

namespace {

// Two stashes of a real repository, "older" below "newer", each of one file; the working copy is clean.
class StashViewsTest : public HistoryViewTest {
protected:
    void SetUp() override {
        HistoryViewTest::SetUp();
        // Git can stash only on top of a commit, and a tracked file is what lets the two later
        // writes count as changes.
        repo.commitFile("notes.txt", "one\n", "First");
        repo.writeFile("notes.txt", "older\n");
        // Stashing puts "one" back into the file, so the next write is again a change against the
        // same commit.
        repo.stash("older");
        repo.writeFile("notes.txt", "newer <b>bold</b>\n");
        // The later stash becomes stash@{0} and pushes "older" to stash@{1}; the tests rely on
        // these positions. The markup in the message lets them check that it is shown literally.
        repo.stash("newer <b>bold</b>");
        // Opened last, so that the first load already holds both stashes and no test has to
        // refresh for them.
        openRepository(RepoSidebarDestination::stashes());
    }

    // Opens the row's menu and answers it.
    static QMenu* openRowMenu(QListView& list, int row) {
        // The row has a rectangle only once the list is laid out, so callers resize and show the
        // view first.
        const QPoint point = list.visualRect(list.model()->index(row, 0)).center();
        Q_EMIT list.customContextMenuRequested(point);
        return list.window()->findChild<QMenu*>("stashContextMenu");
    }

    // The drop confirmation on screen, once it shows; null when none comes.
    static DropStashDialog* shownDropDialog() {
        // Stays null when the wait runs out. The result of the wait is dropped, so callers must
        // check the pointer.
        DropStashDialog* dialog = nullptr;
        waitFor([&] {
            // The dialog is a window of its own and is looked for among the application's windows,
            // not below a view. Asking for a visible one passes over a dialog that was closed but
            // still exists.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<DropStashDialog*>(widget); found && found->isVisible()) dialog = found;
            return dialog != nullptr;
        });
        return dialog;
    }
};

}  // namespace

TEST_F(StashViewsTest, ListsTheStashesNewestFirstAndSavesOnlyAChangedWorkingCopy) {
    StashListView view(*store);
    view.resize(340, 500);
    view.show();
    auto* list = child<QListView>(view, "stashList");
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "newer <b>bold</b>");
    EXPECT_FALSE(child<DesignButton>(view, "saveStashButton")->isEnabled()) << "the working copy is clean";

    // The edit is made on disk, behind the store's back; the button can follow it only after the
    // refresh has finished.
    repo.writeFile("notes.txt", "changed\n");
    auto reloaded = store->refreshActiveRepository(true);
    ASSERT_TRUE(waitFor([&] { return reloaded.isFinished(); }));
    auto* save = child<DesignButton>(view, "saveStashButton");
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // The click only asks for the sheet through the store; no stash is made here.
    EXPECT_TRUE(store->isNewStashSheetPresented());

    // Without files the branch stands alone, with neither separator nor a count of zero. With one
    // file, even an empty FileChange, the count follows, since only the number of entries matters.
    EXPECT_EQ(StashRowDelegate::detailText(StashEntry{.branchName = "main"}), "main");
    EXPECT_EQ(StashRowDelegate::detailText(StashEntry{.branchName = "main", .files = {FileChange{}}}),
              "main  \u00B7  1 file(s)");
}

TEST_F(StashViewsTest, TheArrowKeysChooseTheNextAndPreviousStash) {
    StashListView view(*store);
    view.resize(340, 500);
    view.show();
    auto* list = child<QListView>(view, "stashList");
    const QList<StashEntry> stashes = store->activeRepository()->stashes;
    ASSERT_EQ(stashes.size(), 2);
    // The click makes row 0 the current one, which gives the keys a known place to start from.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_EQ(store->selectedStashID(), stashes[0].id);
    // Down goes from row 0 to 1, the second Down finds no further row and stays on 1, and Up
    // returns to 0.
    for (const auto& [key, chosen] : {std::pair{Qt::Key_Down, 1}, std::pair{Qt::Key_Down, 1}, std::pair{Qt::Key_Up, 0}}) {
        QTest::keyClick(list, key);
        EXPECT_EQ(store->selectedStashID(), stashes[chosen].id) << "key " << key;
    }
}

TEST_F(StashViewsTest, WithoutStashesTheListSaysSo) {
    // Clears both stashes directly in git, so the views below are built only after the store has
    // read the empty list.
    repo.git({"stash", "clear"});
    auto reloaded = store->refreshActiveRepository(true);
    ASSERT_TRUE(waitFor([&] { return reloaded.isFinished(); }));
    StashListView list(*store);
    auto* empty = child<ContentUnavailableView>(list, "noStashes");
    EXPECT_EQ(child<QStackedWidget>(list, "stashListContent")->currentWidget(), empty);
    EXPECT_EQ(empty->title(), "No Stashes");
    EXPECT_EQ(empty->description(), "Save uncommitted changes to a stash to quickly switch branches.");
    StashDetailView detail(*store);
    EXPECT_EQ(child<ContentUnavailableView>(detail, "noStashSelected")->title(), "No Stash Selected");
}

TEST_F(StashViewsTest, TheRowMenuActsOnTheStashUnderThePointer) {
    StashListView view(*store);
    view.resize(340, 500);
    view.show();
    auto* list = child<QListView>(view, "stashList");
    // Row 1 is "older" while "newer" is selected, which tells acting on the row apart from acting
    // on the selection.
    QMenu* menu = openRowMenu(*list, 1);
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    // Separators are written as "---", so that the comparison also covers where they stand.
    for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? "---" : action->text());
    EXPECT_EQ(texts, (QStringList{"Apply Stash", "Pop Stash", "---", "Drop Stash"}));
    EXPECT_EQ(menu->findChild<QAction*>("destructiveAction")->text(), "Drop Stash");

    menu->actions().last()->trigger();  // drop the older one, though the newer is the one selected
    DropStashDialog* confirmation = shownDropDialog();
    ASSERT_NE(confirmation, nullptr);
    QTest::mouseClick(confirmation->findChild<QPushButton*>("dropButton"), Qt::LeftButton);
    // The toast is the sign that the drop has ended; only then is git itself asked what is left.
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Dropped stash@{1}");
    EXPECT_EQ(repo.stashList().size(), 1);
    EXPECT_TRUE(repo.stashList().first().contains("newer"));
}

TEST_F(StashViewsTest, TheDetailShowsTheChosenStashAndItsButtonsActOnIt) {
    StashListView list(*store);
    list.show();  // showing the list loads the chosen stash's files
    StashDetailView detail(*store);
    detail.resize(700, 700);
    detail.show();
    EXPECT_EQ(child<QLabel>(detail, "stashRefName")->text(), "stash@{0}");
    EXPECT_EQ(child<QLabel>(detail, "stashBranch")->text(), "on main");
    EXPECT_EQ(child<QLabel>(detail, "stashMessage")->text(), "newer <b>bold</b>");
    // The label's text would be the same string under any format, so the format is checked too:
    // only plain text shows the tags as typed.
    EXPECT_EQ(child<QLabel>(detail, "stashMessage")->textFormat(), Qt::PlainText);
    ASSERT_TRUE(waitFor([&] { return child<CountBadge>(detail, "changedFilesCount")->count() == 1; }));
    EXPECT_EQ(child<ChangedFilesStrip>(detail, "changedFilesStrip")->files().first().path, "notes.txt");

    // The selection changes in the store alone, and the detail must follow at once, as nothing
    // waits before the next check.
    store->selectStash(store->activeRepository()->stashes[1].id);
    EXPECT_EQ(child<QLabel>(detail, "stashRefName")->text(), "stash@{1}");
    QTest::mouseClick(child<DesignButton>(detail, "popStashButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Popped stash@{1}");
    // The working copy was clean, so popping puts back exactly what the older stash saved.
    EXPECT_EQ(repo.readFile("notes.txt"), "older\n");
    // Awaited apart from the toast, which does not prove that the store has already read the
    // shorter list.
    ASSERT_TRUE(waitFor([&] { return store->activeRepository()->stashes.size() == 1; }));
    EXPECT_EQ(child<QLabel>(detail, "stashRefName")->text(), "stash@{0}") << "the remaining stash is shown";
}

// A dropped stash cannot be brought back: the row menu and the detail's Drop ask first, naming the stash, and
// Cancel (the default) keeps it.
TEST_F(StashViewsTest, DroppingAStashAsksFirstAndCancelKeepsIt) {
    StashListView list(*store);
    list.resize(340, 500);
    list.show();
    StashDetailView detail(*store);
    detail.resize(700, 700);
    detail.show();
    // Selects "older" for the detail's button; the row menu reaches the same stash by its row, so
    // both ways must ask the same question.
    store->selectStash(store->activeRepository()->stashes[1].id);
    using Trigger = std::function<void()>;
    // A failed assertion in here leaves only the lambda; the check for the dialog after the
    // trigger then ends the test.
    const Trigger rowMenu = [&] {
        QMenu* menu = openRowMenu(*child<QListView>(list, "stashList"), 1);
        ASSERT_NE(menu, nullptr);
        menu->actions().last()->trigger();
    };
    const Trigger detailButton = [&] { QTest::mouseClick(child<DesignButton>(detail, "dropStashButton"), Qt::LeftButton); };
    for (const auto& [name, trigger] : {std::pair{"row menu", rowMenu}, std::pair{"detail", detailButton}}) {
        SCOPED_TRACE(name);
        trigger();
        DropStashDialog* dialog = shownDropDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(child<QLabel>(*dialog, "dialogHeading")->text(), "Drop stash@{1}?");
        EXPECT_EQ(child<LineLimitedLabel>(*dialog, "dialogMessage")->fullText(),
                  "The changes saved in \u201Colder\u201D will be lost. This cannot be undone.");
        auto* cancel = dialog->findChild<QPushButton*>("cancelButton");
        EXPECT_TRUE(cancel->isDefault()) << "Return must not drop by accident";
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The dialog must be gone before the next round, or shownDropDialog could return this one
        // instead of the one the detail's button opens.
        EXPECT_TRUE(waitFor([&] { return !dialog->isVisible(); }));
        EXPECT_EQ(repo.stashList().size(), 2) << "nothing is dropped before the answer, nor after Cancel";
    }
    // A finished drop reports itself with a toast, so an empty list confirms that neither way ran
    // one.
    EXPECT_TRUE(toasts.isEmpty());
}

// A stash made on a branch with a long name, in a narrow list: the branch is shortened, its file count
// stays whole.
TEST_F(StashViewsTest, ALongBranchNameGivesWayToTheFileCount) {
    repo.createBranch("feature/JIRA-4521-rework-the-session-token-refresh-and-its-retries");
    repo.checkout("feature/JIRA-4521-rework-the-session-token-refresh-and-its-retries");
    repo.writeFile("notes.txt", "on the branch\n");
    // Git records the current branch with a stash, which is how the long name gets into the row.
    repo.stash("on the branch");
    auto reloaded = store->refreshActiveRepository(true);
    ASSERT_TRUE(waitFor([&] { return reloaded.isFinished(); }));
    StashListView view(*store);
    // The narrowest width the view itself asks for, where the branch and the count compete hardest
    // for room.
    view.resize(view.minimumSizeHint().width(), 500);
    view.show();
    auto* list = child<QListView>(view, "stashList");
    ASSERT_EQ(list->model()->rowCount(), 3);
    // The check reads what was really painted, because the model's data would not show where a
    // text was shortened.
    const QStringList painted = paintedTexts(*list->viewport());
    const auto onTheBranch = std::find_if(painted.cbegin(), painted.cend(),
                                          [](const QString& text) { return text.startsWith(QStringLiteral("feature/JIRA")); });
    ASSERT_NE(onTheBranch, painted.cend()) << painted.join(" | ").toStdString();
    // The ellipsis directly before the separator proves that the branch was cut, and the rest that
    // the count was not.
    EXPECT_TRUE(onTheBranch->endsWith(QStringLiteral("\u2026  \u00B7  1 file(s)"))) << onTheBranch->toStdString();
}

// A long message in a narrow detail ends its last shown line with "…" and is read whole in its tooltip; every
// line the header shows lies inside its pane, none is cut through its letters by the pane's edge.
TEST_F(StashViewsTest, ALongMessageEndsWithAnEllipsisInsteadOfBeingCutByThePane) {
    const QString message = QStringLiteral("Half-done rework of the session token refresh, with the retries, the "
                                           "backoff and the logging of every failed attempt kept for later review");
    repo.writeFile("notes.txt", "long\n");
    repo.stash(message);
    auto reloaded = store->refreshActiveRepository(true);
    ASSERT_TRUE(waitFor([&] { return reloaded.isFinished(); }));
    // The new stash is chosen explicitly, since the selection made before the refresh may still
    // rest on another one.
    store->selectStash(store->activeRepository()->stashes[0].id);
    StashDetailView detail(*store);
    detail.resize(560, 650);
    detail.show();
    // Lets pending layout work run, so that the sizes measured below are the final ones.
    QCoreApplication::processEvents();
    auto* shown = child<QLabel>(detail, "stashMessage");
    ASSERT_TRUE(shown->toolTip().contains(message));
    EXPECT_TRUE(shown->text().endsWith(QStringLiteral("\u2026"))) << shown->text().toStdString();
    // heightForWidth is the height the wrapped text needs at the present width; a lower label
    // would cut its last line.
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << "lines cut by the label's own height";
    const QWidget* pane = shown->parentWidget();
    // Moved into the pane's coordinates, so its bottom can be compared with the pane's height
    // directly.
    const QRect inPane(shown->mapTo(pane, QPoint(0, 0)), shown->size());
    EXPECT_LE(inPane.bottom(), pane->height()) << "lines cut by the pane's edge";
}

TEST_F(StashViewsTest, AMessageAndBranchOfAnyLengthAreLaidOutOnlyAsFarAsTheDetailShowsThem) {
    // A ref is a file, so a long name is made of many folders, within the longest path the system takes.
    QStringList folders;
    // Fifteen folders of 200 letters, "a" to "o", with 14 slashes between them give a name of 3014
    // characters.
    for (int folder = 0; folder < 15; ++folder) folders << QString(200, QChar(u'a' + folder % 26));
    const QString branch = folders.join(u'/');
    // 16 characters repeated 6,000 times make a message of 96,000 characters.
    const QString message = QStringLiteral("generated words ").repeated(6'000);
    repo.createBranch(branch);
    repo.checkout(branch);
    repo.writeFile("notes.txt", "on the branch\n");
    repo.stash(message);
    auto reloaded = store->refreshActiveRepository(true);
    ASSERT_TRUE(waitFor([&] { return reloaded.isFinished(); }));
    store->selectStash(store->activeRepository()->stashes[0].id);
    StashDetailView detail(*store);
    detail.resize(700, 700);
    detail.show();
    QTest::qWait(20);

    auto* shownMessage = child<QLabel>(detail, "stashMessage");
    // Two line breaks at most, so three lines of the message at most.
    EXPECT_LE(shownMessage->text().count(u'\n'), 2);
    EXPECT_TRUE(shownMessage->text().endsWith(u'\u2026')) << "the cut shows";
    // Without its ellipsis, the first shown line must be the very beginning of the message. Later
    // lines are not compared, as breaking the text may change the spaces between them.
    EXPECT_TRUE(message.startsWith(shownMessage->text().chopped(1).section(u'\n', 0, 0)));
    EXPECT_EQ(child<QLabel>(detail, "stashBranch")->text(), "on " + branch);
    // The label holds the whole branch name, yet neither it nor the message may make the detail
    // ask for a width or height that grows with their length.
    EXPECT_LE(detail.sizeHint().width(), 2 * int(RowText::widestLine));
    EXPECT_LE(child<QWidget>(detail, "stashDetailSplitter")->sizeHint().height(), 2000);
}
