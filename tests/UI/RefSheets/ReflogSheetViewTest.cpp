#include "RefSheetTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/RefSheets/ReflogRowDelegate.h"
#include "UI/RefSheets/ReflogSheetView.h"

#include <QListView>
#include <QMenu>
#include <QPushButton>

namespace {

class ReflogSheetViewTest : public RefSheetTest {
protected:
    static ReflogEntry entry(int index, const QString& sha = QStringLiteral("0123456789abcdef")) {
        return {.selector = QStringLiteral("HEAD@{%1}").arg(index), .sha = sha, .action = "commit",
                .message = "Step", .date = QDateTime::currentDateTimeUtc()};
    }

    // Opens the reflog of the active repository as the main window would, and waits for its entries.
    void openReflog(qsizetype expected) {
        store->openReflogInspector();
        ASSERT_TRUE(waitFor([&] { return store->reflogEntries().size() == expected; }))
            << store->reflogEntries().size();
    }

    static QAction* menuItem(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text) return action;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
};

TEST_F(ReflogSheetViewTest, EmptyOneAndTwoEntries) {
    ReflogSheetView sheet(*store);
    present(sheet);
    auto* undo = child<QPushButton>(sheet, "undoLastActionButton");
    EXPECT_EQ(undo->text(), "Undo Last Action (Ctrl+Z)");
    struct Case { QList<ReflogEntry> entries; bool emptyShown; bool undoEnabled; };
    for (const Case& c : {Case{{}, true, false}, Case{{entry(0)}, false, false}, Case{{entry(0), entry(1)}, false, true}}) {
        store->setReflogEntries(c.entries);
        EXPECT_EQ(child<ContentUnavailableView>(sheet, "reflogEmpty")->isVisible(), c.emptyShown);
        EXPECT_EQ(child<QListView>(sheet, "reflogList")->model()->rowCount(), c.entries.size());
        EXPECT_EQ(undo->isEnabled(), c.undoEnabled) << c.entries.size();
    }
    EXPECT_EQ(child<ContentUnavailableView>(sheet, "reflogEmpty")->title(), "Reflog Empty");
}

TEST_F(ReflogSheetViewTest, EachRestoreItemResetsToItsRowWithItsMode) {
    struct Case { const char* item; const char* toast; const char* status; const char* workingFile; };
    for (const Case& c : {Case{"Reset Mixed (keep changes unstaged)", "Reset (Mixed) to ", " M a.txt", "two\n"},
                          Case{"Reset Soft (keep changes staged)", "Reset (Soft) to ", "M  a.txt", "two\n"},
                          Case{"Reset Hard (discard changes)", "Reset (Hard) to ", "", "one\n"}}) {
        TempRepo repository;
        const QString first = repository.commitFile("a.txt", "one\n", "First");
        repository.commitFile("a.txt", "two\n", "Second");
        activate(repository);
        toasts.clear();
        openReflog(2);
        ReflogSheetView sheet(*store);
        present(sheet);
        const ReflogEntry oldest = store->reflogEntries().last();
        ASSERT_EQ(oldest.sha, first);
        std::unique_ptr<QMenu> menu(sheet.restoreMenu(oldest));
        menuItem(*menu, QString::fromUtf8(c.item))->trigger();

        EXPECT_FALSE(sheet.isVisible()) << "closes at once, without confirmation";
        ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
        EXPECT_EQ(toasts.last().title, QString::fromUtf8(c.toast) + first.left(7));
        EXPECT_EQ(repository.head(), first) << c.item;
        EXPECT_EQ(repository.statusPorcelain(), c.status) << c.item;
        EXPECT_EQ(repository.readFile("a.txt"), c.workingFile) << c.item;
    }
}

TEST_F(ReflogSheetViewTest, ClickingARowsRestoreButtonOpensItsMenu) {
    store->setReflogEntries({entry(0), entry(1)});
    ReflogSheetView sheet(*store);
    present(sheet);
    auto* list = child<QListView>(sheet, "reflogList");
    QStyleOptionViewItem option;
    option.widget = list;
    option.rect = list->visualRect(list->model()->index(1, 0));
    const QRect button = static_cast<ReflogRowDelegate*>(list->itemDelegate())->restoreButtonRect(option);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor([&] {
        menu = sheet.findChild<QMenu*>("restoreMenu");
        return menu && menu->isVisible();
    }));
    EXPECT_EQ(menu->actions().size(), 4);
    menu->close();
}

TEST_F(ReflogSheetViewTest, UndoClosesEvenWhenThereIsNothingToUndo) {
    repo->commitFile("a.txt", "one\n", "First");
    activate(*repo);
    store->setReflogEntries({entry(0), entry(1)});
    ReflogSheetView sheet(*store);
    present(sheet);
    QTest::mouseClick(child<QPushButton>(sheet, "undoLastActionButton"), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Nothing to undo in Git reflog");
}

TEST_F(ReflogSheetViewTest, EscapeClosesWithoutCallingTheStore) {
    const QString head = repo->commitFile("a.txt", "one\n", "First");
    activate(*repo);
    store->setReflogEntries({entry(0, head), entry(1, head)});
    ReflogSheetView sheet(*store);
    present(sheet);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    settle();
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(repo->head(), head);
}

TEST_F(ReflogSheetViewTest, AReflogOpenedInASecondRepositoryShowsNoneOfTheFirstOnesEntries) {
    repo->commitFile("a.txt", "one\n", "First");
    repo->commitFile("a.txt", "two\n", "Second");
    activate(*repo, "first");
    openReflog(2);

    // A repository without commits has no reflog to read: its load fails and must not leave the first
    // repository's entries in place.
    TempRepo empty;
    activate(empty, "second");
    store->openReflogInspector();
    ReflogSheetView sheet(*store);
    present(sheet);
    settle();
    EXPECT_TRUE(store->reflogEntries().isEmpty());
    EXPECT_TRUE(child<ContentUnavailableView>(sheet, "reflogEmpty")->isVisible());
}

} // namespace
