#include "UI/SheetRouting/SheetRoutes.h"

#include "UI/AI/AIExplainSheet.h"
#include "UI/AI/PreCommitAIReviewSheet.h"
#include "UI/ConflictResolution/ConflictResolverSheet.h"
#include "UI/ConflictResolution/InteractiveRebaseSheet.h"
#include "UI/GitLab/CreateGitLabProjectSheet.h"
#include "UI/GitLab/CreateMergeRequestSheet.h"
#include "UI/Repositories/AutoGroupRepositoriesSheet.h"
#include "UI/Repositories/ScanRepositoriesSheet.h"
#include "UI/GitHub/CreateGitHubRepositorySheet.h"
#include "UI/GitHub/CreatePullRequestSheet.h"
#include "UI/SheetRouting/PlaceholderSheet.h"
#include "UI/Sheets/CloneRepositorySheet.h"
#include "UI/Sheets/FolderEditorSheet.h"
#include "UI/Sheets/NewBranchSheet.h"
#include "UI/Sheets/NewStashSheet.h"
#include "UI/Stacks/FolderBatchBranchSheet.h"
#include "UI/Stacks/StackedBranchesSheet.h"

namespace {

// What a placeholder says it was opened for.
QString describe(const Commit& commit) {
    return commit.subject.isEmpty() ? commit.shortSHA() : commit.shortSHA() + QStringLiteral(" ") + commit.subject;
}
QString describe(const Branch& branch) { return branch.name; }
QString describe(const QString& path) { return path; }

// Builds a PlaceholderSheet, for a flag route or an item route alike.
struct Placeholder {
    QString sheetName;
    QString title;

    QDialog* operator()(WorkspaceStore&, QWidget* window) const {
        return new PlaceholderSheet(sheetName, title, {}, window);
    }
    template <typename Item>
    QDialog* operator()(WorkspaceStore&, QWidget* window, const Item& item) const {
        return new PlaceholderSheet(sheetName, title, describe(item), window);
    }
};

SheetRoute flag(const QString& sheetName, SheetProperty<bool> property, const QString& title) {
    return flagSheetRoute(sheetName, property, Placeholder{sheetName, title});
}

// A sheet of this build that is made with the store alone.
template <typename Sheet>
SheetRoute flag(const QString& sheetName, SheetProperty<bool> property) {
    return flagSheetRoute(sheetName, property,
                          [](WorkspaceStore& store, QWidget* window) -> QDialog* { return new Sheet(store, window); });
}

template <typename Item>
SheetRoute item(const QString& sheetName, SheetProperty<std::optional<Item>> property, const QString& title) {
    return itemSheetRoute<Item>(sheetName, property, Placeholder{sheetName, title});
}

}  // namespace

