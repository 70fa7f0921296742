/*
 * Checks how pull requests are searched, labelled, coloured and shown. The search, the state style
 * and the check rows are plain functions and are tested with tables of cases. The list and the
 * detail are tested as open views over one store: a test changes the store and expects the view to
 * switch its pane, or clicks in the view and reads the selection back from the store. The last
 * test grabs the painted badge and measures its pixels in both appearances.
 */
#include "GitHubViewTestSupport.h"

#include "UI/AppearancePalettes.h"

#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/GitHub/CheckRunListView.h"
#include "UI/GitHub/PullRequestDetailView.h"
#include "UI/GitHub/PullRequestListModel.h"
#include "UI/GitHub/PullRequestListView.h"
#include "UI/GitHub/PullRequestStateStyle.h"
#include "UI/Review/PRInlineReviewView.h"
#include "UI/Review/ReviewDiffCanvas.h"
#include "UI/Sheets/SegmentedControl.h"
#include "support/PaintedContrast.h"
#include "support/TempRepo.h"

#include <QLabel>
#include <QListView>

namespace {

class PullRequestViewsTest : public SheetTest {
protected:
    // The active repository, its origin on GitHub.
    void openGitHubRepository() {
        repository.commitFile("a.txt", "a\n", "First");
        repository.addRemote("origin", "https://github.com/kelvo/app.git");
        const RepositoryItem item{.name = "app", .localPath = repository.path()};
        store->setRepositories({item});
        store->openRepository(item.id);
        // The remote URL is loaded in the background, and until it is there the views cannot tell
        // that the repository is on GitHub.
        ASSERT_TRUE(waitFor([&] { return !store->activeRepository()->remoteURL.isEmpty(); }));
    }

