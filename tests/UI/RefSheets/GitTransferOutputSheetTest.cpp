#include "RefSheetTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/RefSheets/GitTransferOutputSheet.h"
#include "UI/RefSheets/TransferLineClass.h"
#include "UI/RefSheets/TransferLogView.h"
#include "support/PaintedTexts.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <utility>

namespace {

using Status = GitTransferOperationState::Status;

TEST(TransferLineStyle, ClassifiesEachSampleLine) {
    using Class = TransferLineClass;
    struct Case { const char* line; Class lineClass; bool bold; };
    for (const Case& c : {
             Case{"$ git fetch --all --prune", Class::commandEcho, true},
             Case{"$ git push origin main (rejected)", Class::error, true},
             Case{"fatal: could not read from remote", Class::error, false},
             Case{"ERROR: Repository not found.", Class::error, false},
             Case{"Error: x", Class::error, false},
             Case{" ! [rejected]        main -> main (fetch first)", Class::error, false},
             Case{"git@host: Permission Denied (publickey).", Class::error, false},
             Case{"hint: Updates were rejected because", Class::error, false},
             Case{"hint: use git pull", Class::hint, false},
             Case{"HINT: Loud", Class::hint, false},
             Case{"  fatal: indented", Class::plain, false},
             Case{"$git", Class::plain, false},
             Case{" $ git", Class::plain, false},
             Case{"Receiving objects:  42% (21/50)", Class::plain, false},
             Case{"**bold** `code` [link](x) <b>", Class::plain, false},
             Case{"", Class::plain, false},
         }) {
        const TransferLineStyle style = transferLineStyle(QString::fromUtf8(c.line));
        EXPECT_EQ(style.lineClass, c.lineClass) << c.line;
        EXPECT_EQ(style.isBold, c.bold) << c.line;
    }
}

TEST(TransferLineStyle, PercentagesRoundHalvesAwayFromZero) {
    struct Case { double fraction; const char* text; };
    for (const Case& c : {Case{0.0, "0%"}, Case{0.42, "42%"}, Case{0.125, "13%"}, Case{0.005, "1%"},
                          Case{0.994, "99%"}, Case{1.0, "100%"}}) {
        EXPECT_EQ(transferPercentText(c.fraction), c.text) << c.fraction;
    }
}

class GitTransferOutputSheetTest : public RefSheetTest {
protected:
    static GitTransferOperationState transfer(Status status, std::optional<double> progress = std::nullopt) {
        return {.title = "Fetching origin",
                .commandSummary = "git fetch --all --prune --progress",
                .status = status,
                .progressFraction = progress,
                .logLines = {"$ git fetch --all --prune --progress", "hint: try again"}};
    }
};

TEST_F(GitTransferOutputSheetTest, WithoutATransferShowsOnlyTheEmptyState) {
    GitTransferOutputSheet sheet(*store);
    present(sheet);
    auto* empty = child<ContentUnavailableView>(sheet, "noActiveOperation");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->title(), "No Active Operation");
    EXPECT_FALSE(child<QPushButton>(sheet, "copyOutputButton")->isVisible());
    EXPECT_FALSE(child<QPushButton>(sheet, "closeButton")->isVisible());
}

