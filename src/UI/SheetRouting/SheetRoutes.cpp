/*
 * Pairs store properties with the sheet classes they present, and turns each pair into a
 * SheetRoute whose closures read, build, clear and watch. Two helper templates cover the two
 * shapes of constructor: with the store alone, or with the store and an item. SheetRouter takes
 * the table once, when it is constructed, connects to every row's change signal and from then on
 * refers to the shown sheet by its row index. To add a sheet, include its header and add a row
 * naming a property that has a getter, a setter and a change signal.
 */
#include "UI/SheetRouting/SheetRoutes.h"

#include "UI/AI/AIExplainSheet.h"
#include "UI/AI/PreCommitAIReviewSheet.h"
#include "UI/Analytics/RepoAnalyticsSheet.h"
#include "UI/CIInspector/CIPipelineInspectorSheet.h"
#include "UI/CommandPalette/QuickActionModal.h"
#include "UI/ConflictResolution/ConflictResolverSheet.h"
#include "UI/ConflictResolution/InteractiveRebaseSheet.h"
#include "UI/GitLab/CreateGitLabProjectSheet.h"
#include "UI/GitLab/CreateMergeRequestSheet.h"
#include "UI/Repositories/AutoGroupRepositoriesSheet.h"
#include "UI/Repositories/ScanRepositoriesSheet.h"
#include "UI/GitHub/CreateGitHubRepositorySheet.h"
#include "UI/GitHub/CreatePullRequestSheet.h"
#include "UI/RefSheets/CreateTagSheet.h"
#include "UI/RefSheets/FileHistoryBlameSheet.h"
#include "UI/RefSheets/GitTransferOutputSheet.h"
#include "UI/RefSheets/PullOptionsSheet.h"
#include "UI/RefSheets/PushOptionsSheet.h"
#include "UI/RefSheets/ReflogSheetView.h"
#include "UI/RefSheets/RemotesManagerSheet.h"
#include "UI/RefSheets/RenameBranchSheet.h"
#include "UI/RefSheets/ResetCommitSheet.h"
#include "UI/Sheets/CloneRepositorySheet.h"
#include "UI/Sheets/FolderEditorSheet.h"
#include "UI/Sheets/NewBranchSheet.h"
#include "UI/Sheets/NewStashSheet.h"
#include "UI/Stacks/FolderBatchBranchSheet.h"
#include "UI/Stacks/StackedBranchesSheet.h"
#include "UI/Tools/CompareRefsSheet.h"
#include "UI/Tools/GitHooksManagerSheet.h"
#include "UI/Tools/GitIdentityProfilesSheet.h"
#include "UI/Tools/PatchesAndArchiveSheet.h"
#include "UI/Tools/SmartUndoHistorySheet.h"
#include "UI/Tools/SubmodulesManagerSheet.h"
#include "UI/Worktrees/BisectManagerSheet.h"
#include "UI/Worktrees/GitLFSManagerSheet.h"
#include "UI/Worktrees/WorktreesManagerSheet.h"

namespace {

// A sheet of this build that is made with the store alone.
template <typename Sheet>
SheetRoute flag(const QString& sheetName, SheetProperty<bool> property) {
    // The lambda captures nothing: the store and window come from SheetRouter at each
    // presentation, so a row can be made before either is known. Sheet must derive from QDialog
    // and have a constructor taking (store, window), or the row does not compile. The route
    // reports the same identity for as long as the flag is true, so the router leaves an open
    // sheet alone when other properties change and closes it once the flag turns false.
    return flagSheetRoute(sheetName, property,
                          [](WorkspaceStore& store, QWidget* window) -> QDialog* { return new Sheet(store, window); });
}

// A sheet of this build that is made with the store and the item it is presented for.
template <typename Item, typename Sheet>
SheetRoute itemSheet(const QString& sheetName, SheetProperty<std::optional<Item>> property) {
    // Item is spelled out here; the builder's type is deduced. An item that is not a QString needs
    // an id whose toString accepts QUuid::WithoutBraces, because identityOf compares items by that
    // text alone. If editingFolder goes from one folder to another with a different id, the router
    // closes the sheet and builds a second one. If the new record has the same id but, say,
    // another name, the identity is equal and the open sheet stays.
    return itemSheetRoute<Item>(sheetName, property,
                                [](WorkspaceStore& store, QWidget* window, const Item& item) -> QDialog* {
                                    // The item goes between store and window, unlike in flag. It
                                    // refers to a copy that itemSheetRoute's builder holds only
                                    // for the length of this call, so it stays valid even if the
                                    // constructor changes the property, but a sheet that needs it
                                    // later must keep its own copy.
                                    return new Sheet(store, item, window);
                                });
}

}  // namespace

