/*
 * Drives the quick action palette through its search field and list, and checks the entries it
 * shows, the order a query puts them in, and what Return or a click runs. The fixture puts a small
 * library into the store, the palette builds its entries from that store, and the tests read them
 * back as filtered items or as effects on the store. Entries follow the store while a palette
 * exists, so several tests change the store under a palette and look again. Row numbers in the
 * tests rest on the order of the blocks: actions of the active repository, library actions,
 * repositories, then local branches.
 */
#include "UI/Sheets/SheetTestSupport.h"

#include "Core/Models/FolderCatalog.h"
#include "Core/Platform/StandardColors.h"
#include "UI/CommandPalette/QuickActionListModel.h"
#include "UI/CommandPalette/QuickActionModal.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/ForegroundStyle.h"

#include <QListView>

namespace {

// Order matters as much as the texts: the tests compare the list as a whole and also reach entries
// by row. Row 1 is the scan, row 2 the auto-grouping and row 6 the last one when the store holds
// no repositories.
const QStringList libraryTitles{
    "Open Existing Local Repository…", "Scan Folder for Repositories…", "Auto-Group Repositories…",
    "Create Repository on GitHub…",    "Clone Remote Repository…",      "Open Repositories Library",
    "New Folder…",
};

class QuickActionModalTest : public SheetTest {
protected:
    // Two repositories: "api" in the folder "Work" with a GitHub remote and three branches (one of them
    // remote-tracking), and "notes", in no folder, with a remote elsewhere.
    void fillLibrary() {
        // The folder is made first because `api` below takes its id.
        work = LogicalFolder{.name = "Work", .symbolName = "briefcase.fill", .tint = FolderTint::coral};
        store->setLogicalFolders({work});
        api = RepositoryItem{.name = "api",
                             .localPath = "/nonexistent/api",
                             .remoteURL = "git@github.com:kelvo/api.git",
                             .logicalFolderID = work.id,
                             .currentBranch = "main",
                             .aheadCount = 3};
        // Two branches share the name "main", one local and one remote-tracking. Only the local
        // one may give a checkout entry, so a palette that ignored isRemote would list "Checkout
        // main" twice.
        api.branches = {Branch{.name = "main", .isCurrent = true, .lastCommitShortSHA = "1111111"},
                        Branch{.name = "main", .isRemote = true, .lastCommitShortSHA = "1111111"},
                        Branch{.name = "feature/login", .lastCommitShortSHA = "abc1234"}};
        notes = RepositoryItem{.name = "notes",
                               .localPath = "~/notes",
                               .remoteURL = "https://gitlab.example.com/me/notes.git",
                               .currentBranch = "draft"};
        store->setRepositories({api, notes});
    }

    // Reads what the list shows under the current query, so before anything is typed this is every
    // entry, in display order.
    static QStringList titles(const QuickActionModal& palette) {
        QStringList result;
        for (const PaletteItem& item : palette.filteredItems()) result.append(item.title);
        return result;
    }

    // Finds only entries the current query lets through, and the first one if titles repeat. A
    // missing title fails the test but does not stop it: the caller goes on with a default item,
    // so its later comparisons may fail as well.
    static PaletteItem entry(const QuickActionModal& palette, const QString& title) {
        for (const PaletteItem& item : palette.filteredItems())
            if (item.title == title) return item;
        ADD_FAILURE() << "no entry " << title.toStdString();
        return {};
    }

    // The row the list model highlights, which is not always selectedIndex(): the model's row
    // stays within the entries shown and is -1 when there are none, while selectedIndex() can
    // point past the end after the list shrinks.
    static int highlightedRow(const QuickActionModal& palette) {
        return palette.findChild<QuickActionListModel*>()->highlightedRow();
    }

    static void type(QuickActionModal& palette, const QString& text) {
        retype(*child<QLineEdit>(palette, "quickActionSearchField"), text);
    }

    // Keys go to the search field, not to the list, since that is where a user types; the arrows
    // and Return have to work from there.
    static void key(QuickActionModal& palette, Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(child<QLineEdit>(palette, "quickActionSearchField"), key);
    }

