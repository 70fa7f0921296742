#include "RefSheetTestSupport.h"

#include "Core/Platform/StandardColors.h"
#include "UI/RefSheets/PullOptionsSheet.h"
#include "UI/RefSheets/PushOptionsSheet.h"
#include "UI/RefSheets/RemoteChoiceBox.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace {

// A repository with one commit and a bare remote "origin" that holds it.
class RemoteOptionSheetsTest : public RefSheetTest {
protected:
    void SetUp() override {
        RefSheetTest::SetUp();
        repo->commitFile("a.txt", "one\n", "First");
        repo->addRemote("origin", remote.path());
        repo->git({"push", "-u", "origin", "main"});
        activate(*repo);
    }

    // Waits for the transfer the sheet started to end, and returns it as it ended.
    GitTransferOperationState finishedTransfer() {
        std::optional<GitTransferOperationState> ended;
        waitFor([&] {
            const auto& transfer = store->activeTransferOperation();
            if (transfer && transfer->status != GitTransferOperationState::Status::running) ended = transfer;
            return ended.has_value();
        });
        EXPECT_TRUE(ended.has_value()) << "the transfer never ended";
        return ended.value_or(GitTransferOperationState{});
    }

    TempRepo remote{TempRepo::Kind::bare};
};

TEST_F(RemoteOptionSheetsTest, PickerOffersOriginUntilTheRemotesLoadAndKeepsTheChoice) {
    store->setActiveRemotes({});
    PullOptionsSheet sheet(*store);
    auto* picker = child<RemoteChoiceBox>(sheet, "remotePicker");
    EXPECT_EQ(picker->count(), 1);
    EXPECT_EQ(picker->itemText(0), "origin");
    EXPECT_EQ(picker->selectedRemote(), "origin");

    store->setActiveRemotes({GitRemote("upstream", "u", "u"), GitRemote("fork", "f", "f")});
    EXPECT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(0), "upstream");
    EXPECT_EQ(picker->currentIndex(), -1) << "origin stays chosen though no remote has that name";
    EXPECT_EQ(picker->placeholderText(), "origin");

    picker->setSelectedRemote("fork");
    store->setActiveRemotes({GitRemote("fork", "f", "f"), GitRemote("upstream", "u", "u")});
    EXPECT_EQ(picker->currentText(), "fork");
}

TEST_F(RemoteOptionSheetsTest, PullSheetPullsTheCurrentBranchWithTheChosenOptions) {
    TempRepo other(TempRepo::Kind::empty);
    other.git({"clone", "-q", remote.path(), "."});
    other.commitFile("b.txt", "two\n", "Second");
    other.git({"push", "origin", "main"});

    PullOptionsSheet sheet(*store);
    present(sheet);
    EXPECT_FALSE(child<QCheckBox>(sheet, "rebaseCheckBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(sheet, "ffOnlyCheckBox")->isChecked());
    clickCheckBox(*child<QCheckBox>(sheet, "rebaseCheckBox"));
    clickCheckBox(*child<QCheckBox>(sheet, "ffOnlyCheckBox"));
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible()) << "closes before git has answered";

    const GitTransferOperationState transfer = finishedTransfer();
    EXPECT_EQ(transfer.title, "Pulling origin/main (rebase)");
    EXPECT_EQ(transfer.commandSummary, "git pull --rebase --ff-only origin main");
    EXPECT_EQ(transfer.status, GitTransferOperationState::Status::succeeded);
    EXPECT_EQ(repo->logSubjects(), (QStringList{"Second", "First"}));
}

TEST_F(RemoteOptionSheetsTest, PushSheetStartsWithUpstreamOnlyWhateverTheSettingSays) {
    QSettings().setValue("kelvo.forceWithLease", true);
    PushOptionsSheet sheet(*store);
    present(sheet);
    QSettings().remove("kelvo.forceWithLease");
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Push \u201Cmain\u201D"));
    EXPECT_TRUE(child<QCheckBox>(sheet, "setUpstreamCheckBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(sheet, "pushTagsCheckBox")->isChecked());
    auto* force = child<QCheckBox>(sheet, "forceWithLeaseCheckBox");
    EXPECT_FALSE(force->isChecked());

    const QColor orange = StandardColors::color(StandardColors::Name::orange, sheet.palette());
    auto* push = child<QPushButton>(sheet, "pushButton");
    clickCheckBox(*force);
    EXPECT_TRUE(showsSignalHue(force->palette().color(QPalette::WindowText), orange));
    EXPECT_EQ(push->palette().color(QPalette::Highlight), orange);
    clickCheckBox(*force);
    EXPECT_FALSE(showsSignalHue(force->palette().color(QPalette::WindowText), orange));
    EXPECT_NE(push->palette().color(QPalette::Highlight), orange);
}

TEST_F(RemoteOptionSheetsTest, PushSheetPushesTheSidebarsBranchWithEveryOption) {
    repo->createBranch("feature");
    repo->tag("v1");
    store->setPushSheetBranchName(QStringLiteral("feature"));
    PushOptionsSheet sheet(*store);
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Push \u201Cfeature\u201D"));
    clickCheckBox(*child<QCheckBox>(sheet, "pushTagsCheckBox"));
    clickCheckBox(*child<QCheckBox>(sheet, "forceWithLeaseCheckBox"));
    QTest::mouseClick(child<QPushButton>(sheet, "pushButton"), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(store->pushSheetBranchName().has_value()) << "closing forgets the sidebar's branch";

    const GitTransferOperationState transfer = finishedTransfer();
    EXPECT_EQ(transfer.title, "Pushing feature \u2192 origin");
    EXPECT_EQ(transfer.commandSummary, "git push -u --force-with-lease --tags origin feature");
    EXPECT_EQ(transfer.status, GitTransferOperationState::Status::succeeded);
    EXPECT_EQ(remote.git({"rev-parse", "feature"}), repo->head());
    EXPECT_EQ(remote.tags(), QStringList{"v1"});
    EXPECT_EQ(repo->git({"config", "branch.feature.remote"}), "origin");
}

TEST_F(RemoteOptionSheetsTest, WithoutARepositoryPushNamesHeadAndOnlyCloses) {
    store->setActiveRepositoryID(std::nullopt);
    PushOptionsSheet sheet(*store);
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Push \u201CHEAD\u201D"));
    QTest::mouseClick(child<QPushButton>(sheet, "pushButton"), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    settle();
    EXPECT_FALSE(store->activeTransferOperation().has_value());
}

TEST_F(RemoteOptionSheetsTest, EscapeClosesWithoutATransfer) {
    PullOptionsSheet pull(*store);
    present(pull);
    QTest::keyClick(&pull, Qt::Key_Escape);
    PushOptionsSheet push(*store);
    present(push);
    QTest::keyClick(&push, Qt::Key_Escape);
    EXPECT_FALSE(pull.isVisible());
    EXPECT_FALSE(push.isVisible());
    settle();
    EXPECT_FALSE(store->activeTransferOperation().has_value());
}

} // namespace