// A transfer's title and command carry remote and branch names of any length: each shows its start on one
// line, ending in "…", and the status badge stays in view.
TEST_F(GitTransferOutputSheetTest, ShowsTheStartOfATitleAndCommandOfAnyLength) {
    const QString name = QStringLiteral("feature/") + QStringLiteral("long-").repeated(20'000);
    GitTransferOutputSheet sheet(*store);
    present(sheet);
    const QSize size = sheet.size();
    QElapsedTimer clock;
    clock.start();
    store->setActiveTransferOperation(GitTransferOperationState{.title = QStringLiteral("Pushing ") + name,
                                                                .commandSummary = QStringLiteral("git push origin ") + name,
                                                                .status = Status::failed,
                                                                .logLines = {QStringLiteral("! [rejected]")}});
    sheet.grab();
    // Measuring all 100,000 characters takes seconds in a test build; one line a fraction of that.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(sheet.size(), size);
    const QRect inSheet(QPoint(), sheet.size());
    for (const auto& [label, start] : {std::pair{"transferTitle", "Pushing feature/long-"},
                                       std::pair{"commandSummary", "git push origin feature/long-"}}) {
        SCOPED_TRACE(label);
        auto* shown = child<QLabel>(sheet, label);
        EXPECT_TRUE(inSheet.contains(QRect(shown->mapTo(&sheet, QPoint()), shown->size())));
        const QStringList painted = paintedTexts(*shown);
        ASSERT_EQ(painted.size(), 1);
        EXPECT_TRUE(painted[0].startsWith(QString::fromUtf8(start))) << painted[0].first(40).toStdString();
        EXPECT_TRUE(painted[0].endsWith(QChar(0x2026)));
    }
    auto* badge = child<QLabel>(sheet, "statusBadge");
    EXPECT_TRUE(inSheet.contains(QRect(badge->mapTo(&sheet, QPoint()), badge->size())));
}

TEST_F(GitTransferOutputSheetTest, ShowsStatusProgressAndTheFailedTransfersButton) {
    GitTransferOutputSheet sheet(*store);
    present(sheet);
    struct Case { GitTransferOperationState transfer; const char* badge; bool progressRow; bool percent;
                  const char* percentText; bool clearButton; };
    for (const Case& c : {Case{transfer(Status::running), "Running", true, false, "", false},
                          Case{transfer(Status::running, 0.42), "Running", true, true, "42%", false},
                          Case{transfer(Status::running, 0.125), "Running", true, true, "13%", false},
                          Case{transfer(Status::succeeded, 1.0), "Succeeded", false, false, "", false},
                          Case{transfer(Status::failed, 0.3), "Failed", false, false, "", true}}) {
        store->setActiveTransferOperation(c.transfer);
        EXPECT_EQ(child<QLabel>(sheet, "transferTitle")->text(), "Fetching origin");
        EXPECT_EQ(child<QLabel>(sheet, "commandSummary")->text(), "git fetch --all --prune --progress");
        EXPECT_EQ(child<QLabel>(sheet, "statusBadge")->text(), c.badge);
        EXPECT_EQ(child<QWidget>(sheet, "progressRow")->isVisible(), c.progressRow) << c.badge;
        auto* percent = child<QLabel>(sheet, "percentLabel");
        EXPECT_EQ(percent->isVisible(), c.percent) << c.badge;
        if (c.percent) {
            EXPECT_EQ(percent->text(), c.percentText);
        }
        if (c.progressRow && !c.percent) {
            EXPECT_EQ(child<QProgressBar>(sheet, "progressBar")->maximum(), 0) << "indeterminate";
        }
        EXPECT_EQ(child<QPushButton>(sheet, "clearErrorBannerButton")->isVisible(), c.clearButton) << c.badge;
    }
    store->mutateActiveTransferOperation([](auto& transfer) { transfer.reset(); });
    EXPECT_TRUE(child<ContentUnavailableView>(sheet, "noActiveOperation")->isVisible());
}

TEST_F(GitTransferOutputSheetTest, CopiesTheOutputAndClearsAFailedTransfer) {
    store->setActiveTransferOperation(transfer(Status::failed));
    GitTransferOutputSheet sheet(*store);
    present(sheet);
    QTest::mouseClick(child<QPushButton>(sheet, "copyOutputButton"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "$ git fetch --all --prune --progress\nhint: try again");
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "Copied operation output");
    EXPECT_EQ(toasts.last().symbol, "doc.on.doc");
    EXPECT_TRUE(sheet.isVisible());

    QTest::mouseClick(child<QPushButton>(sheet, "clearErrorBannerButton"), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(store->activeTransferOperation().has_value());
}

TEST_F(GitTransferOutputSheetTest, EscapeClosesAndLeavesTheTransferRunning) {
    store->setActiveTransferOperation(transfer(Status::running));
    GitTransferOutputSheet sheet(*store);
    present(sheet);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_TRUE(store->activeTransferOperation().has_value());
    EXPECT_EQ(store->activeTransferOperation()->status, Status::running);
}

TEST_F(GitTransferOutputSheetTest, FollowsARealFetchFromABareRemote) {
    TempRepo remote(TempRepo::Kind::bare);
    repo->commitFile("a.txt", "one\n", "First");
    repo->addRemote("origin", remote.path());
    repo->git({"push", "origin", "main"});
    activate(*repo);
    GitTransferOutputSheet sheet(*store);
    present(sheet);

    store->performRemoteAction(QStringLiteral("Fetch"));
    ASSERT_TRUE(waitFor([&] {
        const auto& transfer = store->activeTransferOperation();
        return transfer && transfer->status != Status::running;
    }));
    ASSERT_EQ(store->activeTransferOperation()->status, Status::succeeded)
        << store->activeTransferOperation()->logLines.join('\n').toStdString();
    EXPECT_EQ(child<QLabel>(sheet, "statusBadge")->text(), "Succeeded");
    const QStringList lines = child<TransferLogView>(sheet, "transferLog")->lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("$ git fetch")) << lines.first().toStdString();
    EXPECT_FALSE(child<QWidget>(sheet, "progressRow")->isVisible());
    // The store clears a succeeded transfer after a moment; the open sheet follows.
    ASSERT_TRUE(waitFor([&] { return !store->activeTransferOperation(); }));
    EXPECT_TRUE(child<ContentUnavailableView>(sheet, "noActiveOperation")->isVisible());
    EXPECT_TRUE(sheet.isVisible());
}

} // namespace
