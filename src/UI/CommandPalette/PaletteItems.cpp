/*
 * Builds the command palette's entries from the current state of the store. Entries for the active
 * repository come first, then the library actions, the repositories and last the local branches;
 * without an active repository the first and last groups are left out. Texts and colours are fixed
 * when an entry is built, while its action asks the store again when it runs. Actions hold a plain
 * pointer to the store, so the store must outlive the entries.
 */
#include "UI/CommandPalette/PaletteItems.h"

#include "Core/GitHub/GitHubService.h"
#include "Core/Models/FolderCatalog.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/Repositories/RepositoryChangeText.h"
#include "UI/Support/OpenLocalRepositoryPanel.h"
#include "UI/Support/ShortcutText.h"

#include <QHash>
#include <QPointer>
#include <QStringBuilder>
#include <QWidget>

namespace PaletteItems {

namespace {

// The colours the fixed entries are drawn in.
struct Tints {
    QColor accent;
    QColor teal;
    QColor orange;
    QColor purple;
    QColor indigo;
    QColor secondary;
    QColor cobalt;
    QColor aquamarine;

    // Resolves the colours once for each build. The entries keep copies, so another palette shows
    // only after the list is built again. The last two colours don't depend on the palette.
    explicit Tints(const QPalette& palette)
        : accent(StandardColors::accent(palette)),
          teal(StandardColors::color(StandardColors::Name::teal, palette)),
          orange(StandardColors::color(StandardColors::Name::orange, palette)),
          purple(StandardColors::color(StandardColors::Name::purple, palette)),
          indigo(StandardColors::color(StandardColors::Name::indigo, palette)),
          secondary(ForegroundStyle::secondary(palette)),
          cobalt(KelvoTheme::cobalt()),
          aquamarine(KelvoTheme::aquamarine()) {}
};

// Design texts write shortcuts with modifier glyphs; this desktop reads them as "Ctrl+Shift+G".
std::optional<QString> shortcut(QStringView glyphs) { return ShortcutText::native(ShortcutText::fromGlyphs(glyphs)); }

// Appends one entry. The strings are literals or built by the caller.
class Entries {
public:
    // Holds a reference, so the list must live as long as this object and must not be moved away
    // while entries are still being added.
    explicit Entries(QList<PaletteItem>& items) : m_items(items) {}
    // The shortcut and the action are taken by value and moved into the entry. The symbol name is
    // read as Latin-1, so it must be plain text without glyphs.
    void add(const QString& category, const QString& title, const QString& subtitle, const char* symbol,
             const QColor& tint, std::optional<QString> keys, std::function<void()> action) {
        // Designated initialisers must follow the order in which PaletteItem declares its fields;
        // moving a field there means moving it here too.
        m_items.append(PaletteItem{.category = category,
                                   .title = title,
                                   .subtitle = subtitle,
                                   .symbol = QString::fromLatin1(symbol),
                                   .tint = tint,
                                   .shortcut = std::move(keys),
                                   .action = std::move(action)});
    }
    // Gives the loops over repositories and branches direct access, since they already hold their
    // symbol names as QString and would gain nothing from add.
    QList<PaletteItem>& items() { return m_items; }

private:
    QList<PaletteItem>& m_items;
};

// The actions and tools of the active repository.
void addRepositoryActions(Entries& entries, WorkspaceStore& store, const RepositoryItem& active, const Tints& tint) {
    // The lambdas copy this pointer and nothing else. Capturing `active` or `tint` by reference
    // would leave them dangling, because the actions run long after this function has returned.
    WorkspaceStore* s = &store;
    const QString ai = QStringLiteral("AI");
    const QString actions = QStringLiteral("Actions");
    const QString tools = QStringLiteral("Tools");

    // The label of the selected template is part of the title, and so also of the text that is
    // searched. It is the one selected at the time of building.
    entries.add(ai, QStringLiteral("Generate AI Commit Message (") + store.selectedTemplate().shortLabel + u')',
                QStringLiteral("Analyze staged changes using active template"), "sparkles", tint.aquamarine,
                shortcut(u"⇧⌘G"), [s] { s->generateAICommitMessage(); });
    // The word passed to performRemoteAction picks the operation and isn't shown by this entry. It
    // must stay as it is when titles are reworded or translated; the same goes for Pull and Push
    // below.
    entries.add(actions, QStringLiteral("Fetch from Origin"), QStringLiteral("Update remote-tracking references"),
                "arrow.down.circle", tint.accent, shortcut(u"⇧⌘F"),
                [s] { s->performRemoteAction(QStringLiteral("Fetch")); });
    // The subtitle names the branch current at the time of building. The action passes no branch
    // and leaves it to the store.
    entries.add(actions, QStringLiteral("Pull Current Branch"), QStringLiteral("Pull into ") + active.currentBranch,
                "arrow.down.to.line", tint.accent, shortcut(u"⇧⌘L"),
                [s] { s->performRemoteAction(QStringLiteral("Pull")); });
    // The count is set into the text once: with aheadCount 3 the row reads "Push 3 ahead
    // commit(s)". At zero the entry is still offered.
    entries.add(actions, QStringLiteral("Push Current Branch"),
                QStringLiteral("Push %1 ahead commit(s)").arg(active.aheadCount), "arrow.up.to.line", tint.accent,
                shortcut(u"⇧⌘P"), [s] { s->performRemoteAction(QStringLiteral("Push")); });
    // Entries like this one set a presentation flag in the store and create no dialog themselves,
    // so this code needs no knowledge of the sheet.
    entries.add(actions, QStringLiteral("Create New Branch…"), QStringLiteral("Branch from current HEAD"),
                "arrow.triangle.branch", tint.teal, shortcut(u"⌘B"), [s] { s->setIsNewBranchSheetPresented(true); });
    entries.add(actions, QStringLiteral("Save Stash…"), QStringLiteral("Stash uncommitted working copy changes"),
                "archivebox", tint.orange, shortcut(u"⌥⌘S"), [s] { s->setIsNewStashSheetPresented(true); });
    entries.add(actions, QStringLiteral("Pre-Commit AI Code Review…"),
                QStringLiteral("Audit staged/working copy diff for bugs, secrets, and debug prints"), "checkmark.shield",
                tint.aquamarine, std::nullopt, [s] { s->runPreCommitAIReview(); });
    entries.add(actions, QStringLiteral("Explain Working Copy Diff with AI…"),
                QStringLiteral("Summarize what changed, affected modules, and potential review risks"), "sparkles",
                tint.purple, std::nullopt, [s] { s->explainWorkingCopyDiff(); });
    // The pull request entry depends on the remote address: it is left out when parseRemote can't
    // read the address as a GitHub one. The other entries of this function are added in any case.
    if (GitHubService::parseRemote(active.remoteURL)) {
        entries.add(actions, QStringLiteral("Create GitHub Pull Request…"),
                    QStringLiteral("Open a PR from ") + active.currentBranch +
                        QStringLiteral(" with optional AI description"),
                    "arrow.triangle.pull", tint.accent, std::nullopt, [s] { s->setIsCreatePRSheetPresented(true); });
    }

    // From here on the entries belong to the Tools group. Most open a manager or sheet through the
    // store, and those without a key combination pass nullopt for it.
    entries.add(tools, QStringLiteral("Manage Git Worktrees…"),
                QStringLiteral("Check out multiple branches simultaneously in parallel folders"), "square.split.2x1",
                tint.accent, std::nullopt, [s] { s->openWorktreesManager(); });
    entries.add(tools, QStringLiteral("Visual Git Bisect…"),
                QStringLiteral("Binary-search commit history to find the commit that broke something"), "scope",
                tint.orange, std::nullopt, [s] { s->setIsBisectSheetPresented(true); });
    entries.add(tools, QStringLiteral("Git LFS Manager…"),
                QStringLiteral("Track large binary patterns, inspect LFS files, pull or prune cache"),
                "externaldrive.fill", tint.aquamarine, std::nullopt, [s] { s->openLFSManager(); });
    entries.add(tools, QStringLiteral("Toggle Built-in Terminal"),
                QStringLiteral("Open or hide KelvoGit's interactive PTY shell terminal dock"), "terminal.fill",
                tint.cobalt, shortcut(u"⌃`"), [s] { s->toggleEmbeddedTerminal(); });
    // Started from the palette, the comparison has no refs chosen beforehand, so both arguments
    // are empty.
    entries.add(tools, QStringLiteral("Compare Branches / Commits…"),
                QStringLiteral("Inspect diverging commits and combined diff between any two refs"),
                "arrow.left.arrow.right.square", tint.accent, std::nullopt,
                [s] { s->openCompareSheet(std::nullopt, std::nullopt); });
    entries.add(tools, QStringLiteral("Stacked Branches & Restack…"),
                QStringLiteral("Visualize branch chains, cascade-rebase stale children, and push stack"),
                "square.stack.3d.up.fill", tint.cobalt, std::nullopt, [s] { s->openStackedBranchesSheet(); });
    entries.add(tools, QStringLiteral("Smart Undo History…"),
                QStringLiteral("Safely reverse recent commits, branch switches, deletions, and merges"),
                "arrow.uturn.backward.circle", tint.orange, shortcut(u"⌥⌘Z"),
                [s] { s->setIsUndoHistorySheetPresented(true); });
    entries.add(tools, QStringLiteral("Git Profiles & SSH Keys…"),
                QStringLiteral("Bind author identities to Folders, inspect ~/.ssh keys, or generate Ed25519"),
                "person.badge.key.fill", tint.aquamarine, std::nullopt,
                [s] { s->setIsIdentityProfilesSheetPresented(true); });
    entries.add(tools, QStringLiteral("Submodules Manager…"),
                QStringLiteral("Add, initialize recursively, update remote, sync, or open submodules"),
                "shippingbox.fill", tint.teal, std::nullopt, [s] { s->openSubmodulesManager(); });
    entries.add(tools, QStringLiteral("Patches & Export Archive…"),
                QStringLiteral("Create/apply .patch files or export clean .zip / .tar.gz archives"), "doc.zipper",
                tint.purple, std::nullopt, [s] { s->openPatchArchiveSheet(std::nullopt); });
    entries.add(tools, QStringLiteral("Git Hooks Manager…"),
                QStringLiteral("Toggle, edit, or create .git/hooks and .husky automation scripts"), "bolt.circle.fill",
                tint.orange, std::nullopt, [s] { s->openHooksManager(); });
    entries.add(tools, QStringLiteral("Repository Analytics…"),
                QStringLiteral("Qt Charts commit timeline, activity cadence, contributors & languages"),
                "chart.bar.xaxis", tint.cobalt, std::nullopt, [s] { s->openRepositoryAnalytics(); });
    // Neither argument is given, as the palette entry refers to no particular run.
    entries.add(tools, QStringLiteral("CI Pipelines & Live Logs…"),
                QStringLiteral("Inspect GitHub Actions jobs, live logs, and re-run failed jobs"), "gearshape.2.fill",
                tint.accent, std::nullopt, [s] { s->openCIInspector(std::nullopt, std::nullopt); });
    entries.add(tools, QStringLiteral("Open Repository in Preferred Editor"),
                QStringLiteral("Launch active repository in Cursor, VS Code, Zed, or Sublime Text"),
                "square.and.pencil", tint.secondary, std::nullopt, [s] { s->openActiveRepoInPreferredEditor(); });
}

// The library and navigation actions, there with or without an active repository.
void addLibraryActions(Entries& entries, WorkspaceStore& store, QWidget& window, const Tints& tint) {
    // These entries take no repository, so this function can run when none is active.
    WorkspaceStore* s = &store;
    const QString repositories = QStringLiteral("Repositories");
    const QString navigation = QStringLiteral("Navigation");
    // This action needs a window for its panel, unlike its neighbours, which only call the store.
    // The QPointer turns null when the window is destroyed.
    entries.add(repositories, QStringLiteral("Open Existing Local Repository…"),
                QStringLiteral("Add a real Git repository from disk"), "folder.badge.plus", tint.cobalt, shortcut(u"⌘O"),
                [s, window = QPointer<QWidget>(&window)] {
                    // If the window has gone since the entry was built, choosing it does nothing.
                    // The last argument is empty because no folder is given for the new
                    // repository.
                    if (window) presentOpenLocalRepositoryPanel(*window, *s, std::nullopt);
                });
    entries.add(repositories, QStringLiteral("Scan Folder for Repositories…"),
                QStringLiteral("Recursively find and batch-import Git repositories"), "folder.badge.magnifyingglass",
                tint.cobalt, shortcut(u"⌥⌘O"), [s] { s->setIsScanRepositoriesSheetPresented(true); });
    entries.add(repositories, QStringLiteral("Auto-Group Repositories…"),
                QStringLiteral("Group by parent folder or shared name prefix (e.g. silverbrookowls-*)"), "wand.and.stars",
                tint.cobalt, std::nullopt, [s] { s->setIsAutoGroupSheetPresented(true); });
    entries.add(repositories, QStringLiteral("Create Repository on GitHub…"),
                QStringLiteral("Create a new GitHub repo & clone, or publish current repo"), "globe", tint.cobalt,
                std::nullopt, [s] { s->setIsCreateGitHubRepoSheetPresented(true); });
    entries.add(repositories, QStringLiteral("Clone Remote Repository…"), QStringLiteral("Clone via HTTPS or SSH into a folder"),
                "arrow.down.doc", tint.cobalt, shortcut(u"⇧⌘O"), [s] { s->setIsCloneSheetPresented(true); });
    // Switches the screen mode instead of presenting a sheet.
    entries.add(navigation, QStringLiteral("Open Repositories Library"),
                QStringLiteral("Organize repositories across folders"), "square.grid.2x2", tint.cobalt, shortcut(u"⌘0"),
                [s] { s->setScreenMode(AppScreenMode::repositoriesLibrary); });
    entries.add(navigation, QStringLiteral("New Folder…"), QStringLiteral("Create a project folder"), "folder.badge.plus",
                tint.indigo, std::nullopt, [s] { s->setIsNewFolderSheetPresented(true); });
}

// Adds one entry for each repository in the store's order. The position in that order is also what
// the action keeps, so no repository may be skipped or sorted here without keeping its original
// position.
void addRepositories(Entries& entries, WorkspaceStore& store, const Tints& tint) {
    WorkspaceStore* s = &store;
    // These strings are made once before the loop. QString shares its data, so the entries refer
    // to the same text instead of each holding a copy.
    const QString category = QStringLiteral("Repositories");
    const QString separator = QStringLiteral(" · ");
    const QString ungrouped = QStringLiteral("Ungrouped");
    const QString ungroupedSymbol = QStringLiteral("folder.fill");
    // Each folder's look once, not once for each of the thousands of repositories a library may hold.
    struct FolderLook {
        QString name;
        QString symbol;
        QColor tint;
    };
    // Keyed by folder id. If two folders had the same id, the later one would replace the earlier.
    QHash<QUuid, FolderLook> folderLooks;
    for (const LogicalFolder& folder : store.logicalFolders())
        folderLooks.insert(folder.id, {folder.name, folder.symbolName, color(folder.tint)});
    const FolderLook ungroupedLook{ungrouped, ungroupedSymbol, tint.secondary};
    const QList<RepositoryItem>& repositories = store.repositories();
    for (qsizetype position = 0; position < repositories.size(); ++position) {
        const RepositoryItem& repository = repositories[position];
        // A repository without a folder id gets the end iterator directly, and an id with no
        // matching folder gets it from the search. Both cases then take the ungrouped look.
        const auto found = repository.logicalFolderID ? folderLooks.constFind(*repository.logicalFolderID)
                                                      : folderLooks.cend();
        // A reference is enough, because the hash isn't changed any more once the loop has
        // started.
        const FolderLook& look = found != folderLooks.cend() ? *found : ungroupedLook;
        // For a missing repository the notice takes the place of the branch name. A subtitle
        // otherwise reads like "Work · main · /home/me/app": folder, branch, path.
        const QString state = store.isRepositoryMissing(repository.id) ? missingFolderText() : repository.currentBranch;
        // The `%` operator joins the parts of the subtitle in one allocation instead of one for
        // each step, which counts in a loop over a large library.
        entries.items().append(PaletteItem{
            .category = category,
            .title = repository.name,
            .subtitle = look.name % separator % state % separator % repository.localPath,
            .symbol = look.symbol,
            .tint = look.tint,
            .shortcut = std::nullopt,
            // A position rather than the id: a small action is kept without an allocation of its own.
            .action =
                [s, position] {
                    // The list is read again at the time of the choice, and the check covers one
                    // that has become shorter. A position means the same repository only as long
                    // as the order is unchanged, so entries must be rebuilt when the list changes.
                    if (position < s->repositories().size()) s->openRepository(s->repositories()[position].id);
                },
        });
    }
}

// Adds the local branches of the active repository. The repository's name goes into the category,
// so a search for it finds these entries too.
void addLocalBranches(Entries& entries, WorkspaceStore& store, const RepositoryItem& active, const Tints& tint) {
    WorkspaceStore* s = &store;
    const QString category = QStringLiteral("Branches (") + active.name + u')';
    const QString checkout = QStringLiteral("Checkout ");
    const QString current = QStringLiteral("Current HEAD");
    const QString currentSymbol = QStringLiteral("checkmark.circle.fill");
    const QString switchTo = QStringLiteral("Switch branch · ");
    const QString branchSymbol = QStringLiteral("arrow.triangle.branch");
    // Positions count the remote branches as well. With main, origin/main and dev, the entries
    // keep 0 and 2, which are the right places in the full list that the action reads; a count of
    // local branches alone would give 1 for dev.
    for (qsizetype position = 0; position < active.branches.size(); ++position) {
        const Branch& branch = active.branches[position];
        if (branch.isRemote) continue;
        // The current branch gets an entry too, marked by its own symbol, tint and subtitle. The
        // explicit QString in the subtitle gives both sides of the choice one type, as the joined
        // expression is a builder object and not a string.
        entries.items().append(PaletteItem{
            .category = category,
            .title = checkout % branch.name,
            .subtitle = branch.isCurrent ? current : QString(switchTo % branch.lastCommitShortSHA),
            .symbol = branch.isCurrent ? currentSymbol : branchSymbol,
            .tint = branch.isCurrent ? tint.accent : tint.teal,
            .shortcut = std::nullopt,
            .action =
                [s, position] {
                    // Asks for the active repository afresh, since the one used for building no
                    // longer exists here. With none active, or with fewer branches than the
                    // position needs, nothing is checked out. As with repositories, the position
                    // relies on entries that are rebuilt after a change.
                    const auto repository = s->activeRepository();
                    if (repository && position < repository->branches.size())
                        s->checkoutBranch(repository->branches[position]);
                },
        });
    }
}

}  // namespace

QList<PaletteItem> build(WorkspaceStore& store, QWidget& window, const QPalette& palette) {
    const Tints tints(palette);
    // One copy is used for both groups, so the actions at the top and the branches at the end
    // describe the same repository.
    const auto active = store.activeRepository();
    QList<PaletteItem> items;
    // The 40 leaves room for the fixed entries, at most 30 of them. With 200 repositories and 15
    // branches space for 255 is set aside, so the list doesn't grow step by step. Remote branches
    // are counted though they get no entry, which costs only a little space.
    items.reserve(40 + store.repositories().size() + (active ? active->branches.size() : 0));
    Entries entries(items);
    // The order of these calls is the order of the entries in the returned list.
    if (active) addRepositoryActions(entries, store, *active, tints);
    addLibraryActions(entries, store, window, tints);
    addRepositories(entries, store, tints);
    if (active) addLocalBranches(entries, store, *active, tints);
    return items;
}

}  // namespace PaletteItems