    TempRepo repository;
};

TEST(PullRequestSearch, MatchesTitleNumberAuthorAndHeadBranchOnly) {
    QList<GitHubPullRequest> all{samplePullRequest(1, 12, "Fix login"), samplePullRequest(2, 120, "Other"),
                                 samplePullRequest(3, 312, "Third")};
    // Takes the third sample off the shared head branch, so that "feature/" can match only the
    // first two.
    all[2].head.ref = "main";
    // Puts the searched word into a base branch, where the "release" case must not find it.
    all[1].base.ref = "release-12";
    struct Case {
        const char* query;
        QList<qint64> ids;
    };
    // Blanks match everything. "12" is found inside the numbers 12, 120 and 312, while "#12" has
    // to match from the start of the number and so leaves out 312. "adds the thing" stands in
    // every sample's body, which is not searched; "ANA" finds the author in spite of its case.
    for (const Case& c : {Case{"   ", {1, 2, 3}}, Case{"FIX", {1}}, Case{"12", {1, 2, 3}}, Case{"#12", {1, 2}},
                          Case{"release", {}}, Case{"adds the thing", {}}, Case{"ANA", {1, 2, 3}},
                          Case{"feature/", {1, 2}}}) {
        QList<qint64> ids;
        for (const auto& pr : PullRequestListModel::filtered(all, QString::fromUtf8(c.query))) ids.append(pr.id);
        EXPECT_EQ(ids, c.ids) << c.query;
    }
}

TEST(PullRequestStateStyle, MergedFirstThenOpenExactlyElseRed) {
    auto merged = samplePullRequest(1, 1, "t", "closed");
    merged.mergedAt = "2024-01-01T00:00:00Z";
    // Closed, draft and merged at once: the merge date has to win over the other two.
    merged.draft = true;
    auto openDraft = samplePullRequest(2, 2, "t");
    openDraft.draft = true;
    auto closedDraft = samplePullRequest(3, 3, "t", "closed");
    closedDraft.draft = true;
    // The state is compared exactly, so "Open" with a capital does not count as open and gets the
    // red of a closed one.
    const auto capitalOpen = samplePullRequest(4, 4, "t", "Open");
    EXPECT_EQ(PullRequestStateStyle::label(merged), "Merged");
    EXPECT_EQ(PullRequestStateStyle::symbol(merged), "arrow.triangle.merge");
    EXPECT_EQ(PullRequestStateStyle::label(openDraft), "Draft");
    // The label and the colour follow different orders: a closed draft is still called "Draft" but
    // takes the red of a closed pull request.
    EXPECT_EQ(PullRequestStateStyle::label(closedDraft), "Draft");
    EXPECT_EQ(PullRequestStateStyle::label(samplePullRequest(5, 5, "t", "closed")), "Closed");
    const QPalette palette;
    EXPECT_EQ(PullRequestStateStyle::color(closedDraft, palette), PullRequestStateStyle::color(capitalOpen, palette))
        << "both red";
    // An open draft must not look like an ordinary open pull request, although both have the state
    // "open".
    EXPECT_NE(PullRequestStateStyle::color(openDraft, palette), PullRequestStateStyle::color(samplePullRequest(6, 6, "t"), palette));
}

TEST(CheckRunRows, JudgeTheConclusionAloneAndSpellTheStatus) {
    using Icon = CheckRunListView::Icon;
    struct Case {
        std::optional<QString> conclusion;
        Icon icon;
        const char* text;
    };
    // The conclusion is matched to the letter: "cancelled" is a failure, but "canceled" with one l
    // and "Success" with a capital are unknown and stay neutral. For the text, underscores become
    // spaces and words get capitals, as in "timed_out" to "Timed Out".
    for (const Case& c : {Case{std::nullopt, Icon::running, "In Progress"}, Case{"success", Icon::success, "Success"},
                          Case{"timed_out", Icon::failure, "Timed Out"}, Case{"cancelled", Icon::failure, "Cancelled"},
                          Case{"canceled", Icon::neutral, "Canceled"}, Case{"Success", Icon::neutral, "Success"}}) {
        // The status is "in_progress" in each case, so a finished icon proves that a conclusion
        // overrides it; only the case without a conclusion shows the status.
        const GitHubCheckRun run{.id = 1, .name = "ci", .status = "in_progress", .conclusion = c.conclusion};
        EXPECT_EQ(CheckRunListView::icon(run), c.icon) << c.text;
        EXPECT_EQ(CheckRunListView::statusText(run), c.text);
    }
}

TEST_F(PullRequestViewsTest, TheListShowsOneStateAtATime) {
    PullRequestListView view(*store);
    view.resize(360, 500);
    view.show();
    EXPECT_TRUE(child<QWidget>(view, "githubAccountView")->isVisible()) << "signed out";
    EXPECT_FALSE(child<QWidget>(view, "pullRequestNewButton")->isEnabled());

    store->setGithubUser(GitHubUser{.login = "ana"});
    // Signed in but with no repository open, which the list treats like a repository that is not
    // on GitHub.
    EXPECT_TRUE(child<QWidget>(view, "pullRequestsNotGitHub")->isVisible());

    openGitHubRepository();
    store->setPrFilterState("all");
    // Set after the repository is open, so the view has an empty list to show for it.
    store->setPullRequests({});
    ASSERT_TRUE(waitFor([&] { return child<QWidget>(view, "pullRequestsEmpty")->isVisible(); }));
    // The name kelvo/app is taken from the origin URL, without the host and the ".git".
    EXPECT_EQ(child<ContentUnavailableView>(view, "pullRequestsEmpty")->description(),
              "No all pull requests found for kelvo/app.");
    EXPECT_TRUE(child<QWidget>(view, "pullRequestNewButton")->isEnabled());

    // Loading takes the place of the empty state, even though the list of pull requests is still
    // empty.
    store->setIsLoadingPRs(true);
    EXPECT_TRUE(child<QWidget>(view, "pullRequestsLoading")->isVisible());
    store->setIsLoadingPRs(false);
    // Ids and numbers differ on purpose: the click below must select 20, the id of the second row,
    // and not its number 2.
    store->setPullRequests({samplePullRequest(10, 1, "First"), samplePullRequest(20, 2, "Second")});
    auto* list = child<QListView>(view, "pullRequestList");
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(store->selectedPRID(), 20);

    // The store still holds both pull requests; the empty state must also appear when only the
    // search leaves no rows.
    retype(*child<QLineEdit>(view, "pullRequestSearchField"), "nothing like it");
    EXPECT_TRUE(child<QWidget>(view, "pullRequestsEmpty")->isVisible()) << "a search that hides every row";
}

TEST_F(PullRequestViewsTest, TheDetailShowsTheSelectionAndOffersMergeOnlyWhenOpen) {
    PullRequestDetailView view(*store);
    view.resize(700, 600);
    view.show();
    EXPECT_TRUE(child<QWidget>(view, "pullRequestDetailEmpty")->isVisible());

    auto closed = samplePullRequest(2, 8, "Closed one", "closed");
    // A description of nothing but white space has to count as missing.
    closed.body = "  \n ";
    store->setPullRequests({samplePullRequest(1, 7, "Add login"), closed});
    EXPECT_EQ(child<QLabel>(view, "pullRequestTitle")->text(), "Add login") << "the first without a selection";
    EXPECT_EQ(child<CapsuleBadge>(view, "pullRequestStateBadge")->text(), "Open");
    EXPECT_TRUE(child<QWidget>(view, "pullRequestMergeButton")->isVisible());
    EXPECT_FALSE(child<QWidget>(view, "pullRequestInspectLogsButton")->isVisible()) << "no checks, no section";

    // Stands for review data loaded for the first pull request. Selecting another must clear it,
    // or the files of one would be shown under the other.
    store->setPrChangedFiles({PRChangedFile{.filename = "a"}});
    store->setSelectedPRID(2);
    EXPECT_EQ(child<CapsuleBadge>(view, "pullRequestStateBadge")->text(), "Closed");
    EXPECT_FALSE(child<QWidget>(view, "pullRequestMergeButton")->isVisible());
    EXPECT_EQ(child<QLabel>(view, "pullRequestDescription")->text(), "No description provided.");
    EXPECT_TRUE(store->prChangedFiles().isEmpty()) << "another pull request's review lists go";

    // The checks section appears with the first check that reaches the store, without a new
    // selection.
    store->setSelectedPRCheckRuns({GitHubCheckRun{.id = 1, .name = "build", .status = "completed", .conclusion = "success"}});
    EXPECT_TRUE(child<QWidget>(view, "pullRequestInspectLogsButton")->isVisible());
    EXPECT_EQ(child<QLabel>(view, "pullRequestChecksTitle")->text(), "Checks (1)");
}

TEST_F(PullRequestViewsTest, TheReviewTabHoldsAFreshPaneFedByTheStore) {
    PullRequestDetailView view(*store);
    view.resize(900, 600);
    view.show();
    store->setPullRequests({samplePullRequest(1, 7, "Add login")});
    auto* tabs = child<SegmentedControl>(view, "pullRequestSectionPicker");
    // The review pane is built only when its tab is chosen.
    EXPECT_EQ(view.findChild<PRInlineReviewView*>(), nullptr);
    tabs->setCurrentIndex(1);
    auto* pane = view.findChild<PRInlineReviewView*>();
    ASSERT_NE(pane, nullptr);
    // The patch removes one line and adds one. The hunk header gets no key, which leaves the two
    // line keys counted below.
    store->setPrChangedFiles({PRChangedFile{.filename = "src/a.c", .patch = "@@ -1 +1 @@\n-a\n+b"}});
    store->setPrReviewComments({PRReviewComment{.id = "1", .path = "src/a.c", .line = 1, .side = "RIGHT"}});
    EXPECT_EQ(pane->selectedFilePath(), QStringLiteral("src/a.c"));
    EXPECT_EQ(pane->diffCanvas()->lineKeys().size(), 2);
    EXPECT_FALSE(pane->diffCanvas()->threadRect(pane->diffCanvas()->lineKeys()[1]).isEmpty());
    tabs->setCurrentIndex(0);
    // Checked without returning to the event loop, so the pane has to leave the view at once; a
    // deleteLater alone would leave it to be found here.
    EXPECT_EQ(view.findChild<PRInlineReviewView*>(), nullptr) << "leaving the tab drops the pane";
}

}  // namespace