    // Empty until fillLibrary() runs. Afterwards they carry the ids the store knows, which the
    // tests use to activate a repository or mark it missing.
    LogicalFolder work;
    RepositoryItem api;
    RepositoryItem notes;
};

TEST_F(QuickActionModalTest, WithoutAnActiveRepositoryListsTheLibraryActionsAndEveryRepository) {
    // Built before the library is filled, so it shows the entries that need no repository at all.
    QuickActionModal empty(*store);
    EXPECT_EQ(titles(empty), libraryTitles);

    fillLibrary();
    QuickActionModal palette(*store);
    EXPECT_EQ(titles(palette), (libraryTitles + QStringList{"api", "notes"}));

    const PaletteItem grouped = entry(palette, "api");
    EXPECT_EQ(grouped.category, "Repositories");
    EXPECT_EQ(grouped.subtitle, "Work · main · /nonexistent/api");
    EXPECT_EQ(grouped.symbol, "briefcase.fill");
    EXPECT_EQ(grouped.tint, color(FolderTint::coral));
    EXPECT_FALSE(grouped.shortcut);
    const PaletteItem ungrouped = entry(palette, "notes");
    EXPECT_EQ(ungrouped.subtitle, "Ungrouped · draft · ~/notes");
    EXPECT_EQ(ungrouped.symbol, "folder.fill");
    EXPECT_EQ(ungrouped.tint, ForegroundStyle::secondary(palette.palette()));
}

TEST_F(QuickActionModalTest, AnActiveRepositoryAddsItsActionsToolsAndLocalBranches) {
    fillLibrary();
    store->setActiveRepositoryID(api.id);
    QuickActionModal palette(*store);
    const QStringList all = titles(palette);
    // 23 actions of the repository, 7 of the library, 2 repositories and 2 local branches make 34.
    // The blocks therefore start at rows 0, 23, 30 and 32, which the slices below depend on; a new
    // action has to move all of these numbers.
    ASSERT_EQ(all.size(), 23 + 7 + 2 + 2);
    EXPECT_EQ(all.mid(0, 9), (QStringList{"Generate AI Commit Message (" + store->selectedTemplate().shortLabel + ")",
                                          "Fetch from Origin", "Pull Current Branch", "Push Current Branch",
                                          "Create New Branch…", "Save Stash…", "Pre-Commit AI Code Review…",
                                          "Explain Working Copy Diff with AI…", "Create GitHub Pull Request…"}));
    EXPECT_EQ(all[22], "Open Repository in Preferred Editor");
    EXPECT_EQ(all.mid(23, 7), libraryTitles);
    EXPECT_EQ(all.mid(32), (QStringList{"Checkout main", "Checkout feature/login"}));

    // Texts from the repository's record as it is, and the shortcuts written the way this desktop does.
    EXPECT_EQ(entry(palette, "Pull Current Branch").subtitle, "Pull into main");
    // The 3 is the aheadCount set in fillLibrary().
    EXPECT_EQ(entry(palette, "Push Current Branch").subtitle, "Push 3 ahead commit(s)");
    EXPECT_EQ(entry(palette, "Create GitHub Pull Request…").subtitle, "Open a PR from main with optional AI description");
    EXPECT_EQ(entry(palette, "Repository Analytics…").subtitle,
              "Qt Charts commit timeline, activity cadence, contributors & languages");
    EXPECT_EQ(entry(palette, "Toggle Built-in Terminal").subtitle,
              "Open or hide KelvoGit's interactive PTY shell terminal dock");
    // An empty optional means that the entry shows no shortcut, which the last case checks.
    struct Shortcut { const char* title; std::optional<QString> text; };
    for (const Shortcut& c : {Shortcut{"Fetch from Origin", "Ctrl+Shift+F"}, Shortcut{"Save Stash…", "Ctrl+Alt+S"},
                              Shortcut{"Toggle Built-in Terminal", "Ctrl+`"}, Shortcut{"Open Repositories Library", "Ctrl+0"},
                              Shortcut{"Compare Branches / Commits…", std::nullopt}})
        EXPECT_EQ(entry(palette, c.title).shortcut, c.text) << c.title;

    const PaletteItem current = entry(palette, "Checkout main");
    EXPECT_EQ(current.category, "Branches (api)");
    EXPECT_EQ(current.subtitle, "Current HEAD");
    EXPECT_EQ(current.symbol, "checkmark.circle.fill");
    EXPECT_EQ(current.tint, StandardColors::accent(palette.palette()));
    const PaletteItem other = entry(palette, "Checkout feature/login");
    EXPECT_EQ(other.subtitle, "Switch branch · abc1234");
    EXPECT_EQ(other.symbol, "arrow.triangle.branch");

    // A remote that is not on GitHub drops the pull-request entry alone.
    store->setActiveRepositoryID(notes.id);
    // One action fewer, and no checkout entries, because `notes` has no branches: 22 + 7 + 2 = 31.
    // The palette is the same object as before, so this also shows that it follows a change of the
    // active repository.
    EXPECT_EQ(titles(palette).size(), 22 + 7 + 2);
    EXPECT_FALSE(titles(palette).contains("Create GitHub Pull Request…"));
}

TEST_F(QuickActionModalTest, TheQueryNarrowsByTitleSubtitleOrCategoryIgnoringCase) {
    fillLibrary();
    store->setActiveRepositoryID(api.id);
    QuickActionModal palette(*store);
    present(palette);
    // Taken before any typing, to compare with what a blank query shows further down.
    const qsizetype everything = palette.filteredItems().size();
    struct Case { QString query; QStringList titles; };
    // The first query shows that outer spaces and case do not count. In the last one, titles with
    // only the singular "Repository" do not hold the query, so those entries are found by subtitle
    // or category and come after the three titles that do.
    const QList<Case> cases{
        {"  FETCH ", {"Fetch from Origin"}},
        {"login", {"Checkout feature/login"}},                                   // title
        {"abc1234", {"Checkout feature/login"}},                                  // subtitle
        {"branches (api", {"Checkout main", "Checkout feature/login"}},         // category
        // titles with a word that starts with it first, then the rest in their order
        {"repositories",
         {"Scan Folder for Repositories\u2026", "Auto-Group Repositories\u2026", "Open Repositories Library",
          "Open Existing Local Repository\u2026", "Create Repository on GitHub\u2026", "Clone Remote Repository\u2026",
          "api", "notes"}},
    };
    for (const Case& c : cases) {
        type(palette, c.query);
        EXPECT_EQ(titles(palette), c.titles) << c.query.toStdString();
        EXPECT_FALSE(child<QWidget>(palette, "noCommandsFound")->isVisibleTo(&palette)) << c.query.toStdString();
    }

    // Nothing is left once the spaces are trimmed, and an empty query lets every entry through.
    type(palette, "   ");
    EXPECT_EQ(palette.filteredItems().size(), everything);

    // The trailing space is ignored in the search but kept in the message, which quotes the query
    // just as it was typed.
    type(palette, "Zebra ");
    EXPECT_TRUE(palette.filteredItems().isEmpty());
    auto* empty = child<ContentUnavailableView>(palette, "noCommandsFound");
    EXPECT_TRUE(empty->isVisibleTo(&palette));
    EXPECT_FALSE(child<QListView>(palette, "quickActionList")->isVisibleTo(&palette));
    EXPECT_EQ(empty->title(), "No Commands Found");
    EXPECT_EQ(empty->description(), "No repositories, branches, or Git actions match \u201CZebra \u201D.");
}

// What people type is the start of a word of what they want: those titles come first, then titles that
// hold the text elsewhere, then entries where only the subtitle or the category holds it.
TEST_F(QuickActionModalTest, TitlesWithAWordStartingWithTheQueryComeFirst) {
    fillLibrary();
    store->setActiveRepositoryID(api.id);
    QuickActionModal palette(*store);
    present(palette);
    struct Case { QString query; QStringList inOrder; };
    // No word starts with "ack", so that case compares the two lower ranks: "Stacked" holds it
    // inside the title, while the title of the LFS entry does not hold it at all.
    const QList<Case> cases{
        {"sta", {"Save Stash\u2026", "Stacked Branches & Restack\u2026", "Pre-Commit AI Code Review\u2026"}},
        {"STA", {"Save Stash\u2026", "Stacked Branches & Restack\u2026"}},
        {"login", {"Checkout feature/login"}},
        {"ack", {"Stacked Branches & Restack\u2026", "Git LFS Manager\u2026"}},
    };
    for (const Case& c : cases) {
        type(palette, c.query);
        const QStringList shown = titles(palette);
        // Checks relative order only, so other entries may stand between the expected ones. A
        // title that is not shown gives -1, which is never greater than `previous`, so it fails
        // here too.
        qsizetype previous = -1;
        for (const QString& title : c.inOrder) {
            const qsizetype at = shown.indexOf(title);
            EXPECT_GT(at, previous) << c.query.toStdString() << ": " << title.toStdString() << " in "
                                    << shown.join(" | ").toStdString();
            previous = at;
        }
    }
    type(palette, "sta");
    const QStringList shown = titles(palette);
    // An ASSERT, because at(2) below needs a third entry to exist.
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.mid(0, 2), (QStringList{"Save Stash\u2026", "Stacked Branches & Restack\u2026"}));
    EXPECT_TRUE(shown.at(2).startsWith("Generate AI Commit Message")) << "its subtitle says \"staged\"";
    key(palette, Qt::Key_Return);
    EXPECT_TRUE(store->isNewStashSheetPresented()) << "Return runs the first, best match";
}

