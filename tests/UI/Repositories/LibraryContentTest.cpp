// The library's content area: which view it shows, the folder sections and their collapsing, rows and
// cards that open or star, their menus, the scroll position rule, and the welcome view's buttons.

#include "LibraryTestSupport.h"

#include <QPushButton>
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/Repositories/FolderBatchMenus.h"
#include "UI/Repositories/LibraryContentGeometry.h"
#include "UI/Repositories/RepositorySortOrder.h"

#include <QScrollBar>

namespace {

class LibraryContent : public LibraryTest {
protected:
    // The list's lines: "## title count" for headers, a row's name, or "[a, b]" for a line of cards.
    QStringList lines() const {
        // Turns the model into short text in display order, so one comparison covers grouping,
        // sorting, collapsing and layout together.
        QStringList result;
        const LibraryContentModel& model = list().contentModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            const LibraryContentLine& line = model.line(row);
            QStringList names;
            for (const RepositoryItem& repository : line.repositories) names.append(repository.name);
            switch (line.kind) {
            case LibraryContentLine::Kind::sectionHeader:
                // The number comes from the section and not from the lines below it, so a
                // collapsed section still reads "## Work 2" with nothing listed under it.
                result.append("## " + model.section(line.section).title + " " +
                              QString::number(model.section(line.section).repos.size()));
                break;
            // A row line must carry a repository, as first() may not be called on an empty list.
            case LibraryContentLine::Kind::row: result.append(names.first()); break;
            case LibraryContentLine::Kind::cardLine: result.append("[" + names.join(", ") + "]"); break;
            }
        }
        return result;
    }

    // Mouse events of a scroll area go to its viewport, so the point must be in viewport
    // coordinates, as the rectangles from the list are.
    void clickAt(const QPoint& point) { QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, point); }

    // Google Test builds a new fixture for each test, so these folders are made anew each time.
    // They reach the store only when a test passes them to setLogicalFolders().
    LogicalFolder work{.name = "Work", .symbolName = "briefcase"};
    LogicalFolder side{.name = "Side"};
};

TEST_F(LibraryContent, ShowsTheWelcomeViewForAnEmptyLibraryExceptOnTheHostingTabs) {
    store->setLogicalFolders({work});
    // Having a folder, and even a filter on it, does not count as content: without repositories
    // the welcome view still wins.
    store->setLibraryFilter(LibraryFilter::folder(work.id));
    show();
    EXPECT_EQ(view->shownContent()->objectName(), "libraryWelcomeView");
    // The hosting tabs are whatever their slots build.
    const QStringList ownViews{"libraryWelcomeView", "libraryNoMatches", "libraryContentList"};
    store->setLibraryFilter(LibraryFilter::github());
    QWidget* github = view->shownContent();
    EXPECT_FALSE(ownViews.contains(github->objectName()));
    store->setLibraryFilter(LibraryFilter::gitlab());
    EXPECT_FALSE(ownViews.contains(view->shownContent()->objectName()));
    // Comparing the widgets themselves shows that the two hosting tabs are separate views and not
    // one view filled twice.
    EXPECT_NE(view->shownContent(), github);
    store->setLibraryFilter(LibraryFilter::all());
    // The first repository is enough to replace the welcome view with the list, with no further
    // call on the view.
    store->setRepositories({repositoryNamed("kelvo")});
    EXPECT_EQ(view->shownContent(), &list());
}

