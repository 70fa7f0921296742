// Renders each workspace sheet as it opens, in light and dark; with KELVO_SCREENSHOT_DIR set (see
// scripts/screenshots) the images are saved there, to be looked at.

#include "SheetTestSupport.h"

#include "Core/Models/BranchRef.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Sheets/CloneRepositorySheet.h"
#include "UI/Sheets/FolderEditorSheet.h"
#include "UI/Sheets/NewBranchSheet.h"
#include "UI/Sheets/NewStashSheet.h"

#include <functional>
#include <memory>

namespace {

using SheetsScreenshots = SheetTest;

TEST_F(SheetsScreenshots, EachSheetInLightAndDark) {
    const LogicalFolder work{.name = "Work", .tint = FolderTint::ocean};
    store->setLogicalFolders({work});
    const RepositoryItem item{.name = "kelvo", .localPath = "/nonexistent/kelvo", .currentBranch = "main"};
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);

    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const QList<Case> cases{
        {"sheet-new-branch", [&] { return std::make_unique<NewBranchSheet>(*store); }},
        // As the sidebar's New Branch from opens it: the branch given in full, said by its name.
        {"sheet-new-branch-from-branch",
         [&] {
             store->setNewBranchStartPoint(fullBranchRef("release/2.4"));
             return std::make_unique<NewBranchSheet>(*store);
         }},
        {"sheet-new-stash",
         [&] {
             store->setNewBranchStartPoint(QString());
             return std::make_unique<NewStashSheet>(*store);
         }},
        {"sheet-folder-new", [&] { return std::make_unique<FolderEditorSheet>(*store); }},
        {"sheet-folder-edit", [&] { return std::make_unique<FolderEditorSheet>(*store, work); }},
        {"sheet-clone", [&] { return std::make_unique<CloneRepositorySheet>(*store); }},
        // Last, as it leaves a branch "feature" listed: the prefilled "feature/" cannot be made beside it.
        {"sheet-new-branch-clash",
         [&] {
             RepositoryItem withFeature = item;
             withFeature.branches = {Branch{.name = "main", .isCurrent = true}, Branch{.name = "feature"}};
             store->setRepositories({withFeature});
             return std::make_unique<NewBranchSheet>(*store);
         }},
    };
    for (const Case& c : cases) {
        for (const bool dark : {false, true}) {
            const std::unique_ptr<QDialog> sheet = c.make();
            const AppearanceInForce appearance(dark);
            present(*sheet);
            waitFor([] { return false; }, std::chrono::milliseconds(50));
            ScreenshotSupport::save(*sheet, QString::fromLatin1(c.name) + (dark ? "-dark" : ""));
        }
    }
}

}  // namespace
