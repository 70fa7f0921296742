// Renders the stash list beside the stash detail, and the confirmation before a drop, in light and dark, from a temporary repository. With
// KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include "UI/History/HistoryViewTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/Stashes/DropStashDialog.h"
#include "UI/Stashes/StashDetailView.h"
#include "UI/Stashes/StashListView.h"

#include <QHBoxLayout>

namespace {

class StashesScreenshots : public HistoryViewTest {
protected:
    void SetUp() override {
        HistoryViewTest::SetUp();
        repo.commitFile("README.md", "# Kelvo\n", "Start");
        repo.commitFile("src/main.cpp", "int main() {}\n", "Main");
        repo.writeFile("README.md", "# Kelvo\n\nHalf a paragraph about the stash list.\n");
        repo.stash("half-done readme");
        repo.writeFile("src/main.cpp", "int main() { return 0; }\n");
        repo.writeFile("src/lanes.cpp", "// lanes\n");
        repo.stash("Try a different lane layout for the commit graph, keeping merges on the left and long-lived "
                   "branches in stable columns");
        // Left unstashed, so the working copy is changed and the list's save button is shown
        // enabled.
        repo.writeFile("README.md", "# Kelvo\n\nEdited.\n");
        openRepository(RepoSidebarDestination::stashes());
    }
};

}  // namespace

TEST_F(StashesScreenshots, StashListAndDetail) {
    QWidget frame;
    auto* row = new QHBoxLayout(&frame);
    row->setContentsMargins(0, 0, 0, 0);
    // The one pixel left free between the two views lets the frame show through as a dividing
    // line.
    row->setSpacing(1);
    auto* list = new StashListView(*store, &frame);
    list->setFixedWidth(340);
    row->addWidget(list);
    // Only the detail stretches: of 1060 pixels it gets 1060 - 340 - 1 = 719.
    row->addWidget(new StashDetailView(*store, &frame), 1);
    frame.resize(1060, 640);
    frame.show();
    // The files arrive after the list is shown; an image taken earlier would show the detail
    // without them. The first half of the condition guards the access while nothing is selected.
    ASSERT_TRUE(waitFor([&] { return store->selectedStash() && !store->selectedStash()->files.isEmpty(); }));
    inEachAppearance([&](const QString& suffix) { render(frame, "stashes" + suffix); });
}

TEST_F(StashesScreenshots, DropConfirmation) {
    const StashEntry stash = store->activeRepository()->stashes.first();
    inEachAppearance([&](const QString& suffix) {
        // Built anew for each appearance, unlike the frame above, which is one widget rendered in
        // both. Without a parent it is a window of its own.
        DropStashDialog dialog(*store, stash, nullptr);
        dialog.show();
        render(dialog, "stash-drop" + suffix);
    });
}
