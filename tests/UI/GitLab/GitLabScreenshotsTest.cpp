// Renders each GitLab view and sheet in its main states, in light and dark; with KELVO_SCREENSHOT_DIR set
// (see scripts/screenshots) the images are saved there, to be looked at.

#include "GitLabViewTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/GitLab/CreateGitLabProjectSheet.h"
#include "UI/GitLab/CreateMergeRequestSheet.h"
#include "UI/GitLab/GitLabAccountView.h"
#include "UI/GitLab/GitLabRemoteProjectsView.h"
#include "UI/GitLab/MergeRequestDetailView.h"
#include "UI/GitLab/MergeRequestListView.h"
#include "UI/ScreenshotSupport.h"

#include <QHBoxLayout>

#include <functional>
#include <memory>

namespace {

// Fills a store with one sample of each case the GitLab views draw differently and renders widgets
// over it. The store starts signed out, so a test can take the signed-out image first and call
// fillStore afterwards; a view that is already open then has to follow the change.
class GitLabScreenshots : public GitLabViewTest {
protected:
    void fillStore() {
        signIn();
        store->setGitlabGroups({GitLabGroup{.id = 4, .name = "Team", .fullPath = "team"}});
        // The three projects differ in visibility, and between them cover a missing description, a
        // default branch other than main and a namespace of more than one level.
        store->setGitlabProjects({
            GitLabProject{.id = 1, .name = "kelvo", .pathWithNamespace = "team/kelvo", .description = "The desktop client",
                          .visibility = "private", .httpURLToRepo = "https://forge.example/team/kelvo.git",
                          .sshURLToRepo = "git@forge.example:team/kelvo.git", .webURL = "https://forge.example/team/kelvo",
                          .defaultBranch = "main"},
            GitLabProject{.id = 2, .name = "docs", .pathWithNamespace = "team/docs", .visibility = "public",
                          .httpURLToRepo = "https://forge.example/team/docs.git",
                          .sshURLToRepo = "git@forge.example:team/docs.git", .webURL = "https://forge.example/team/docs",
                          .defaultBranch = "trunk"},
            GitLabProject{.id = 3, .name = "infra", .pathWithNamespace = "ops/platform/infra", .visibility = "internal",
                          .httpURLToRepo = "h", .sshURLToRepo = "s", .webURL = "w"},
        });
        // Too long for one line of the list, to show how the row copes with it; the conflict mark
        // is added to the same row.
        GitLabMergeRequest first = mergeRequest(101, "Keep merges on the left and long-lived branches in stable "
                                                     "columns of the commit graph");
        first.hasConflicts = true;
        GitLabMergeRequest draft = mergeRequest(102, "Draft: sidebar badges");
        draft.draft = true;
        draft.sourceBranch = "feature/a-very-long-branch-name-that-needs-to-be-cut-in-the-middle";
        // With the two open ones, this puts open, draft, merged and closed side by side in one
        // image.
        store->setMergeRequests({first, draft, mergeRequest(103, "Fix the tab strip", "merged"),
                                 mergeRequest(104, "Old idea", "closed")});
        // Selected by id once the list holds it, so that the detail has a merge request to show.
        store->setSelectedMRID(101);
        // One pipeline for each outcome. Only the first has a web address and the last has no ref,
        // so rows with missing parts are drawn too.
        store->setSelectedMRPipelines({GitLabPipeline{.id = 9001, .status = "success", .ref = "feature/sidebar",
                                                      .webURL = "https://forge.example/p/9001"},
                                       GitLabPipeline{.id = 9000, .status = "failed", .ref = "feature/sidebar"},
                                       GitLabPipeline{.id = 8999, .status = "running"}});
    }

    // Renders one widget in both appearances, light first. The same widget is used for the two, so
    // it must restyle itself when the appearance changes while it is on screen.
    static void render(QWidget& widget, const QString& name) {
        for (const bool dark : {false, true}) {
            // Lives for one turn of the loop, so each appearance ends before the next begins and
            // none is left over after the call.
            const AppearanceInForce appearance(dark);
            widget.show();
            // The condition is never true, so this lets events run for the full 100 ms, time for
            // layout and repainting to settle. Its result is false by design and is not checked.
            waitFor([] { return false; }, std::chrono::milliseconds(100));
            const QImage image = ScreenshotSupport::save(widget, name + (dark ? "-dark" : ""));
            // Catches a widget that could not be drawn, even when nobody looks at the images.
            EXPECT_FALSE(image.isNull());
        }
    }
};

}  // namespace

TEST_F(GitLabScreenshots, AccountViewSignedOutAndIn) {
    GitLabAccountView view(*store);
    view.resize(460, view.sizeHint().height());
    render(view, "gitlab-account-signin");
    fillStore();
    // The signed-in pane has other contents, so the height is asked for again; the old one
    // belonged to the sign-in form.
    view.resize(460, view.sizeHint().height());
    render(view, "gitlab-account-signed-in");
}

TEST_F(GitLabScreenshots, MergeRequestListAndDetail) {
    QWidget frame;
    auto* row = new QHBoxLayout(&frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto* list = new MergeRequestListView(*store, &frame);
    list->setFixedWidth(360);
    row->addWidget(list);
    // Stretch 1 gives the detail all the width the list leaves: 1100 - 360 - 1 for the gap is 739.
    row->addWidget(new MergeRequestDetailView(*store, &frame), 1);
    frame.resize(1100, 640);
    render(frame, "gitlab-merge-requests-signed-out");
    fillStore();
    render(frame, "gitlab-merge-requests");
    // Empties the list but keeps the user, so the views show "nothing here" rather than the
    // sign-in.
    store->setMergeRequests({});
    render(frame, "gitlab-merge-requests-empty");
}

TEST_F(GitLabScreenshots, SheetsAndLibraryTab) {
    fillStore();
    // Holds functions that build the sheets, not the sheets themselves. Each is created in its
    // turn and destroyed before the next, so two are never open together.
    const QList<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> cases{
        {"gitlab-sheet-create-mr", [&] { return std::make_unique<CreateMergeRequestSheet>(*store); }},
        {"gitlab-sheet-create-project", [&] { return std::make_unique<CreateGitLabProjectSheet>(*store); }},
    };
    for (const auto& [name, make] : cases) {
        const std::unique_ptr<QWidget> sheet = make();
        render(*sheet, name);
    }
    GitLabRemoteProjectsView tab(*store);
    tab.resize(900, 420);
    render(tab, "gitlab-library-tab");
    // Takes away only the user. The tab is still open and has to change to its signed-out look by
    // itself.
    store->setGitlabUser(std::nullopt);
    render(tab, "gitlab-library-tab-signed-out");
    // Built after the user is gone, so it opens signed out.
    CreateGitLabProjectSheet signedOut(*store);
    render(signedOut, "gitlab-sheet-create-project-signed-out");
}
