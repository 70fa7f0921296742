/*
 * Deletes views while work they started is still under way, then lets the late reply arrive. Each
 * row of the table has one function that opens a view, starts its work and deletes it, and another
 * that tells when the work has ended; the fixture lends them a store, a repository with one commit
 * and a scratch folder. The test body runs the two in that order and then keeps the event loop
 * going a little longer. With the view gone there is nothing left of it to inspect, so getting
 * through without a crash is the main result.
 */
#include "UI/Sheets/SheetTestSupport.h"

#include "UI/RefSheets/RemotesManagerSheet.h"
#include "UI/Review/PRInlineReviewView.h"
#include "UI/Review/ReviewVerdictPopover.h"
#include "UI/Stacks/FolderBatchBranchSheet.h"
#include "UI/Tools/PatchesPane.h"
#include "UI/Tools/SSHKeysTab.h"
#include "UI/Worktrees/WorktreesManagerSheet.h"
#include "support/TempRepo.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTemporaryDir>

#include <cctype>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Needed because the two types refer to each other: the struct's functions take the fixture, and
// the fixture has the struct as its test parameter.
class ViewClosedBeforeItsWorkEnds;

struct ClosedView {
    const char* name;
    // Opens the view, starts its work and deletes the view before the work can end.
    std::function<void(ViewClosedBeforeItsWorkEnds&)> startThenClose;
    // The work has ended (its own reply to the store is in).
    std::function<bool(ViewClosedBeforeItsWorkEnds&)> ended;
};

// A repository open in the store. The test holds the main thread between starting the work and deleting the
// view, so the view's reply is still to come when it goes.
class ViewClosedBeforeItsWorkEnds : public SheetTest, public testing::WithParamInterface<ClosedView> {
public:
    using SheetTest::child;
    using SheetTest::present;
    using SheetTest::retype;
    using SheetTest::store;
    using SheetTest::toasts;

    void SetUp() override {
        SheetTest::SetUp();
        repo.commitFile("a.txt", "one\n", "one");
        item = RepositoryItem{.name = "app", .localPath = repo.path(), .currentBranch = "main"};
        // Set before the item is handed to the store, so that the repository belongs to the folder
        // the batch case works on.
        item.logicalFolderID = folder.id;
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        store->setOpenTabRepositoryIDs({item.id});
    }

