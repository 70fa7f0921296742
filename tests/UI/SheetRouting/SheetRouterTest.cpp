#include <gtest/gtest.h>

#include "Core/Platform/DataFolder.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/Tools/GitHooksManagerSheet.h"
#include "UI/Tools/PatchesAndArchiveSheet.h"
#include "UI/Tools/SubmodulesManagerSheet.h"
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
#include "UI/SheetRouting/SheetRouter.h"
#include "UI/Sheets/CloneRepositorySheet.h"
#include "UI/Sheets/FolderEditorSheet.h"
#include "UI/Sheets/NewBranchSheet.h"
#include "UI/Sheets/NewStashSheet.h"
#include "UI/Stacks/FolderBatchBranchSheet.h"
#include "UI/Stacks/StackedBranchesSheet.h"
#include "UI/Tools/CompareRefsSheet.h"
#include "UI/Tools/GitIdentityProfilesSheet.h"
#include "UI/Tools/SmartUndoHistorySheet.h"
#include "UI/Worktrees/BisectManagerSheet.h"
#include "UI/Worktrees/GitLFSManagerSheet.h"
#include "UI/Worktrees/WorktreesManagerSheet.h"
#include "support/TestScreens.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Which sheet a dialog is: the sheet's class.
QString kindOf(const QDialog* sheet) {
    if (dynamic_cast<const QuickActionModal*>(sheet)) return "QuickActionModal";
    if (dynamic_cast<const NewBranchSheet*>(sheet)) return "NewBranchSheet";
    if (dynamic_cast<const SubmodulesManagerSheet*>(sheet)) return "SubmodulesManagerSheet";
    if (dynamic_cast<const PatchesAndArchiveSheet*>(sheet)) return "PatchesAndArchiveSheet";
    if (dynamic_cast<const GitHooksManagerSheet*>(sheet)) return "GitHooksManagerSheet";
    if (dynamic_cast<const NewStashSheet*>(sheet)) return "NewStashSheet";
    if (dynamic_cast<const FolderEditorSheet*>(sheet)) return "FolderEditorSheet";
    if (dynamic_cast<const CloneRepositorySheet*>(sheet)) return "CloneRepositorySheet";
    if (dynamic_cast<const CreateMergeRequestSheet*>(sheet)) return "CreateMergeRequestSheet";
    if (dynamic_cast<const CreateGitLabProjectSheet*>(sheet)) return "CreateGitLabProjectSheet";
    if (dynamic_cast<const PreCommitAIReviewSheet*>(sheet)) return "PreCommitAIReviewSheet";
    if (dynamic_cast<const AIExplainSheet*>(sheet)) return "AIExplainSheet";
    if (dynamic_cast<const ScanRepositoriesSheet*>(sheet)) return "ScanRepositoriesSheet";
    if (dynamic_cast<const AutoGroupRepositoriesSheet*>(sheet)) return "AutoGroupRepositoriesSheet";
    if (dynamic_cast<const CreatePullRequestSheet*>(sheet)) return "CreatePullRequestSheet";
    if (dynamic_cast<const CreateGitHubRepositorySheet*>(sheet)) return "CreateGitHubRepositorySheet";
    if (dynamic_cast<const StackedBranchesSheet*>(sheet)) return "StackedBranchesSheet";
    if (dynamic_cast<const WorktreesManagerSheet*>(sheet)) return "WorktreesManagerSheet";
    if (dynamic_cast<const BisectManagerSheet*>(sheet)) return "BisectManagerSheet";
    if (dynamic_cast<const GitLFSManagerSheet*>(sheet)) return "GitLFSManagerSheet";
    if (dynamic_cast<const FolderBatchBranchSheet*>(sheet)) return "FolderBatchBranchSheet";
    if (dynamic_cast<const InteractiveRebaseSheet*>(sheet)) return "InteractiveRebaseSheet";
    if (dynamic_cast<const ConflictResolverSheet*>(sheet)) return "ConflictResolverSheet";
    if (dynamic_cast<const ReflogSheetView*>(sheet)) return "ReflogSheetView";
    if (dynamic_cast<const FileHistoryBlameSheet*>(sheet)) return "FileHistoryBlameSheet";
    if (dynamic_cast<const ResetCommitSheet*>(sheet)) return "ResetCommitSheet";
    if (dynamic_cast<const CreateTagSheet*>(sheet)) return "CreateTagSheet";
    if (dynamic_cast<const RenameBranchSheet*>(sheet)) return "RenameBranchSheet";
    if (dynamic_cast<const PullOptionsSheet*>(sheet)) return "PullOptionsSheet";
    if (dynamic_cast<const PushOptionsSheet*>(sheet)) return "PushOptionsSheet";
    if (dynamic_cast<const RemotesManagerSheet*>(sheet)) return "RemotesManagerSheet";
    if (dynamic_cast<const GitTransferOutputSheet*>(sheet)) return "GitTransferOutputSheet";
    if (dynamic_cast<const RepoAnalyticsSheet*>(sheet)) return "RepoAnalyticsSheet";
    if (dynamic_cast<const CIPipelineInspectorSheet*>(sheet)) return "CIPipelineInspectorSheet";
    if (dynamic_cast<const CompareRefsSheet*>(sheet)) return "CompareRefsSheet";
    if (dynamic_cast<const SmartUndoHistorySheet*>(sheet)) return "SmartUndoHistorySheet";
    if (dynamic_cast<const GitIdentityProfilesSheet*>(sheet)) return "GitIdentityProfilesSheet";
    return {};
}

