// Renders the history column beside the commit detail, in light and dark, from a temporary repository.
// Each test checks that the views render; with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) it also
// saves the images there, to be looked at.

#include "HistoryViewTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/History/CommitDetailView.h"
#include "UI/History/CommitListView.h"

#include <QHBoxLayout>

namespace {

class HistoryScreenshots : public HistoryViewTest {
protected:
    void SetUp() override {
        HistoryViewTest::SetUp();
        writeHistory();
        openRepository();
        // A signed commit, so the seal shows.
        store->mutateRepositories([](QList<RepositoryItem>& items) {
            items[0].commits[2].signatureStatus = CommitSignatureStatus::valid;
            items[0].commits[2].signer = "Kelvo Tester <tester@kelvo.test>";
        });
        store->selectCommit(store->activeRepository()->commits[0].id);
        ASSERT_TRUE(waitFor([&] { return store->selectedCommit() && !store->selectedCommit()->changedFiles.isEmpty(); }));
    }

    // The history column and the detail side by side, as the main window places them.
    std::unique_ptr<QWidget> historyAndDetail() {
        auto frame = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(frame.get());
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);
        auto* list = new CommitListView(*store, "All Commits", frame.get());
        list->setFixedWidth(430);
        row->addWidget(list);
        row->addWidget(new CommitDetailView(*store, frame.get()), 1);
        frame->resize(1150, 720);
        return frame;
    }
};

}  // namespace

TEST_F(HistoryScreenshots, HistoryAndCommitDetail) {
    auto frame = historyAndDetail();
    inEachAppearance([&](const QString& suffix) { render(*frame, "history" + suffix); });
}

// A commit whose body runs past the three lines the detail shows.
TEST_F(HistoryScreenshots, LongCommitBody) {
    repo.git({"commit", "--allow-empty", "-m", "Explain the lane colours",
              "-m", "The graph gives each lane a colour of its own, taken in turn from the palette, so that a "
                    "branch keeps its colour from its first commit to its merge.",
              "-m", "- lanes reuse colours only after eight\n- merges take the colour of the lane they end\n"
                    "- a tag never changes a colour"});
    auto loaded = store->refreshActiveRepository(true);
    ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
    store->selectCommit(store->activeRepository()->commits[0].id);
    ASSERT_TRUE(waitFor([&] { return store->selectedCommit() && !store->selectedCommit()->body.isEmpty(); }));
    auto frame = historyAndDetail();
    inEachAppearance([&](const QString& suffix) { render(*frame, "history-long-body" + suffix); });
}

TEST_F(HistoryScreenshots, BisectAndSearch) {
    store->setBisectState(BisectState{.isActive = true,
                                      .currentSHA = store->activeRepository()->commits[3].sha,
                                      .currentSubject = store->activeRepository()->commits[3].subject});
    store->setHistorySearchMode(HistorySearchMode::pickaxeCode);
    store->setHistorySearchQuery("lanes");
    store->executeHistorySearch();
    ASSERT_TRUE(waitFor([&] { return store->pickaxeSearchResults().has_value() && !store->isSearchingHistory(); }));
    auto frame = historyAndDetail();
    inEachAppearance([&](const QString& suffix) { render(*frame, "history-bisect-search" + suffix); });
}

// Ada's commits among others': none is another's parent, and the graph stays one lane wide.
TEST_F(HistoryScreenshots, AuthorSearch) {
    for (int number = 1; number <= 12; ++number) {
        const QString subject = QStringLiteral("Tune the graph, step %1").arg(number);
        if (number % 2 == 0)
            repo.git({"-c", "user.name=Ada Lovelace", "-c", "user.email=ada@kelvo.test", "commit", "--allow-empty",
                      "-m", subject});
        else
            repo.commitAllowEmpty(subject);
    }
    auto loaded = store->refreshActiveRepository(true);
    ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
    store->setHistorySearchMode(HistorySearchMode::author);
    store->setHistorySearchQuery("ada");
    store->executeHistorySearch();
    ASSERT_TRUE(waitFor([&] { return store->pickaxeSearchResults().has_value() && !store->isSearchingHistory(); }));
    auto frame = historyAndDetail();
    inEachAppearance([&](const QString& suffix) { render(*frame, "history-author-search" + suffix); });
}

TEST_F(HistoryScreenshots, NothingFoundAndNothingSelected) {
    store->setHistorySearchQuery("no commit says this");
    store->setSelectedCommitID(std::nullopt);
    auto frame = historyAndDetail();
    inEachAppearance([&](const QString& suffix) { render(*frame, "history-empty" + suffix); });
}
