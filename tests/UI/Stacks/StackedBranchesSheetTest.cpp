#include "UI/Sheets/SheetTestSupport.h"

#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Dialogs/ConfirmationDialog.h"
#include "UI/Stacks/StackSheetRows.h"
#include "UI/Stacks/StackedBranchesSheet.h"
#include "UI/Stacks/StackTestNodes.h"
#include "support/TempRepo.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace {

class StackedBranchesSheetTest : public SheetTest {
protected:
    void showStack(const QList<StackedBranchNode>& nodes) { store->setStackedBranchNodes(nodes); }

    static QString text(const QWidget& sheet, const char* name) { return child<QLabel>(sheet, name)->text(); }

    static QRect rowRect(QListView& list, int row) { return list.visualRect(list.model()->index(row, 0)); }
};

TEST_F(StackedBranchesSheetTest, ShowsTheStackItsCountsAndWhatCanBeDone) {
    StackedBranchesSheet sheet(*store);
    present(sheet);
    auto* restack = child<QPushButton>(sheet, "restackAllButton");
    auto* push = child<QPushButton>(sheet, "pushStackButton");
    auto* refresh = child<QPushButton>(sheet, "refreshStackButton");
    auto* list = child<QListView>(sheet, "stackList");

    struct Case {
        const char* name;
        QList<StackedBranchNode> nodes;
        bool loading;
        QString restackTitle;
        bool canAct;
        QString footer;
        bool listShown;
    };
    const QList<Case> cases{
        {"stack with one stale branch",
         {stackNode("main", std::nullopt, 0, 0, 0), stackNode("a", "main", 1, 1, 2, true), stackNode("b", "a", 2, 3, 0)},
         false,
         "Restack All (1 stale)",
         true,
         "3 branches detected \u00B7 1 need restack",
         true},
        {"trunk alone",
         {stackNode("main", std::nullopt, 0, 0, 0, true)},
         false,
         "Restack All",
         false,
         "1 branches detected \u00B7 0 need restack",
         true},
        {"nothing detected", {}, false, "Restack All", false, "0 branches detected \u00B7 0 need restack", false},
        {"detection running over an older stack",
         {stackNode("main", std::nullopt, 0, 0, 0), stackNode("a", "main", 1, 1, 0)},
         true,
         "Restack All",
         true,
         "2 branches detected \u00B7 0 need restack",
         false},
    };
    for (const Case& c : cases) {
        store->setIsLoadingBranchStack(c.loading);
        showStack(c.nodes);
        EXPECT_EQ(restack->text(), c.restackTitle) << c.name;
        EXPECT_EQ(restack->isEnabled(), c.canAct) << c.name;
        EXPECT_EQ(push->isEnabled(), c.canAct) << c.name;
        EXPECT_EQ(refresh->isEnabled(), !c.loading) << c.name;
        EXPECT_EQ(text(sheet, "footerCounts"), c.footer) << c.name;
        EXPECT_EQ(list->isVisibleTo(&sheet), c.listShown) << c.name;
        EXPECT_EQ(list->model()->rowCount(), c.nodes.size()) << c.name;
    }
    EXPECT_TRUE(child<QWidget>(sheet, "loadingLabel")->isVisibleTo(&sheet));

    store->setIsLoadingBranchStack(false);
    store->setIsRestacking(true);
    EXPECT_FALSE(restack->isEnabled());
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_TRUE(child<QWidget>(sheet, "restackingLabel")->isVisibleTo(&sheet));
    EXPECT_FALSE(child<QWidget>(sheet, "footerCounts")->isVisibleTo(&sheet));
}

TEST_F(StackedBranchesSheetTest, RestackLogFollowsTheRows) {
    showStack({stackNode("main", std::nullopt, 0, 0, 0), stackNode("a", "main", 1, 1, 0)});
    store->setRestackResults(
        {RestackStepResult{.branchName = "a", .ontoBranch = "main", .succeeded = true, .message = "ok"}});
    StackedBranchesSheet sheet(*store);
    present(sheet);
    auto* list = child<QListView>(sheet, "stackList");
    ASSERT_EQ(list->model()->rowCount(), 4);
    EXPECT_EQ(list->model()->index(2, 0).data().toString(), "Latest Restack Log");
    EXPECT_EQ(list->model()->index(3, 0).data().toString(), "a \u21E2 main");
}

TEST_F(StackedBranchesSheetTest, RowButtonsFollowTheNodeAndCompareClosesTheSheet) {
    // The comparison opens on a repository only.
    const RepositoryItem item{.name = "repo", .localPath = "/nonexistent"};
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);
    showStack({stackNode("main", std::nullopt, 0, 0, 0), stackNode("a", "main", 1, 1, 0, true), stackNode("b", "a", 2, 1, 0)});
    StackedBranchesSheet sheet(*store);
    present(sheet);
    auto* list = child<QListView>(sheet, "stackList");

    const auto trunk = StackSheetRowDelegate::buttons(store->stackedBranchNodes()[0], rowRect(*list, 0));
    EXPECT_TRUE(trunk.checkout && !trunk.compare);
    const auto current = StackSheetRowDelegate::buttons(store->stackedBranchNodes()[1], rowRect(*list, 1));
    EXPECT_TRUE(!current.checkout && current.compare);

    const auto grandchild = StackSheetRowDelegate::buttons(store->stackedBranchNodes()[2], rowRect(*list, 2));
    ASSERT_TRUE(grandchild.compare);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, grandchild.compare->center());
    EXPECT_TRUE(store->isCompareSheetPresented());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(StackedBranchesSheetTest, PushAsksFirstAndCountsTheBranchesItSends) {
    showStack({stackNode("main", std::nullopt, 0, 0, 0), stackNode("a", "main", 1, 1, 0), stackNode("b", "a", 2, 1, 0)});
    StackedBranchesSheet sheet(*store);
    present(sheet);
    QTest::mouseClick(child<QPushButton>(sheet, "pushStackButton"), Qt::LeftButton);
    auto* dialog = sheet.findChild<ConfirmationDialog*>("pushStackConfirmation");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(child<LineLimitedLabel>(*dialog, "dialogHeading")->fullText(), "Push 2 stacked branches with --force-with-lease?");
    QTest::mouseClick(child<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(store->isRestacking());
}

TEST_F(StackedBranchesSheetTest, CheckoutReadsTheStackAgainOnceTheSwitchIsDone) {
    TempRepo repo;
    repo.commitAllowEmpty("root");
    repo.createBranch("a");
    repo.checkout("a");
    repo.commitAllowEmpty("a work");
    repo.checkout("main");
    const RepositoryItem item{.name = "repo", .localPath = repo.path()};
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);
    awaitFuture(store->refreshActiveRepository(true));
    store->openStackedBranchesSheet();
    ASSERT_TRUE(waitFor([&] { return !store->isLoadingBranchStack() && store->stackedBranchNodes().size() == 2; }));

    StackedBranchesSheet sheet(*store);
    present(sheet);
    auto* list = child<QListView>(sheet, "stackList");
    const auto buttons = StackSheetRowDelegate::buttons(store->stackedBranchNodes()[1], rowRect(*list, 1));
    ASSERT_TRUE(buttons.checkout);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, buttons.checkout->center());

    ASSERT_TRUE(waitFor([&] {
        const auto nodes = store->stackedBranchNodes();
        return !store->isLoadingBranchStack() && nodes.size() == 2 && nodes[1].isCurrent;
    }));
    EXPECT_EQ(repo.currentBranch(), "a");
    EXPECT_TRUE(sheet.isVisible());
}

}  // namespace