// Lets the sheets that were closed be deleted.
void flushDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LogicalFolder folderNamed(const QString& name) { return LogicalFolder{.name = name}; }
Commit commitWith(const QString& sha, const QString& subject) { return Commit{.sha = sha, .subject = subject}; }
Branch branchNamed(const QString& name) { return Branch{.name = name}; }
std::optional<QString> path(const char* text) { return QString::fromUtf8(text); }

// One row of the sheet table as the store sees it: how to ask for the sheet and whether it is asked for.
struct Route {
    const char* property;
    const char* kind;
    std::function<void(WorkspaceStore&)> open;
    std::function<bool(const WorkspaceStore&)> isOpen;
    std::function<void(WorkspaceStore&)> clear;
};

#define FLAG(kind, name, Name)                                                                                 \
    Route{#name, kind, [](WorkspaceStore& s) { s.set##Name(true); }, [](const WorkspaceStore& s) { return s.name(); }, \
          [](WorkspaceStore& s) { s.set##Name(false); }}
#define ITEM(kind, name, Name, value)                                                                          \
    Route{#name, kind, [](WorkspaceStore& s) { s.set##Name(value); },                                          \
          [](const WorkspaceStore& s) { return s.name().has_value(); },                                        \
          [](WorkspaceStore& s) { s.mutate##Name([](auto& held) { held.reset(); }); }}

const QList<Route>& allRoutes() {
    static const QList<Route> routes = {
        FLAG("QuickActionModal", isCommandPalettePresented, IsCommandPalettePresented),
        FLAG("NewBranchSheet", isNewBranchSheetPresented, IsNewBranchSheetPresented),
        FLAG("FolderEditorSheet", isNewFolderSheetPresented, IsNewFolderSheetPresented),
        ITEM("FolderEditorSheet", editingFolder, EditingFolder, folderNamed("Work")),
        FLAG("NewStashSheet", isNewStashSheetPresented, IsNewStashSheetPresented),
        FLAG("CloneRepositorySheet", isCloneSheetPresented, IsCloneSheetPresented),
        FLAG("ScanRepositoriesSheet", isScanRepositoriesSheetPresented, IsScanRepositoriesSheetPresented),
        FLAG("AutoGroupRepositoriesSheet", isAutoGroupSheetPresented, IsAutoGroupSheetPresented),
        FLAG("ReflogSheetView", isReflogSheetPresented, IsReflogSheetPresented),
        FLAG("PullOptionsSheet", isPullSheetPresented, IsPullSheetPresented),
        FLAG("PushOptionsSheet", isPushSheetPresented, IsPushSheetPresented),
        FLAG("RemotesManagerSheet", isRemotesSheetPresented, IsRemotesSheetPresented),
        FLAG("CreatePullRequestSheet", isCreatePRSheetPresented, IsCreatePRSheetPresented),
        FLAG("CreateGitHubRepositorySheet", isCreateGitHubRepoSheetPresented, IsCreateGitHubRepoSheetPresented),
        FLAG("CreateMergeRequestSheet", isCreateMRSheetPresented, IsCreateMRSheetPresented),
        FLAG("CreateGitLabProjectSheet", isCreateGitLabProjectSheetPresented, IsCreateGitLabProjectSheetPresented),
        FLAG("WorktreesManagerSheet", isWorktreesSheetPresented, IsWorktreesSheetPresented),
        FLAG("BisectManagerSheet", isBisectSheetPresented, IsBisectSheetPresented),
        FLAG("GitLFSManagerSheet", isLFSSheetPresented, IsLFSSheetPresented),
        FLAG("PreCommitAIReviewSheet", isAIReviewSheetPresented, IsAIReviewSheetPresented),
        FLAG("AIExplainSheet", isAIExplainSheetPresented, IsAIExplainSheetPresented),
        FLAG("GitTransferOutputSheet", isTransferOutputSheetPresented, IsTransferOutputSheetPresented),
        FLAG("CompareRefsSheet", isCompareSheetPresented, IsCompareSheetPresented),
        FLAG("SmartUndoHistorySheet", isUndoHistorySheetPresented, IsUndoHistorySheetPresented),
        FLAG("GitIdentityProfilesSheet", isIdentityProfilesSheetPresented, IsIdentityProfilesSheetPresented),
        FLAG("SubmodulesManagerSheet", isSubmodulesSheetPresented, IsSubmodulesSheetPresented),
        FLAG("PatchesAndArchiveSheet", isPatchArchiveSheetPresented, IsPatchArchiveSheetPresented),
        FLAG("GitHooksManagerSheet", isHooksSheetPresented, IsHooksSheetPresented),
        FLAG("RepoAnalyticsSheet", isAnalyticsSheetPresented, IsAnalyticsSheetPresented),
        FLAG("CIPipelineInspectorSheet", isCIInspectorSheetPresented, IsCIInspectorSheetPresented),
        FLAG("StackedBranchesSheet", isStackedBranchesSheetPresented, IsStackedBranchesSheetPresented),
        ITEM("FolderBatchBranchSheet", batchBranchTargetFolder, BatchBranchTargetFolder, folderNamed("Clients")),
        ITEM("InteractiveRebaseSheet", interactiveRebaseBaseCommit, InteractiveRebaseBaseCommit,
             commitWith("1111111aaaa", "Base")),
        ITEM("ConflictResolverSheet", conflictResolverFilePath, ConflictResolverFilePath, path("src/a.c")),
        ITEM("ResetCommitSheet", resetTargetCommit, ResetTargetCommit, commitWith("2222222bbbb", "Target")),
        ITEM("CreateTagSheet", tagTargetCommit, TagTargetCommit, commitWith("3333333cccc", "Tagged")),
        ITEM("RenameBranchSheet", renameTargetBranch, RenameTargetBranch, branchNamed("feature/x")),
        ITEM("FileHistoryBlameSheet", inspectedFilePath, InspectedFilePath, path("README.md")),
    };
    return routes;
}

#undef FLAG
#undef ITEM

class SheetRouterTest : public testing::Test {
protected:
    void SetUp() override {
        clearDataFolder();
        store = std::make_unique<WorkspaceStore>();
        window = std::make_unique<QMainWindow>();
        window->resize(900, 600);
        window->show();
        router = new SheetRouter(*store, window.get());
    }
    void TearDown() override {
        window.reset();
        store.reset();
        flushDeletions();
        clearDataFolder();
    }

    static void clearDataFolder() {
        const QString folder = DataFolder::kelvoDirectory();
        if (QFileInfo(folder).isDir()) QDir(folder).removeRecursively();
    }

    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<QMainWindow> window;
    SheetRouter* router = nullptr;
};

}  // namespace

TEST_F(SheetRouterTest, EachPropertyPresentsItsSheetAndClosingWritesItBack) {
    ASSERT_EQ(allRoutes().size(), 38);
    for (const Route& route : allRoutes()) {
        SCOPED_TRACE(route.property);

        // Asked for by the store: a window-modal sheet of the right kind over the window.
        route.open(*store);
        QPointer<QDialog> first = router->presentedSheet();
        ASSERT_TRUE(first);
        EXPECT_EQ(kindOf(first), route.kind);
        EXPECT_EQ(router->presentedSheetName(), route.kind);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->windowModality(), Qt::WindowModal);
        EXPECT_EQ(first->parentWidget(), window.get());

        // Closed on the sheet: the property goes back to false or none, the sheet away.
        first->reject();
        EXPECT_FALSE(route.isOpen(*store));
        EXPECT_EQ(router->presentedSheet(), nullptr);
        flushDeletions();
        EXPECT_TRUE(first.isNull());

        // Asked for again: a sheet built afresh. Cleared by other code: that sheet closes.
        route.open(*store);
        QPointer<QDialog> second = router->presentedSheet();
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->isVisible());
        route.clear(*store);
        EXPECT_EQ(router->presentedSheet(), nullptr);
        EXPECT_TRUE(second.isNull() || !second->isVisible());
        flushDeletions();
        EXPECT_TRUE(second.isNull());
    }
}

TEST_F(SheetRouterTest, TheFolderEditorCreatesFromTheFlagAndEditsTheFolderTheStoreHolds) {
    store->setIsNewFolderSheetPresented(true);
    const auto* creating = dynamic_cast<const FolderEditorSheet*>(router->presentedSheet());
    ASSERT_NE(creating, nullptr);
    EXPECT_FALSE(creating->isEditing());
    router->presentedSheet()->reject();

    store->setEditingFolder(folderNamed("Clients"));
    const auto* editing = dynamic_cast<const FolderEditorSheet*>(router->presentedSheet());
    ASSERT_NE(editing, nullptr);
    EXPECT_TRUE(editing->isEditing());
    router->presentedSheet()->reject();
    EXPECT_FALSE(store->editingFolder().has_value());
}

TEST_F(SheetRouterTest, AnItemOrPathSheetIsBuiltForWhatThePropertyHolds) {
    const Commit base = commitWith("abcdef0123", "Add parser");
    store->setInteractiveRebaseBaseCommit(base);
    QPointer<QDialog> sheet = router->presentedSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(kindOf(sheet), "InteractiveRebaseSheet");

    // The same record again, or the same record changed in place, keeps the sheet and what was typed in it.
    Commit edited = base;
    edited.subject = "Add the parser";
    store->setInteractiveRebaseBaseCommit(edited);
    EXPECT_EQ(router->presentedSheet(), sheet.data());

    // Another record: the sheet is built afresh for it.
    store->setInteractiveRebaseBaseCommit(commitWith("9876543210", "Other"));
    ASSERT_NE(router->presentedSheet(), nullptr);
    EXPECT_NE(router->presentedSheet(), sheet.data());

    // A path works the same way, on the library screen as in the workspace.
    store->setInteractiveRebaseBaseCommit(std::nullopt);
    ASSERT_EQ(store->screenMode(), AppScreenMode::repositoriesLibrary);
    store->setConflictResolverFilePath(path("src/conflicted file.c"));
    QPointer<QDialog> resolver = router->presentedSheet();
    ASSERT_TRUE(resolver);
    EXPECT_EQ(kindOf(resolver), "ConflictResolverSheet");
    store->setConflictResolverFilePath(path("src/other.c"));
    ASSERT_NE(router->presentedSheet(), nullptr);
    EXPECT_NE(router->presentedSheet(), resolver.data());
}

TEST_F(SheetRouterTest, OneSheetAtATimeTheOthersWaitInTableOrder) {
    store->setIsPushSheetPresented(true);
    store->setIsNewBranchSheetPresented(true);
    store->setTagTargetCommit(commitWith("3333333cccc", "Tagged"));

    // The push sheet came first and stays up; the others wait with their properties still set.
    EXPECT_EQ(router->presentedSheetName(), "PushOptionsSheet");
    EXPECT_TRUE(store->isNewBranchSheetPresented());

    router->presentedSheet()->reject();
    EXPECT_FALSE(store->isPushSheetPresented());
    EXPECT_EQ(router->presentedSheetName(), "NewBranchSheet");

    // A waiting sheet cleared meanwhile never comes up.
    store->setTagTargetCommit(std::nullopt);
    router->presentedSheet()->reject();
    EXPECT_EQ(router->presentedSheet(), nullptr);
    EXPECT_FALSE(store->isNewBranchSheetPresented());
}

TEST_F(SheetRouterTest, TheCommandPaletteClosesWithEscape) {
    store->setIsCommandPalettePresented(true);
    ASSERT_NE(router->presentedSheet(), nullptr);
    QTest::keyClick(router->presentedSheet(), Qt::Key_Escape);
    EXPECT_FALSE(store->isCommandPalettePresented());
    EXPECT_EQ(router->presentedSheet(), nullptr);
}

TEST_F(SheetRouterTest, APropertySetBeforeTheRouterExistsIsPresented) {
    QMainWindow other;
    store->setIsRemotesSheetPresented(true);
    SheetRouter late(*store, &other);
    EXPECT_EQ(late.presentedSheetName(), "RemotesManagerSheet");
}

// Over a window on a laptop's screen and on a screen of the main window's smallest size, every sheet
// opens within the screen's available area, at no more than the area for its minimum size either, so
// its buttons are always in reach.
TEST_F(SheetRouterTest, EverySheetOpensWithinTheScreenItOpensOn) {
    window.reset();
    for (QScreen* screen : TestScreens::smallScreens()) {
        const QRect available = screen->availableGeometry();
        SCOPED_TRACE(TestScreens::sizeName(*screen));
        QMainWindow host;
        host.setScreen(screen);
        host.setGeometry(QRect(available.topLeft() + QPoint(40, 40), QSize(900, 560)));
        host.show();
        auto* hostRouter = new SheetRouter(*store, &host);
        for (const Route& route : allRoutes()) {
            SCOPED_TRACE(route.property);
            route.open(*store);
            QPointer<QDialog> sheet = hostRouter->presentedSheet();
            ASSERT_TRUE(sheet);
            const QRect frame = sheet->frameGeometry();
            EXPECT_TRUE(available.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            EXPECT_LE(sheet->minimumWidth() + frame.width() - sheet->width(), available.width());
            EXPECT_LE(sheet->minimumHeight() + frame.height() - sheet->height(), available.height());
            sheet->reject();
            flushDeletions();
        }
    }
}
