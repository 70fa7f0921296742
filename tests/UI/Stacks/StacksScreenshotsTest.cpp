// Renders the stacked-branches and folder batch-branch sheets with realistic content, in light and dark;
// with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include "UI/Sheets/SheetTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Stacks/FolderBatchBranchSheet.h"
#include "UI/Stacks/FolderBatchRepoRows.h"
#include "UI/Stacks/StackedBranchesSheet.h"
#include "UI/Stacks/StackTestNodes.h"

#include <QListView>

namespace {

using StacksScreenshots = SheetTest;

void shoot(QDialog& sheet, const QString& name, bool dark) {
    const AppearanceInForce appearance(dark);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    waitFor([] { return false; }, std::chrono::milliseconds(50));
    ScreenshotSupport::save(sheet, name + (dark ? "-dark" : ""));
}

TEST_F(StacksScreenshots, StackedBranchesSheetInLightAndDark) {
    store->setStackedBranchNodes({
        stackNode("main", std::nullopt, 0, 0, 0, false, "9f3c2a1", "Merge pull request #212 from release/2.4"),
        stackNode("feature/auth-tokens", "main", 1, 4, 2, true, "51be0d7", "Store refresh tokens in the keychain"),
        stackNode("feature/auth-ui", "feature/auth-tokens", 2, 3, 1, false, "a07f9e2", "Sign-in sheet with device-code flow"),
        stackNode("feature/auth-ui-polish", "feature/auth-ui", 3, 1, 0, false, "c2d4e81", "Tighten spacing in the sign-in sheet"),
        stackNode("fix/crash-on-empty-log", "main", 1, 1, 0, false, "77aa310", "Guard against an empty reflog"),
    });
    store->setRestackResults({
        RestackStepResult{.branchName = "feature/auth-tokens",
                          .ontoBranch = "main",
                          .succeeded = true,
                          .message = "Rebased cleanly onto main"},
        RestackStepResult{.branchName = "feature/auth-ui",
                          .ontoBranch = "feature/auth-tokens",
                          .succeeded = false,
                          .message = "CONFLICT (content): Merge conflict in Sources/Auth/SignInSheet.swift\n"
                                     "error: could not apply a07f9e2... Sign-in sheet with device-code flow"},
    });
    for (const bool dark : {false, true}) {
        StackedBranchesSheet sheet(*store);
        shoot(sheet, "sheet-stacked-branches", dark);
    }
    store->setStackedBranchNodes({});
    for (const bool dark : {false, true}) {
        StackedBranchesSheet sheet(*store);
        shoot(sheet, "sheet-stacked-branches-empty", dark);
    }
}

TEST_F(StacksScreenshots, FolderBatchBranchSheetInLightAndDark) {
    const LogicalFolder folder{.name = "Clients", .symbolName = "folder.fill", .tint = FolderTint::ocean};
    QList<RepositoryItem> repositories;
    for (const char* name : {"billing-service", "customer-portal", "design-tokens", "mobile-app"}) {
        repositories.append(RepositoryItem{.name = QString::fromLatin1(name),
                                           .localPath = "/nonexistent",
                                           .logicalFolderID = folder.id,
                                           .currentBranch = "main"});
    }
    repositories[1].currentBranch = "feature/checkout-v2";
    repositories[2].workingCopyFiles = {FileChange{.path = "a"}, FileChange{.path = "b"}};
    store->setRepositories(repositories);
    const QList<FolderBatchRepoResult> results{
        {.repoName = "billing-service",
         .status = FolderBatchRepoResult::Status::succeeded,
         .message = "Created & checked out feature/v2-checkout"},
        {.repoName = "customer-portal",
         .status = FolderBatchRepoResult::Status::succeeded,
         .message = "Switched to existing feature/v2-checkout"},
        {.repoName = "design-tokens",
         .status = FolderBatchRepoResult::Status::failed,
         .message = "error: Your local changes to the following files would be overwritten by checkout"},
    };
    for (const bool dark : {false, true}) {
        FolderBatchBranchSheet sheet(*store, folder);
        child<QLineEdit>(sheet, "branchNameField")->setText("feature/v2-checkout");
        static_cast<FolderBatchRepoRowsModel*>(child<QListView>(sheet, "repositoryList")->model())->setResults(results);
        shoot(sheet, "sheet-folder-batch-branch", dark);
    }
}

}  // namespace