// Typing narrows what was built; the entries themselves follow the store while the palette is open, under
// the query that stands.
TEST_F(QuickActionModalTest, WhileAQueryStandsTheEntriesFollowTheStore) {
    fillLibrary();
    QuickActionModal palette(*store);
    present(palette);
    type(palette, "notes");
    EXPECT_EQ(titles(palette), QStringList{"notes"});
    EXPECT_EQ(palette.filteredItems().first().subtitle, "Ungrouped \u00b7 draft \u00b7 ~/notes");

    // Nothing is typed again here: the entry must change under the standing query, with the
    // missing folder taking the place of the branch name "draft".
    store->setMissingRepositoryIDs({notes.id});
    ASSERT_EQ(titles(palette), QStringList{"notes"});
    EXPECT_EQ(palette.filteredItems().first().subtitle, "Ungrouped \u00b7 Folder Missing \u00b7 ~/notes");

    const RepositoryItem more{.name = "release-notes", .localPath = "~/release-notes", .currentBranch = "main"};
    store->setRepositories({api, notes, more});
    // The hyphen ends a word, so "notes" starts a word in both titles. They rank alike and keep
    // the order of the store.
    EXPECT_EQ(titles(palette), (QStringList{"notes", "release-notes"}));
    type(palette, "release");
    EXPECT_EQ(titles(palette), QStringList{"release-notes"});
}

