/*
 * Builds the menu for one commit and returns it without showing it; the caller decides where it
 * opens. Each handler holds the store by reference and the commit, or just its hash, by value, so
 * the caller's commit may go away while the menu is open but the store must not.
 */
#include "UI/History/CommitContextMenu.h"

#include "Core/Models/ShortCommitID.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/Support/ClipboardCopy.h"

#include <QMenu>

QMenu* buildCommitContextMenu(WorkspaceStore& store, const Commit& commit, QWidget* parent) {
    // Owned by `parent` when there is one. It is not set to delete itself on closing, so a caller
    // that wants it gone sooner has to arrange that.
    auto* menu = new QMenu(parent);
    menu->setObjectName("commitContextMenu");
    const QString sha = commit.sha;
    const QString shortSHA = shortCommitID(sha);
    // The menu is also the context object of each connection, so the handlers go when it is
    // destroyed. Entries appear in the order of the calls.
    const auto add = [menu](const QString& text, auto action) {
        menu->addAction(text, menu, std::move(action));
    };

    add(QStringLiteral("Copy Commit SHA (%1)").arg(shortSHA), [&store, sha] { copyCommitSHA(store, sha); });
    add(QStringLiteral("Copy Commit Patch"), [&store, commit] { store.copyCommitPatch(commit); });
    add(QStringLiteral("Save Commit as .patch File\u2026"), [&store, sha] { store.exportCommitPatch(sha); });
    // The full hash: git reads a branch or tag named like the short one before the commit.
    add(QStringLiteral("Compare with HEAD\u2026"),
        [&store, sha] { store.openCompareSheet(sha, QStringLiteral("HEAD")); });
    add(QStringLiteral("Export Archive (.zip)\u2026"),
        [&store, sha] { store.exportRepositoryArchive(sha, QStringLiteral("zip")); });
    add(QStringLiteral("Explain Commit with AI\u2026"), [&store, sha] { store.explainCommit(sha); });
    // The full hash identifies the commit; the short one is only for the title.
    add(QStringLiteral("View CI Pipeline Logs\u2026"), [&store, sha, shortSHA] {
        store.openCIInspector(sha, QStringLiteral("CI Logs for ") + shortSHA);
    });
    menu->addSeparator();
    add(QStringLiteral("Create Branch Here\u2026"), [&store, sha] { store.presentNewBranchSheet(sha); });
    add(QStringLiteral("Create Tag Here\u2026"), [&store, commit] { store.setTagTargetCommit(commit); });
    add(QStringLiteral("Checkout Commit (Detached HEAD)"), [&store, commit] { store.checkoutCommit(commit); });
    menu->addSeparator();
    add(QStringLiteral("Cherry-Pick Commit"), [&store, commit] { store.cherryPickCommit(commit); });
    add(QStringLiteral("Revert Commit\u2026"), [&store, commit] { store.revertCommit(commit); });
    menu->addSeparator();
    add(QStringLiteral("Interactive Rebase from Here\u2026"), [&store, commit] { store.openInteractiveRebase(commit); });
    // HEAD comes first and the clicked commit second, the order in which git bisect start takes
    // its bad and good ends.
    add(QStringLiteral("Start Git Bisect (Mark as Good)"),
        [&store, sha] { store.startBisect(QStringLiteral("HEAD"), sha); });
    menu->addSeparator();
    // Added without the helper, which returns nothing, because the action itself is needed below.
    QAction* reset = menu->addAction(QStringLiteral("Reset Current Branch Here\u2026"), menu,
                                     [&store, commit] { store.setResetTargetCommit(commit); });
    // The one action that can lose work; Qt menus have no destructive role, so it is marked by name.
    reset->setObjectName("destructiveAction");
    return menu;
}
