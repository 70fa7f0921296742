// Renders the GitHub views in light and dark with sample data; with KELVO_SCREENSHOT_DIR set (see
// scripts/screenshots) the images are saved there to be looked at.

#include "GitHubViewTestSupport.h"

#include "UI/AppearancePalettes.h"
#include "UI/GitHub/CreateGitHubRepositorySheet.h"
#include "UI/GitHub/CreatePullRequestSheet.h"
#include "UI/GitHub/GitHubAccountView.h"
#include "UI/GitHub/GitHubRepositoriesTabView.h"
#include "UI/GitHub/PullRequestDetailView.h"
#include "UI/GitHub/PullRequestListView.h"
#include "UI/ScreenshotSupport.h"
#include "support/TempRepo.h"

#include <QApplication>

namespace {

// Each test runs once per appearance, with the parameter true for dark. The palette belongs to the
// whole application, so it is kept in SetUp and put back in TearDown; otherwise later tests would
// run in the last one used here.
class GitHubScreenshots : public SheetTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        previous = QApplication::palette();
        // Set before a test creates its views, so they are built with the palette they are
        // rendered in.
        QApplication::setPalette(GetParam() ? AppearancePalettes::dark() : AppearancePalettes::light());
    }
    void TearDown() override {
        QApplication::setPalette(previous);
        SheetTest::TearDown();
    }
    // Keeps the two runs of a test from saving under the same name.
    QString suffix() const { return GetParam() ? "-dark" : "-light"; }

    void signIn() {
        store->setGithubUser(GitHubUser{.login = "ana", .name = "Ana Lima"});
        auto withLocal = sampleRepository(1, "kelvo", false, "The desktop Git client");
        // One private repository among public ones, and one without a description, so that the
        // rows differ in what they show.
        store->setGithubUserRepos({withLocal, sampleRepository(2, "secrets", true, "Deployment keys and notes"),
                                   sampleRepository(3, "website", false)});
        store->setGithubOrganizations({GitHubOrganization{.id = 9, .login = "acme"}});
    }

    void openRepository() {
        // The message has a subject and a body, because the pull request sheet fills its title and
        // description from the newest commit.
        repository.commitFile("a.txt", "a\n", "Add the login form\n\nValidates the address first.");
        repository.addRemote("origin", "https://github.com/kelvo/app.git");
        const RepositoryItem item{.name = "app", .localPath = repository.path()};
        store->setRepositories({item});
        store->openRepository(item.id);
        // Opening goes on in the background, and the remote URL is what ties the repository to
        // GitHub. A failed ASSERT leaves only this helper; the calling test continues.
        ASSERT_TRUE(waitFor([&] { return !store->activeRepository()->remoteURL.isEmpty(); }));
    }

    void loadPullRequests() {
        auto draft = samplePullRequest(2, 41, "Draft: rework the sidebar so that long branch names wrap onto a second line");
        draft.draft = true;
        // A merged pull request has the state "closed" and differs from a rejected one by its
        // merge date alone, so both kinds are in the list.
        auto merged = samplePullRequest(3, 39, "Speed up history loading", "closed");
        merged.mergedAt = "2024-03-01T10:00:00Z";
        store->setPullRequests({samplePullRequest(1, 42, "Add the login form"), draft, merged,
                                samplePullRequest(4, 37, "Old experiment", "closed")});
        // One check for each look: passed, failed and still running. The running one has no
        // conclusion, and its text comes from the status instead.
        store->setSelectedPRCheckRuns(
            {GitHubCheckRun{.id = 1, .name = "build (ubuntu-latest)", .status = "completed", .conclusion = "success",
                            .htmlURL = "https://github.com/kelvo/app/runs/1"},
             GitHubCheckRun{.id = 2, .name = "tests", .status = "completed", .conclusion = "failure"},
             GitHubCheckRun{.id = 3, .name = "lint", .status = "in_progress"}});
    }

    TempRepo repository;
    QPalette previous;
};

TEST_P(GitHubScreenshots, AccountPane) {
    GitHubAccountView signedOut(*store);
    signedOut.resize(520, 300);
    signedOut.show();
    ScreenshotSupport::save(signedOut, "github-account-signed-out" + suffix());
    signIn();
    // A second view built after the sign-in, so this image shows the pane as it opens for a
    // signed-in user, not as it looks after switching over.
    GitHubAccountView signedIn(*store);
    signedIn.resize(520, 90);
    signedIn.show();
    ScreenshotSupport::save(signedIn, "github-account-signed-in" + suffix());
}

TEST_P(GitHubScreenshots, PullRequestListAndDetail) {
    signIn();
    openRepository();
    loadPullRequests();
    PullRequestListView list(*store);
    list.resize(360, 560);
    list.show();
    ScreenshotSupport::save(list, "github-pull-request-list" + suffix());
    // No pull request is selected, so the detail falls back to the first in the list, number 42.
    PullRequestDetailView detail(*store);
    detail.resize(720, 560);
    detail.show();
    ScreenshotSupport::save(detail, "github-pull-request-detail" + suffix());
}

TEST_P(GitHubScreenshots, Sheets) {
    signIn();
    openRepository();
    // The sheets are not resized: the images show them at the size they choose themselves. Both
    // take their content from the store, so the sign-in and the open repository must come first.
    CreatePullRequestSheet pullRequest(*store);
    pullRequest.show();
    ScreenshotSupport::save(pullRequest, "github-create-pull-request" + suffix());
    CreateGitHubRepositorySheet repositorySheet(*store);
    repositorySheet.show();
    ScreenshotSupport::save(repositorySheet, "github-create-repository" + suffix());
}

TEST_P(GitHubScreenshots, LibraryTab) {
    // No repository is opened, as the tab lists the account's repositories and needs only the
    // signed-in user.
    signIn();
    GitHubRepositoriesTabView tab(*store);
    tab.resize(760, 320);
    tab.show();
    ScreenshotSupport::save(tab, "github-library-tab" + suffix());
}

// Bool() yields false and true, which gives each test a light and a dark run.
INSTANTIATE_TEST_SUITE_P(Appearances, GitHubScreenshots, testing::Bool());

}  // namespace