TEST_F(QuickActionModalTest, ArrowsMoveTheHighlightWithinTheListAndTypingResetsIt) {
    QuickActionModal palette(*store);
    present(palette);
    EXPECT_EQ(highlightedRow(palette), 0);
    key(palette, Qt::Key_Up);
    EXPECT_EQ(palette.selectedIndex(), 0);
    key(palette, Qt::Key_Down, 2);
    EXPECT_EQ(highlightedRow(palette), 2);
    // From row 2, ten more steps would reach 12; the highlight stops at 6 and does not wrap
    // around.
    key(palette, Qt::Key_Down, 10);
    EXPECT_EQ(palette.selectedIndex(), 6);  // stops on the last of the seven
    EXPECT_EQ(highlightedRow(palette), 6);

    type(palette, "o");
    EXPECT_EQ(palette.selectedIndex(), 0);
    EXPECT_EQ(highlightedRow(palette), 0);

    // With no entries the model has no row to highlight, yet selectedIndex() stays at 0, and
    // neither arrow may move it.
    type(palette, "nothing matches this");
    key(palette, Qt::Key_Down);
    EXPECT_EQ(palette.selectedIndex(), 0);
    EXPECT_EQ(highlightedRow(palette), -1);
    key(palette, Qt::Key_Up);
    EXPECT_EQ(palette.selectedIndex(), 0);
}

