/*
 * Runs the GitLab account, list, detail and creation widgets against the fixture's store and
 * checks what they show. Most tests build a widget, call a store setter and read named children
 * straight away, so the widgets are held to updating within the setter call; only the failed merge
 * request creation waits for events. Control also runs the other way: a click on a row sets the
 * store's selection, and showing another request empties the store's review data. The address and
 * filter helpers are static and are tested without a widget.
 */
#include "GitLabViewTestSupport.h"

#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/GitLab/CreateGitLabProjectSheet.h"
#include "UI/GitLab/CreateMergeRequestSheet.h"
#include "UI/GitLab/GitLabAccountView.h"
#include "UI/GitLab/GitLabProjectListModel.h"
#include "UI/GitLab/MergeRequestDetailView.h"
#include "UI/GitLab/MergeRequestListView.h"
#include "UI/Review/PRInlineReviewView.h"
#include "UI/Review/ReviewDiffCanvas.h"
#include "UI/Sheets/SegmentedControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using GitLabViews = GitLabViewTest;

// Takes the first stacked widget found below the view and returns its current page, or null when
// there is no stack. Tests tell the pages apart by object name.
QWidget* shownPage(const QWidget& view) {
    const auto* stack = view.findChild<QStackedWidget*>();
    return stack ? stack->currentWidget() : nullptr;
}

}  // namespace

TEST_F(GitLabViews, AccountViewSwitchesCardsAndGuardsItsButtons) {
    GitLabAccountView view(*store);
    auto* connect = child<QPushButton>(view, "connectButton");
    auto* token = child<QLineEdit>(view, "tokenField");
    EXPECT_FALSE(connect->isEnabled());
    // Whitespace alone counts as no token, line breaks included, while the padded token below is
    // accepted.
    token->setText(" \n ");
    EXPECT_FALSE(connect->isEnabled()) << "a blank token cannot connect";
    token->setText(" glpat-x ");
    EXPECT_TRUE(connect->isEnabled());
    // The token field still holds a usable token here, so it is the sign-in in progress that turns
    // both buttons off.
    store->setIsSigningInGitLab(true);
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_FALSE(child<QPushButton>(view, "glabButton")->isEnabled());
    store->setIsSigningInGitLab(false);

    // This user has no name, so the display name falls back to the username "a" and the initials
    // to its one letter, "A". A longer single word gives its first two letters: "bob" becomes
    // "BO".
    store->setGitlabUser(GitLabUser{.id = 1, .username = "a"});
    store->setGitlabProjects({GitLabProject{.id = 1}});
    EXPECT_EQ(child<QLabel>(view, "avatarInitials")->text(), QStringLiteral("A"));
    EXPECT_EQ(child<QLabel>(view, "accountDisplayName")->text(), QStringLiteral("a"));
    EXPECT_EQ(child<QLabel>(view, "accountConnectedLine")->text(),
              QStringLiteral("Connected to https://forge.example \u00B7 1 projects loaded"));
    EXPECT_EQ(GitLabAccountView::initials("bob"), QStringLiteral("BO"));
}

// The address holds a %1 of its own. If it were put into the text by one arg() call and the count
// by a later one, the later call would replace that %1 with 2 and spoil the address.
TEST_F(GitLabViews, AccountViewShowsAnInstanceAddressWithPercentSignsAsItIs) {
    GitLabKeychainStore::setBaseURLString("https://forge.example/git%2Fhub%1");
    GitLabAccountView view(*store);
    signIn();
    store->setGitlabProjects({GitLabProject{.id = 1}, GitLabProject{.id = 2}});
    EXPECT_EQ(child<QLabel>(view, "accountConnectedLine")->text(),
              QStringLiteral("Connected to https://forge.example/git%2Fhub%1 \u00B7 2 projects loaded"));
}