// Makes a new list on each call and needs no store, since the rows hold only member pointers and
// builders. The macro takes the property name twice because the preprocessor cannot capitalise a
// letter: isPullSheetPresented and IsPullSheetPresented become the getter isPullSheetPresented,
// the setter setIsPullSheetPresented and the signal isPullSheetPresentedChanged. A property
// lacking one of these stops the build instead of failing at run time.
QList<SheetRoute> applicationSheetRoutes() {
    // Row order is priority, but only while no sheet is up. If isNewBranchSheetPresented and
    // tagTargetCommit are both set then, the branch sheet opens first, and closing it clears its
    // flag so the next pass reaches the tag sheet. A higher row that starts asking later does not
    // push out the sheet already shown. Names need not be unique: FolderEditorSheet has a flag row
    // for a new folder and an item row for editing one, and the router tells them apart by index.
    // The class therefore needs both forms of constructor.
    return {
        flag<QuickActionModal>("QuickActionModal",
                               KELVO_SHEET_PROPERTY(isCommandPalettePresented, IsCommandPalettePresented)),
        flag<NewBranchSheet>("NewBranchSheet",
                             KELVO_SHEET_PROPERTY(isNewBranchSheetPresented, IsNewBranchSheetPresented)),
        flag<FolderEditorSheet>("FolderEditorSheet",
                                KELVO_SHEET_PROPERTY(isNewFolderSheetPresented, IsNewFolderSheetPresented)),
        itemSheet<LogicalFolder, FolderEditorSheet>("FolderEditorSheet",
            KELVO_SHEET_PROPERTY(editingFolder, EditingFolder)),
        flag<NewStashSheet>("NewStashSheet", KELVO_SHEET_PROPERTY(isNewStashSheetPresented, IsNewStashSheetPresented)),
        flag<CloneRepositorySheet>("CloneRepositorySheet",
                                   KELVO_SHEET_PROPERTY(isCloneSheetPresented, IsCloneSheetPresented)),
        flag<ScanRepositoriesSheet>(
            "ScanRepositoriesSheet",
            KELVO_SHEET_PROPERTY(isScanRepositoriesSheetPresented, IsScanRepositoriesSheetPresented)),
        flag<AutoGroupRepositoriesSheet>("AutoGroupRepositoriesSheet",
                                         KELVO_SHEET_PROPERTY(isAutoGroupSheetPresented, IsAutoGroupSheetPresented)),
        flag<CreateMergeRequestSheet>("CreateMergeRequestSheet",
                                      KELVO_SHEET_PROPERTY(isCreateMRSheetPresented, IsCreateMRSheetPresented)),
        flag<CreateGitLabProjectSheet>(
            "CreateGitLabProjectSheet",
            KELVO_SHEET_PROPERTY(isCreateGitLabProjectSheetPresented, IsCreateGitLabProjectSheetPresented)),
        flag<CreatePullRequestSheet>("CreatePullRequestSheet",
                                     KELVO_SHEET_PROPERTY(isCreatePRSheetPresented, IsCreatePRSheetPresented)),
        flag<CreateGitHubRepositorySheet>(
            "CreateGitHubRepositorySheet",
            KELVO_SHEET_PROPERTY(isCreateGitHubRepoSheetPresented, IsCreateGitHubRepoSheetPresented)),
        flag<ReflogSheetView>("ReflogSheetView", KELVO_SHEET_PROPERTY(isReflogSheetPresented, IsReflogSheetPresented)),
        flag<PullOptionsSheet>("PullOptionsSheet", KELVO_SHEET_PROPERTY(isPullSheetPresented, IsPullSheetPresented)),
        flag<PushOptionsSheet>("PushOptionsSheet", KELVO_SHEET_PROPERTY(isPushSheetPresented, IsPushSheetPresented)),
        flag<RemotesManagerSheet>("RemotesManagerSheet",
                                  KELVO_SHEET_PROPERTY(isRemotesSheetPresented, IsRemotesSheetPresented)),
        flag<WorktreesManagerSheet>("WorktreesManagerSheet",
                                    KELVO_SHEET_PROPERTY(isWorktreesSheetPresented, IsWorktreesSheetPresented)),
        flag<BisectManagerSheet>("BisectManagerSheet",
                                 KELVO_SHEET_PROPERTY(isBisectSheetPresented, IsBisectSheetPresented)),
        flag<GitLFSManagerSheet>("GitLFSManagerSheet", KELVO_SHEET_PROPERTY(isLFSSheetPresented, IsLFSSheetPresented)),
        flag<PreCommitAIReviewSheet>("PreCommitAIReviewSheet",
                                     KELVO_SHEET_PROPERTY(isAIReviewSheetPresented, IsAIReviewSheetPresented)),
        flag<AIExplainSheet>("AIExplainSheet",
                             KELVO_SHEET_PROPERTY(isAIExplainSheetPresented, IsAIExplainSheetPresented)),
        flag<GitTransferOutputSheet>(
            "GitTransferOutputSheet",
            KELVO_SHEET_PROPERTY(isTransferOutputSheetPresented, IsTransferOutputSheetPresented)),
        flag<CompareRefsSheet>("CompareRefsSheet",
                               KELVO_SHEET_PROPERTY(isCompareSheetPresented, IsCompareSheetPresented)),
        flag<SmartUndoHistorySheet>("SmartUndoHistorySheet",
                                    KELVO_SHEET_PROPERTY(isUndoHistorySheetPresented, IsUndoHistorySheetPresented)),
        flag<GitIdentityProfilesSheet>(
            "GitIdentityProfilesSheet",
            KELVO_SHEET_PROPERTY(isIdentityProfilesSheetPresented, IsIdentityProfilesSheetPresented)),
        flag<RepoAnalyticsSheet>("RepoAnalyticsSheet",
                                 KELVO_SHEET_PROPERTY(isAnalyticsSheetPresented, IsAnalyticsSheetPresented)),
        flag<CIPipelineInspectorSheet>("CIPipelineInspectorSheet",
                                       KELVO_SHEET_PROPERTY(isCIInspectorSheetPresented, IsCIInspectorSheetPresented)),
        flag<SubmodulesManagerSheet>(
            "SubmodulesManagerSheet", KELVO_SHEET_PROPERTY(isSubmodulesSheetPresented, IsSubmodulesSheetPresented)),
        flag<PatchesAndArchiveSheet>(
            "PatchesAndArchiveSheet", KELVO_SHEET_PROPERTY(isPatchArchiveSheetPresented, IsPatchArchiveSheetPresented)),
        flag<GitHooksManagerSheet>("GitHooksManagerSheet",
                                   KELVO_SHEET_PROPERTY(isHooksSheetPresented, IsHooksSheetPresented)),
        itemSheet<Commit, InteractiveRebaseSheet>("InteractiveRebaseSheet",
            KELVO_SHEET_PROPERTY(interactiveRebaseBaseCommit, InteractiveRebaseBaseCommit)),
        itemSheet<QString, ConflictResolverSheet>("ConflictResolverSheet",
            KELVO_SHEET_PROPERTY(conflictResolverFilePath, ConflictResolverFilePath)),
        flag<StackedBranchesSheet>("StackedBranchesSheet",
                                   KELVO_SHEET_PROPERTY(isStackedBranchesSheetPresented, IsStackedBranchesSheetPresented)),
        itemSheet<LogicalFolder, FolderBatchBranchSheet>("FolderBatchBranchSheet",
            KELVO_SHEET_PROPERTY(batchBranchTargetFolder, BatchBranchTargetFolder)),
        itemSheet<Commit, ResetCommitSheet>("ResetCommitSheet",
                                            KELVO_SHEET_PROPERTY(resetTargetCommit, ResetTargetCommit)),
        itemSheet<Commit, CreateTagSheet>("CreateTagSheet", KELVO_SHEET_PROPERTY(tagTargetCommit, TagTargetCommit)),
        itemSheet<Branch, RenameBranchSheet>("RenameBranchSheet",
                                             KELVO_SHEET_PROPERTY(renameTargetBranch, RenameTargetBranch)),
        itemSheet<QString, FileHistoryBlameSheet>("FileHistoryBlameSheet",
                                                  KELVO_SHEET_PROPERTY(inspectedFilePath, InspectedFilePath)),
    };
}