TEST_F(LibraryContent, WelcomeButtonsRaiseTheirSheets) {
    show();
    struct Case {
        const char* button;
        // The getters return const bool&, and a pointer to member must match that type exactly; a
        // getter that returns plain bool would not compile here.
        const bool& (WorkspaceStore::*flag)() const;
    };
    for (const Case& c : {Case{"welcomeScan", &WorkspaceStore::isScanRepositoriesSheetPresented},
                          Case{"welcomeClone", &WorkspaceStore::isCloneSheetPresented},
                          Case{"welcomeCreateOnGitHub", &WorkspaceStore::isCreateGitHubRepoSheetPresented},
                          Case{"welcomeNewFolder", &WorkspaceStore::isNewFolderSheetPresented}}) {
        auto* button = view->findChild<QPushButton*>(c.button);
        // Stops the test before a missing button would be dereferenced.
        ASSERT_NE(button, nullptr) << c.button;
        // Checking for false first proves that this click raised the flag. Each case has its own
        // flag, so the sheets need no closing in between. The raw pointer is taken because smart
        // pointers offer no ->* of their own.
        EXPECT_FALSE((store.get()->*c.flag)()) << c.button;
        button->click();
        EXPECT_TRUE((store.get()->*c.flag)()) << c.button;
    }
}

TEST_F(LibraryContent, SectionsFollowTheFoldersAndCollapse) {
    RepositoryItem dirty = repositoryNamed("b-dirty", work.id);
    dirty.workingCopyFiles = {FileChange{.path = "x"}};
    store->setLogicalFolders({work, side});
    // Side has no repositories and so gets no header, while the repository without a folder goes
    // under "Ungrouped" at the end.
    store->setRepositories({dirty, repositoryNamed("loose"), repositoryNamed("a-work", work.id)});
    show();
    EXPECT_EQ(lines(), (QStringList{"## Work 2", "a-work", "b-dirty", "## Ungrouped 1", "loose"}));

    // Section 0 is Work. A click anywhere on its header that is not on a control toggles it, and
    // the centre is such a place.
    clickAt(list().sectionHeaderRect(0).center());
    EXPECT_EQ(lines(), (QStringList{"## Work 2", "## Ungrouped 1", "loose"}));
    // The collapse is remembered under the section's id and not its position, so it stays with the
    // folder when sections move.
    EXPECT_TRUE(view->viewState().collapsedGroupKeys().contains(list().contentModel().section(0).id));
    // The collapse outlives a change of sort order and of layout.
    view->viewState().setSortOrderText(rawValue(RepositorySortOrder::nameDescending));
    // Work is still collapsed after both changes, while the open section already shows its
    // repository as a card.
    store->setLibraryUsesGrid(true);
    EXPECT_EQ(lines(), (QStringList{"## Work 2", "## Ungrouped 1", "[loose]"}));
    // Opening the section again shows that the new order was applied meanwhile: b-dirty now comes
    // before a-work. Both cards fit on one line, hence a single pair of brackets.
    clickAt(list().sectionHeaderRect(0).center());
    EXPECT_EQ(lines(), (QStringList{"## Work 2", "[b-dirty, a-work]", "## Ungrouped 1", "[loose]"}));
}

TEST_F(LibraryContent, FlatLayoutsWhereGroupingDoesNotApply) {
    store->setLogicalFolders({work});
    store->setRepositories({repositoryNamed("b", work.id), repositoryNamed("a", work.id), repositoryNamed("c")});
    // A folder filter lists just that folder's repositories, so "c" is missing and a header would
    // only repeat the filter.
    store->setLibraryFilter(LibraryFilter::folder(work.id));
    show();
    EXPECT_EQ(lines(), (QStringList{"a", "b"})) << "one folder's repositories, sorted, with no section";
    // With grouping still on, the "all" filter would give sections, because a folder exists.
    view->viewState().setGroupByFolder(false);
    store->setLibraryFilter(LibraryFilter::all());
    store->setLibraryUsesGrid(true);
    // The model's column count has to agree with the geometry for the current viewport width, or
    // the card lines would not match the places where cards are drawn and hit.
    EXPECT_EQ(list().contentModel().gridColumns(), LibraryContentGeometry::gridColumns(list().viewport()->width(), false));
    EXPECT_GE(list().contentModel().gridColumns(), 2);
}