TEST_F(GitLabViews, TokenPageFollowsTheTypedInstance) {
    for (const auto& [typed, page] : {std::pair{"", "https://gitlab.com"}, std::pair{"  \n", "https://gitlab.com"},
                                      std::pair{"https://forge.example/", "https://forge.example"},
                                      std::pair{"https://forge.example//", "https://forge.example/"}})
        EXPECT_EQ(GitLabAccountView::tokenPageURL(typed), QString::fromUtf8(page) + "/-/user_settings/personal_access_tokens")
            << typed;
}

TEST_F(GitLabViews, ListShowsWhatTheStoreHolds) {
    MergeRequestListView view(*store);
    view.resize(360, 500);
    EXPECT_EQ(shownPage(view)->objectName(), QStringLiteral("mergeRequestAccountPage"));
    EXPECT_FALSE(child<QPushButton>(view, "newMergeRequestButton")->isEnabled());

    signIn();
    // The filter's value goes into the sentence as it is, which gives "No all merge requests", and
    // it also selects the picker's segment at index 3.
    store->setMrFilterState("all");
    auto* empty = child<ContentUnavailableView>(view, "noMergeRequests");
    EXPECT_EQ(shownPage(view), empty);
    EXPECT_EQ(empty->description(), QStringLiteral("No all merge requests found for team/kelvo."));
    EXPECT_EQ(child<SegmentedControl>(view, "mergeRequestStatePicker")->currentIndex(), 3);

    // The loading page appears only because there are no rows yet. The flag is still set when the
    // two requests arrive, and the list page replaces it all the same.
    store->setIsLoadingMRs(true);
    EXPECT_EQ(shownPage(view)->objectName(), QStringLiteral("mergeRequestsLoading"));
    store->setMergeRequests({mergeRequest(101, "One"), mergeRequest(102, "Two")});
    EXPECT_EQ(shownPage(view)->objectName(), QStringLiteral("mergeRequestList")) << "rows stay while reloading";

    auto* list = child<QListView>(view, "mergeRequestList");
    // The view must be shown before the row is measured, since visualRect() depends on the list
    // having been laid out.
    view.show();
    // Row 1 is the second request, so the click must store its id, 102, and not its iid, 2.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(store->selectedMRID(), 102);

    // The remote's host is now gitlab.com while the instance is still forge.example. That mismatch
    // alone changes the page, although the user stays signed in and the rows are still held.
    store->mutateRepositories([](QList<RepositoryItem>& items) { items[0].remoteURL = "https://gitlab.com/team/kelvo"; });
    EXPECT_EQ(shownPage(view)->objectName(), QStringLiteral("notGitLabRepository"));
    EXPECT_FALSE(child<QPushButton>(view, "newMergeRequestButton")->isEnabled());
}