QList<SheetRoute> applicationSheetRoutes() {
    return {
        flag("QuickActionModal", KELVO_SHEET_PROPERTY(isCommandPalettePresented, IsCommandPalettePresented),
             QObject::tr("Quick Open / Command Palette")),
        flag<NewBranchSheet>("NewBranchSheet",
                             KELVO_SHEET_PROPERTY(isNewBranchSheetPresented, IsNewBranchSheetPresented)),
        flag<FolderEditorSheet>("FolderEditorSheet",
                                KELVO_SHEET_PROPERTY(isNewFolderSheetPresented, IsNewFolderSheetPresented)),
        itemSheetRoute<LogicalFolder>(
            "FolderEditorSheet", KELVO_SHEET_PROPERTY(editingFolder, EditingFolder),
            [](WorkspaceStore& store, QWidget* window, const LogicalFolder& folder) -> QDialog* {
                return new FolderEditorSheet(store, folder, window);
            }),
        flag<NewStashSheet>("NewStashSheet", KELVO_SHEET_PROPERTY(isNewStashSheetPresented, IsNewStashSheetPresented)),
        flag<CloneRepositorySheet>("CloneRepositorySheet",
                                   KELVO_SHEET_PROPERTY(isCloneSheetPresented, IsCloneSheetPresented)),
        flag<ScanRepositoriesSheet>(
            "ScanRepositoriesSheet",
            KELVO_SHEET_PROPERTY(isScanRepositoriesSheetPresented, IsScanRepositoriesSheetPresented)),
        flag<AutoGroupRepositoriesSheet>("AutoGroupRepositoriesSheet",
                                         KELVO_SHEET_PROPERTY(isAutoGroupSheetPresented, IsAutoGroupSheetPresented)),
        flag("ReflogSheetView", KELVO_SHEET_PROPERTY(isReflogSheetPresented, IsReflogSheetPresented),
             QObject::tr("Git Reflog & Recovery")),
        flag("PullOptionsSheet", KELVO_SHEET_PROPERTY(isPullSheetPresented, IsPullSheetPresented),
             QObject::tr("Pull with Options")),
        flag("PushOptionsSheet", KELVO_SHEET_PROPERTY(isPushSheetPresented, IsPushSheetPresented),
             QObject::tr("Push with Options")),
        flag("RemotesManagerSheet", KELVO_SHEET_PROPERTY(isRemotesSheetPresented, IsRemotesSheetPresented),
             QObject::tr("Manage Remotes")),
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
        flag("WorktreesManagerSheet", KELVO_SHEET_PROPERTY(isWorktreesSheetPresented, IsWorktreesSheetPresented),
             QObject::tr("Git Worktrees")),
        flag("BisectManagerSheet", KELVO_SHEET_PROPERTY(isBisectSheetPresented, IsBisectSheetPresented),
             QObject::tr("Visual Git Bisect")),
        flag("GitLFSManagerSheet", KELVO_SHEET_PROPERTY(isLFSSheetPresented, IsLFSSheetPresented),
             QObject::tr("Git LFS Manager")),
        flag<PreCommitAIReviewSheet>("PreCommitAIReviewSheet",
                                     KELVO_SHEET_PROPERTY(isAIReviewSheetPresented, IsAIReviewSheetPresented)),
        flag<AIExplainSheet>("AIExplainSheet",
                             KELVO_SHEET_PROPERTY(isAIExplainSheetPresented, IsAIExplainSheetPresented)),
        flag("GitTransferOutputSheet",
             KELVO_SHEET_PROPERTY(isTransferOutputSheetPresented, IsTransferOutputSheetPresented),
             QObject::tr("Transfer Output")),
        flag("CompareRefsSheet", KELVO_SHEET_PROPERTY(isCompareSheetPresented, IsCompareSheetPresented),
             QObject::tr("Compare Branches / Commits")),
        flag("SmartUndoHistorySheet", KELVO_SHEET_PROPERTY(isUndoHistorySheetPresented, IsUndoHistorySheetPresented),
             QObject::tr("Smart Undo History")),
        flag("GitIdentityProfilesSheet",
             KELVO_SHEET_PROPERTY(isIdentityProfilesSheetPresented, IsIdentityProfilesSheetPresented),
             QObject::tr("Git Profiles & SSH Keys")),
        flag("SubmodulesManagerSheet", KELVO_SHEET_PROPERTY(isSubmodulesSheetPresented, IsSubmodulesSheetPresented),
             QObject::tr("Submodules Manager")),
        flag("PatchesAndArchiveSheet",
             KELVO_SHEET_PROPERTY(isPatchArchiveSheetPresented, IsPatchArchiveSheetPresented),
             QObject::tr("Patches & Export Archive")),
        flag("GitHooksManagerSheet", KELVO_SHEET_PROPERTY(isHooksSheetPresented, IsHooksSheetPresented),
             QObject::tr("Git Hooks Manager")),
        flag("RepoAnalyticsSheet", KELVO_SHEET_PROPERTY(isAnalyticsSheetPresented, IsAnalyticsSheetPresented),
             QObject::tr("Repository Analytics")),
        flag("CIPipelineInspectorSheet",
             KELVO_SHEET_PROPERTY(isCIInspectorSheetPresented, IsCIInspectorSheetPresented),
             QObject::tr("CI Pipelines & Live Logs")),
        itemSheetRoute<Commit>(
            "InteractiveRebaseSheet", KELVO_SHEET_PROPERTY(interactiveRebaseBaseCommit, InteractiveRebaseBaseCommit),
            [](WorkspaceStore& store, QWidget* window, const Commit& base) -> QDialog* {
                return new InteractiveRebaseSheet(store, base, window);
            }),
        itemSheetRoute<QString>(
            "ConflictResolverSheet", KELVO_SHEET_PROPERTY(conflictResolverFilePath, ConflictResolverFilePath),
            [](WorkspaceStore& store, QWidget* window, const QString& path) -> QDialog* {
                return new ConflictResolverSheet(store, path, window);
            }),
        flag<StackedBranchesSheet>("StackedBranchesSheet",
                                   KELVO_SHEET_PROPERTY(isStackedBranchesSheetPresented, IsStackedBranchesSheetPresented)),
        itemSheetRoute<LogicalFolder>(
            "FolderBatchBranchSheet", KELVO_SHEET_PROPERTY(batchBranchTargetFolder, BatchBranchTargetFolder),
            [](WorkspaceStore& store, QWidget* window, const LogicalFolder& folder) -> QDialog* {
                return new FolderBatchBranchSheet(store, folder, window);
            }),
        item<Commit>("ResetCommitSheet", KELVO_SHEET_PROPERTY(resetTargetCommit, ResetTargetCommit),
                     QObject::tr("Reset to Commit")),
        item<Commit>("CreateTagSheet", KELVO_SHEET_PROPERTY(tagTargetCommit, TagTargetCommit), QObject::tr("New Tag")),
        item<Branch>("RenameBranchSheet", KELVO_SHEET_PROPERTY(renameTargetBranch, RenameTargetBranch),
                     QObject::tr("Rename Branch")),
        item<QString>("FileHistoryBlameSheet", KELVO_SHEET_PROPERTY(inspectedFilePath, InspectedFilePath),
                      QObject::tr("File History & Blame")),
    };
}