TEST_F(QuickActionModalTest, ReturnRunsTheHighlightedEntryAndCloses) {
    QuickActionModal palette(*store);
    present(palette);
    // One step down lands on row 1, the folder scan, so the result cannot come from the default
    // first row.
    key(palette, Qt::Key_Down);
    key(palette, Qt::Key_Return);
    EXPECT_TRUE(store->isScanRepositoriesSheetPresented());
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(palette.result(), QDialog::Accepted);
}

TEST_F(QuickActionModalTest, ReturnWithNoMatchDoesNothingAndEscapeCloses) {
    QuickActionModal palette(*store);
    present(palette);
    type(palette, "zzz");
    // With no entry to run, Return must not close the palette either; it stays open for another
    // query.
    key(palette, Qt::Key_Return);
    EXPECT_TRUE(palette.isVisible());

    key(palette, Qt::Key_Escape);
    EXPECT_FALSE(palette.isVisible());
    EXPECT_EQ(palette.result(), QDialog::Rejected);
    EXPECT_FALSE(store->isScanRepositoriesSheetPresented());
}

TEST_F(QuickActionModalTest, AListThatShrinksUnderTheHighlightHighlightsAndRunsItsLastEntry) {
    fillLibrary();
    QuickActionModal palette(*store);
    present(palette);
    // Rows 0 to 6 are the library actions, "api" is 7 and "notes" is 8.
    key(palette, Qt::Key_Down, 8);  // the second repository, "notes"
    EXPECT_EQ(highlightedRow(palette), 8);

    store->setRepositories({api});
    // The stored index stays at 8 although only rows 0 to 7 are left. The highlight falls back to
    // 7, and Return has to run that entry, the one the user sees marked, not look up row 8.
    EXPECT_EQ(palette.selectedIndex(), 8);
    EXPECT_EQ(highlightedRow(palette), 7);
    key(palette, Qt::Key_Return);
    EXPECT_EQ(store->activeRepositoryID(), api.id);
}

TEST_F(QuickActionModalTest, AClickRunsTheRowClickedNotTheHighlightedOne) {
    QuickActionModal palette(*store);
    present(palette);
    auto* list = child<QListView>(palette, "quickActionList");
    // The highlight is still on row 0 while the click goes to row 2. visualRect() answers in
    // viewport coordinates, so the click is sent to the viewport and not to the list itself.
    const QRect row = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(store->isAutoGroupSheetPresented());
    EXPECT_FALSE(store->isScanRepositoriesSheetPresented());
    EXPECT_FALSE(palette.isVisible());
}

TEST_F(QuickActionModalTest, TheHighlightedRowIsAlwaysScrolledIntoView) {
    QList<RepositoryItem> many;
    for (int i = 0; i < 60; ++i)
        many.append(RepositoryItem{.name = QStringLiteral("repo-%1").arg(i), .localPath = "/nonexistent"});
    // 60 repositories after 7 library actions make 67 rows, far more than the palette can show at
    // once, with 66 as the last.
    store->setRepositories(many);
    QuickActionModal palette(*store);
    present(palette);
    auto* list = child<QListView>(palette, "quickActionList");
    // The whole row has to lie inside the viewport; one cut off at an edge does not count.
    const auto inView = [&] {
        const QRect row = list->visualRect(list->model()->index(highlightedRow(palette), 0));
        return list->viewport()->rect().contains(row);
    };
    key(palette, Qt::Key_Down, 40);
    EXPECT_EQ(highlightedRow(palette), 40);
    EXPECT_TRUE(inView());
    // 40 + 100 would pass the end, so the highlight stops at 66; going up 30 from there leads to
    // row 36 and scrolls the other way.
    key(palette, Qt::Key_Down, 100);
    EXPECT_EQ(highlightedRow(palette), 66);
    EXPECT_TRUE(inView());
    key(palette, Qt::Key_Up, 30);
    EXPECT_TRUE(inView());

    // The list was scrolled far down, so putting the highlight back on row 0 has to bring the view
    // back to the top as well.
    type(palette, "repo");
    EXPECT_EQ(highlightedRow(palette), 0);
    EXPECT_TRUE(inView());
}

}  // namespace