TEST_F(GitLabViews, DetailShowsStateConflictsAndTheMergeRow) {
    MergeRequestDetailView view(*store);
    EXPECT_EQ(shownPage(view)->objectName(), QStringLiteral("noMergeRequestSelected"));

    GitLabMergeRequest request = mergeRequest(101, "Move the lanes");
    request.hasConflicts = true;
    // Nothing is selected explicitly: putting a request in the list is enough for the detail view
    // to show it.
    store->setMergeRequests({request});
    EXPECT_EQ(child<CapsuleBadge>(view, "mergeRequestStateBadge")->text(), QStringLiteral("Opened"));
    // isHidden() is used because the view is never shown: isVisible() would be false for every
    // child, whereas isHidden() tells whether this widget itself was hidden.
    EXPECT_FALSE(child<QWidget>(view, "mergeRequestConflictsBadge")->isHidden());
    EXPECT_FALSE(child<QWidget>(view, "mergeRequestMergeRow")->isHidden());
    EXPECT_FALSE(child<QPushButton>(view, "mergeMergeRequestButton")->isEnabled());

    request.state = "merged";
    // An unknown conflict state hides the badge, and a description of whitespace alone is treated
    // as missing.
    request.hasConflicts = std::nullopt;
    request.description = " \n ";
    store->setMergeRequests({request});
    EXPECT_EQ(child<CapsuleBadge>(view, "mergeRequestStateBadge")->text(), QStringLiteral("Merged"));
    EXPECT_TRUE(child<QWidget>(view, "mergeRequestConflictsBadge")->isHidden());
    EXPECT_TRUE(child<QWidget>(view, "mergeRequestMergeRow")->isHidden());
    EXPECT_EQ(child<QLabel>(view, "mergeRequestDescription")->text(), QStringLiteral("No description provided."));

    QList<GitLabPipeline> pipelines;
    // Seven pipelines are more than the view lists, so the row count must equal the limit. Raise
    // the seven if the limit ever grows beyond it.
    for (int id = 1; id <= 7; ++id) pipelines.append(GitLabPipeline{.id = id, .status = "canceled"});
    store->setSelectedMRPipelines(pipelines);
    EXPECT_EQ(view.findChildren<QWidget*>("pipelineRow").size(), MergeRequestDetailView::shownPipelineLimit);
    store->setSelectedMRPipelines({});
    EXPECT_TRUE(child<QWidget>(view, "mergeRequestPipelines")->isHidden());

    // Another request shown: its review data starts empty.
    store->setMrChangedFiles({PRChangedFile{.filename = "a"}});
    EXPECT_EQ(child<SegmentedControl>(view, "mergeRequestTabs")->titles().value(1),
              QStringLiteral("Files Changed & Review (1)"));
    EXPECT_EQ(child<SegmentedControl>(view, "mergeRequestTabs")->accessibleName(), QStringLiteral("MR Section"));
    // Request 102 takes the place of 101 in the view, and that change of request is what clears
    // the file set above.
    store->setMergeRequests({mergeRequest(102, "Other")});
    EXPECT_TRUE(store->mrChangedFiles().isEmpty());
}

TEST_F(GitLabViews, TheReviewTabHoldsAFreshPaneFedByTheStore) {
    MergeRequestDetailView view(*store);
    view.resize(900, 600);
    view.show();
    store->setMergeRequests({mergeRequest(101, "Move the lanes")});
    auto* tabs = child<SegmentedControl>(view, "mergeRequestTabs");
    // The pane does not exist until its tab is chosen, and choosing the tab creates it within the
    // call.
    EXPECT_EQ(view.findChild<PRInlineReviewView*>(), nullptr);
    tabs->setCurrentIndex(1);
    auto* pane = view.findChild<PRInlineReviewView*>();
    ASSERT_NE(pane, nullptr);
    store->setMrChangedFiles({PRChangedFile{.filename = "src/a.c", .patch = "@@ -1 +1 @@\n-a\n+b"}});
    store->setMrReviewComments({PRReviewComment{.id = "1", .path = "src/a.c", .line = 1, .side = "LEFT"}});
    EXPECT_EQ(pane->selectedFilePath(), QStringLiteral("src/a.c"));
    EXPECT_FALSE(pane->diffCanvas()->threadRect(pane->diffCanvas()->lineKeys()[0]).isEmpty());
    // The lookup follows with no turn of the event loop between, so a pane merely queued for
    // deletion while still a child of the view would be found.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(view.findChild<PRInlineReviewView*>(), nullptr) << "leaving the tab drops the pane";
}