    // A program standing in for ssh that answers a little later.
    QString slowProgram() {
        const QString path = QDir(scratch.path()).filePath("slow-ssh");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The 0.3 seconds keep the program running when the tab is deleted, and end well within
        // the 1.5 seconds that case waits.
        file.write("#!/bin/sh\nsleep 0.3\necho 'Hi there' >&2\nexit 1\n");
        // Closed before anything runs it: Linux refuses to execute a file that is still open for
        // writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    TempRepo repo;
    QTemporaryDir scratch;
    RepositoryItem item;
    LogicalFolder folder;
    // Held by the test and not by a view, so the test decides when the review's reply comes.
    QPromise<bool> reviewReply;
};

using Fixture = ViewClosedBeforeItsWorkEnds;

const ClosedView closedViews[] = {
    {"remotes sheet, its first read of the remotes",
     [](ViewClosedBeforeItsWorkEnds& t) {
         // The remote has to exist first, since the case counts as ended once the store lists one.
         t.repo.addRemote("origin", t.scratch.path());
         delete new RemotesManagerSheet(*t.store);
     },
     [](ViewClosedBeforeItsWorkEnds& t) { return !t.store->activeRemotes().isEmpty(); }},
    {"worktrees sheet, a worktree being added",
     [](ViewClosedBeforeItsWorkEnds& t) {
         auto* sheet = new WorktreesManagerSheet(*t.store);
         Fixture::present(*sheet);
         Fixture::retype(*Fixture::child<QLineEdit>(*sheet, "newBranchField"), "side");
         Fixture::retype(*Fixture::child<QLineEdit>(*sheet, "worktreePathField"),
                         QDir(t.scratch.path()).filePath("side"));
         // No event loop runs between this click and the delete, so a reply queued to the sheet
         // cannot have been delivered yet. The toast that marks the end is looked for in the
         // fixture, which outlives the sheet.
         Fixture::child<QPushButton>(*sheet, "createWorktreeButton")->click();
         delete sheet;
     },
     [](ViewClosedBeforeItsWorkEnds& t) { return !t.toasts.isEmpty(); }},
    {"patches pane, a patch being checked",
     [](ViewClosedBeforeItsWorkEnds& t) {
         const QString patch = QDir(t.scratch.path()).filePath("change.patch");
         QFile file(patch);
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         // The patch turns "one" into "two", matching the content SetUp committed to a.txt.
         file.write("diff --git a/a.txt b/a.txt\n--- a/a.txt\n+++ b/a.txt\n@@ -1 +1 @@\n-one\n+two\n");
         file.close();
         auto* pane = new PatchesPane(*t.store);
         pane->usePatchFile(patch);
         delete pane;
     },
     [](ViewClosedBeforeItsWorkEnds&) {
         // This case watches no state for the end of the check, so it gives it a fixed second with
         // events running.
         QTest::qWait(1000);
         return true;
     }},
    {"folder batch sheet, a branch being made across the folder",
     [](ViewClosedBeforeItsWorkEnds& t) {
         auto* sheet = new FolderBatchBranchSheet(*t.store, t.folder);
         Fixture::present(*sheet);
         Fixture::retype(*Fixture::child<QLineEdit>(*sheet, "branchNameField"), "batch");
         Fixture::child<QPushButton>(*sheet, "applyButton")->click();
         // Shows that the batch really is under way. Otherwise the end condition would hold from
         // the start and the case would prove nothing.
         EXPECT_TRUE(t.store->isRunningFolderBatch());
         delete sheet;
     },
     [](ViewClosedBeforeItsWorkEnds& t) { return !t.store->isRunningFolderBatch(); }},
    {"review pane, a review being submitted",
     [](ViewClosedBeforeItsWorkEnds& t) {
         PRInlineReviewView::Callbacks callbacks;
         callbacks.onSubmitReview = [&t](PRReviewVerdict, const QString&) {
             t.reviewReply.start();
             return t.reviewReply.future();
         };
         auto* view = new PRInlineReviewView(callbacks);
         emit view->verdictPopover()->submitRequested(PRReviewVerdict::comment, QStringLiteral("Looks good"));
         delete view;
         // Answered only after the delete, so the reply meets a view that is gone. The future is
         // then already finished when the test first asks, and it is the wait at the end of the
         // test body that gives a reply time to be delivered.
         t.reviewReply.addResult(false);
         t.reviewReply.finish();
     },
     [](ViewClosedBeforeItsWorkEnds& t) { return t.reviewReply.future().isFinished(); }},
    {"SSH keys tab, a login test",
     [](ViewClosedBeforeItsWorkEnds& t) {
         auto* tab = new SSHKeysTab(*t.store, t.slowProgram());
         tab->testSSH(SSHKeysTab::githubHost);
         delete tab;
     },
     [](ViewClosedBeforeItsWorkEnds&) {
         QTest::qWait(1500);
         return true;
     }},
};

}  // namespace

// A view asked to answer once its work ends is never called back after it is gone (a reply to a gone view
// crashes, or asserts in Qt 6.4).
TEST_P(ViewClosedBeforeItsWorkEnds, TheWorkEndsQuietly) {
    const ClosedView& c = GetParam();
    c.startThenClose(*this);
    ASSERT_TRUE(waitFor([&] { return c.ended(*this); }, 10s));
    QTest::qWait(200);  // replies queued behind the work's end are delivered
}

INSTANTIATE_TEST_SUITE_P(Views, ViewClosedBeforeItsWorkEnds, testing::ValuesIn(closedViews),
                         [](const testing::TestParamInfo<ClosedView>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ. "SSH keys tab, a login test" becomes
                             // "SSHkeystabalogintest", so two rows must not differ by punctuation
                             // or spaces alone. The cast is there because isalnum is undefined for
                             // negative char values.
                             std::string name;
                             for (const char* at = info.param.name; *at; ++at)
                                 if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                             return name;
                         });