TEST_F(LibraryContent, AClickOpensTheRepositoryAndTheRowMarksTheActiveOne) {
    const RepositoryItem kelvo = repositoryNamed("kelvo");
    store->setRepositories({kelvo, repositoryNamed("other")});
    show();
    // The rectangle is asked for by id, so the click does not depend on where sorting puts the
    // row.
    clickAt(list().repositoryRect(kelvo.id).center());
    EXPECT_EQ(store->activeRepositoryID(), kelvo.id);
    // One click does two things: it makes the repository active and leaves the library for the
    // workspace.
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoryWorkspace);
    EXPECT_TRUE(list().contentModel().isActive(kelvo));
    EXPECT_FALSE(list().contentModel().isActive(store->repositories()[1]));
}

TEST_F(LibraryContent, TheStarIsHitApartFromTheRestOfTheRowAndCard) {
    const RepositoryItem kelvo = repositoryNamed("kelvo");
    store->setRepositories({kelvo});
    show();
    // Both layouts go through the same checks, as the row and the card place their star with
    // different functions.
    for (const bool grid : {false, true}) {
        store->setLibraryUsesGrid(grid);
        // Has to be read again after the layout switch, because the same repository now occupies
        // another rectangle.
        const QRect rect = list().repositoryRect(kelvo.id);
        const QRectF star = grid ? LibraryContentGeometry::cardStarRect(rect) : LibraryContentGeometry::rowStarRect(rect);
        EXPECT_EQ(list().hitAt(star.center().toPoint()).kind, LibraryContentListView::Hit::Kind::star) << grid;
        // The centre lies outside the star in both layouts, so a click there opens the repository
        // and leaves the favourite alone.
        const auto body = list().hitAt(rect.center());
        EXPECT_EQ(body.kind, LibraryContentListView::Hit::Kind::repository) << grid;
        EXPECT_EQ(body.isCard, grid);
    }
}

TEST_F(LibraryContent, RowAndCardMenus) {
    RepositoryItem kelvo = repositoryNamed("kelvo", work.id);
    // Makes the row menu offer "Remove from Favorites"; the other repository gets "Add to
    // Favorites" below.
    kelvo.isFavorite = true;
    store->setLogicalFolders({work, LogicalFolder{.name = "R&D"}});
    store->setRepositories({kelvo, repositoryNamed("other")});
    show();

    std::unique_ptr<QMenu> row(view->repositoryMenu(kelvo, false));
    // The folder is named "R&D", but a single & in a Qt menu marks a shortcut letter and is not
    // drawn. The title therefore needs "&&" to show one.
    EXPECT_EQ(describe(*row), (QStringList{"Open Repository", "Remove from Favorites", "-", "Move to Folder >", "  Work",
                                           "  R&&D", "  -", "  Remove from Folder", "-", "Remove from KelvoGit"}));
    EXPECT_EQ(item(*row, "Remove from KelvoGit")->objectName(), "destructiveAction");
    std::unique_ptr<QMenu> card(view->repositoryMenu(kelvo, true));
    // The card's menu has neither the favourite item nor the one that removes the repository from
    // the app.
    EXPECT_EQ(describe(*card), (QStringList{"Open Repository", "Move to Folder >", "  Work", "  R&&D", "  -", "  Remove from Folder"}));
    // A repository in no folder has none to leave.
    for (const bool isCard : {false, true}) {
        std::unique_ptr<QMenu> plain(view->repositoryMenu(store->repositories()[1], isCard));
        // Without a folder to leave, both the separator and "Remove from Folder" go away. The
        // submenu itself is described here, so its lines are not indented.
        EXPECT_EQ(describe(*item(*plain, "Move to Folder")->menu()), (QStringList{"Work", "R&&D"})) << isCard;
        if (!isCard) {
            EXPECT_TRUE(item(*plain, "Add to Favorites"));
        }
    }

    item(*card, "Open Repository")->trigger();
    EXPECT_EQ(store->activeRepositoryID(), kelvo.id);
    // Only the repository the menu was built for goes; the other one stays in the store.
    item(*row, "Remove from KelvoGit")->trigger();
    ASSERT_EQ(store->repositories().size(), 1);
    EXPECT_EQ(store->repositories()[0].name, "other");
}