// The state badge is white on a capsule of the state's colour, and the white reads on it, in light and dark.
TEST_F(PullRequestViewsTest, TheStateBadgeIsWhiteOnASolidCapsuleOfTheStateColour) {
    auto merged = samplePullRequest(1, 1, "Merged one", "closed");
    merged.mergedAt = "2024-01-01T00:00:00Z";
    auto draft = samplePullRequest(2, 2, "Draft one");
    draft.draft = true;
    const QList<GitHubPullRequest> states{samplePullRequest(3, 3, "Open one"), samplePullRequest(4, 4, "Closed one", "closed"),
                                          merged, draft};
    store->setPullRequests(states);
    for (const bool darkAppearance : {false, true}) {
        // A new view for each appearance, with the palette set on the view itself, so the
        // application's palette stays untouched.
        PullRequestDetailView view(*store);
        view.setPalette(darkAppearance ? AppearancePalettes::dark() : AppearancePalettes::light());
        view.resize(700, 600);
        view.show();
        for (const GitHubPullRequest& pr : states) {
            SCOPED_TRACE((pr.title + (darkAppearance ? " dark" : " light")).toStdString());
            store->setSelectedPRID(pr.id);
            auto* badge = child<CapsuleBadge>(view, "pullRequestStateBadge");
            const QImage image = badge->grab().toImage();
            // Leaves out the outer two pixels, where the edge of the capsule blends into what is
            // behind it.
            const PaintedContrast painted = measurePaintedContrast(image, image.rect().adjusted(2, 2, -2, -2));
            EXPECT_EQ(painted.fill.alpha(), 255) << "a solid capsule, not a faint one";
            EXPECT_GE(painted.contrast(), TextContrast::minimumForText) << painted.described();
            // Contrast is the same whichever of the two colours is lighter, so dark text on a
            // light capsule could pass the check above; this one settles that the text is the
            // light part.
            EXPECT_GT(painted.text.lightness(), painted.fill.lightness()) << "white text: " << painted.described();
            // Taken from the badge's palette, as the expected colour has to be the one for the
            // appearance being tested.
            const QColor state = PullRequestStateStyle::color(pr, badge->palette());
            // Hue means little for a colour close to grey, and Qt reports -1 for a pure grey, so
            // only clearly coloured states are compared by hue.
            if (state.hsvSaturation() > 60) {
                EXPECT_LT(std::abs(painted.fill.hsvHue() - state.hsvHue()) % 360, 12) << "the state's own colour";
            }
        }
    }
}