TEST_F(GitLabViews, CreateMergeRequestSheetPresetsAndStaysOpenOnFailure) {
    store->mutateRepositories([](QList<RepositoryItem>& items) {
        // `main` exists only as a remote branch and `master` is local, so the target is preset to
        // `master`. The title comes from the commit's subject. Both must be in the store before
        // the sheet is built, as they are read right after.
        items[0].branches = {Branch{.name = "main", .isRemote = true}, Branch{.name = "master"}};
        items[0].commits = {Commit{.subject = "Move the lanes"}};
    });
    CreateMergeRequestSheet sheet(*store);
    EXPECT_EQ(child<QLineEdit>(sheet, "targetBranchField")->text(), QStringLiteral("master"));
    EXPECT_EQ(child<QLineEdit>(sheet, "mergeRequestTitleField")->text(), QStringLiteral("Move the lanes"));
    auto* create = child<QPushButton>(sheet, "createMergeRequestButton");
    child<QLineEdit>(sheet, "mergeRequestTitleField")->setText("  ");
    EXPECT_FALSE(create->isEnabled());
    child<QLineEdit>(sheet, "mergeRequestTitleField")->setText("T");
    sheet.show();
    create->click();  // no token: the store says so and nothing is created
    // ASSERT stops the test here if no toast comes, because last() must not be called on an empty
    // list. The button is waited for separately, so nothing assumes that both happen in the same
    // turn.
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, QStringLiteral("Sign in to GitLab first"));
    ASSERT_TRUE(waitFor([&] { return create->isEnabled(); }));
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(GitLabViews, CreateProjectSheetTurnsIntoTheFormOnSignIn) {
    CreateGitLabProjectSheet sheet(*store);
    EXPECT_FALSE(child<QWidget>(sheet, "GitLabAccountView")->isHidden());
    EXPECT_TRUE(child<QWidget>(sheet, "createProjectForm")->isHidden());
    signIn();
    EXPECT_FALSE(child<QWidget>(sheet, "createProjectForm")->isHidden());
    // The picker's parent is checked, so that whatever shares its row goes with it when there are
    // no groups.
    EXPECT_TRUE(child<QWidget>(sheet, "namespacePicker")->parentWidget()->isHidden()) << "no groups, no picker";
    auto* name = child<QLineEdit>(sheet, "projectNameField");
    auto* create = child<QPushButton>(sheet, "createProjectButton");
    EXPECT_FALSE(create->isEnabled());
    // The second mode publishes the active repository and fills in its name, which is what enables
    // the button.
    child<SegmentedControl>(sheet, "createProjectModePicker")->setCurrentIndex(1);
    EXPECT_EQ(name->text(), QStringLiteral("kelvo"));
    // The doubled ampersand is painted as one; a single one would be taken as a shortcut marker.
    EXPECT_EQ(create->text(), QStringLiteral("Create && Publish"));
    EXPECT_TRUE(create->isEnabled());
    // A running git operation turns the button off even though the name is still valid. The token
    // is a local, so it is destroyed when the test body ends, before TearDown gives up the store.
    GitOperationToken busy = store->beginGitOperation();
    EXPECT_FALSE(create->isEnabled());
}

TEST_F(GitLabViews, ProjectTabFiltersByVisibilityAndSearch) {
    const QList<GitLabProject> projects{
        GitLabProject{.id = 1, .pathWithNamespace = "team/app", .visibility = "public"},
        GitLabProject{.id = 2, .pathWithNamespace = "team/tools", .description = "Build APP helpers"},
        GitLabProject{.id = 3, .pathWithNamespace = "me/notes", .visibility = "internal"},
    };
    const auto ids = [](const QList<GitLabProject>& shown) {
        QList<qint64> result;
        for (const GitLabProject& project : shown) result << project.id;
        return result;
    };
    EXPECT_EQ(ids(GitLabProjectListModel::filtered(projects, 0, {})), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(ids(GitLabProjectListModel::filtered(projects, 1, {})), (QList<qint64>{1}));
    // Filter 2 keeps whatever is not public, so project 2, with no visibility given, is listed
    // beside the internal one.
    EXPECT_EQ(ids(GitLabProjectListModel::filtered(projects, 2, {})), (QList<qint64>{2, 3}));
    // The search is trimmed and ignores case: "APP" finds project 1 by its path and project 2 by
    // its description.
    EXPECT_EQ(ids(GitLabProjectListModel::filtered(projects, 0, "  APP\n")), (QList<qint64>{1, 2}));
}