TEST_F(LibraryContent, SortChangesScrollToTopAndSearchKeepsThePlace) {
    QList<RepositoryItem> many;
    // The index is padded to two digits, as in "repo-07", so sorting by name gives the numeric
    // order.
    for (int index = 0; index < 60; ++index) many.append(repositoryNamed(QString("repo-%1").arg(index, 2, 10, QChar('0'))));
    store->setRepositories(many);
    // A low window makes sixty rows overflow, which the scroll checks depend on.
    show(QSize(1000, 500));
    QScrollBar* bar = list().verticalScrollBar();
    // A scroll bar clamps its value to the maximum, so with less room than this the 300 set next
    // would not hold.
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(300);
    // All sixty names contain this text, so the content keeps its height and any jump would come
    // from the search itself.
    store->setLibrarySearchQuery("repo");
    EXPECT_EQ(bar->value(), 300);
    // The sort order is part of the scroll identity, so changing it starts the list again from the
    // top; the new order is also saved in the settings.
    view->viewState().setSortOrderText(rawValue(RepositorySortOrder::nameDescending));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(QSettings().value("kelvo.library.sortOrder").toString(), rawValue(RepositorySortOrder::nameDescending));
}

TEST_F(LibraryContent, SectionBatchMenusStayOnWhileAFolderBatchRuns) {
    store->setLogicalFolders({work});
    store->setRepositories({repositoryNamed("a", work.id)});
    show();
    // The centre of the header's menu button must be hit as the menu, since a hit on the plain
    // header would collapse the section.
    const QPoint menuButton = LibraryContentGeometry::sectionMenuRect(list().sectionHeaderRect(0)).center().toPoint();
    EXPECT_EQ(list().hitAt(menuButton).kind, LibraryContentListView::Hit::Kind::sectionMenu);

    std::unique_ptr<QMenu> idle(FolderBatchMenus::sectionMenu(*store, work, nullptr));
    EXPECT_EQ(describe(*idle), (QStringList{"Fetch All in Work", "Pull All Clean Repos", "-", "Open All in Tabs",
                                            "Switch / Create Branch\u2026"}));
    item(*idle, "Switch / Create Branch\u2026")->trigger();
    EXPECT_EQ(store->batchBranchTargetFolder(), work);

    store->setIsRunningFolderBatch(true);
    std::unique_ptr<QMenu> running(FolderBatchMenus::sectionMenu(*store, work, nullptr));
    // describe() marks disabled items with "~", so equal lists mean that every item is still
    // enabled during the batch.
    EXPECT_EQ(describe(*running), describe(*idle)) << "another folder's batch may start meanwhile";
}

}  // namespace

namespace {

TEST_F(LibraryContent, AnEmptyFolderSaysItIsEmptyAndAFruitlessSearchThatNothingMatches) {
    store->setLogicalFolders({work, side});
    store->setRepositories({repositoryNamed("kelvo", work.id)});
    // The library itself is not empty, so the welcome view does not apply and the empty folder
    // gets its own message.
    store->setLibraryFilter(LibraryFilter::folder(side.id));
    show();
    const auto* message = view->findChild<ContentUnavailableView*>("libraryNoMatches");
    // Asserted, so that the title is read only when this view is the one on show.
    ASSERT_EQ(view->shownContent(), message);
    EXPECT_EQ(message->title(), "This Folder Is Empty");

    store->setLibraryFilter(LibraryFilter::folder(work.id));
    // This folder does hold a repository, so the search is what empties the list, and the same
    // view changes its title accordingly.
    store->setLibrarySearchQuery("nothing like it");
    ASSERT_EQ(view->shownContent(), message);
    EXPECT_EQ(message->title(), "No Matching Repositories");
}

}  // namespace
