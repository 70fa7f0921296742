// The rich preview as the detail pane shows it, against a real repository: each new version of the file it
// shows is read again, so the preview never keeps the texts of another stash or of the file as it was.

#include "Core/State/StoreActionTestSupport.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"
#include "UI/MainWindow/DetailPaneView.h"
#include "UI/Sheets/SegmentedControl.h"

namespace {

using Entry = StructuredKeyValueDiff::Entry;

class RichPreviewReloadTest : public StoreActionTest {
protected:
    // Waits for the diff view in `pane` to show conf.yaml, then switches it to the rich preview.
    static void showPreview(QWidget& pane) {
        ASSERT_TRUE(waitFor([&] {
            const auto* view = pane.findChild<DiffView*>();
            return view && view->file() && view->file()->path == "conf.yaml";
        }));
        pane.findChild<SegmentedControl*>("diffRichModePicker")->setCurrentIndex(1);
    }

    // Whether the pane's preview comes to list the key `a` changed from `before` to `after`, and only that.
    static bool showsChange(QWidget& pane, const QString& before, const QString& after) {
        const QList<Entry> expected{{"a", Entry::Kind::modified, before, after}};
        return waitFor([&] {
            const auto* preview = pane.findChild<StructuredKeyValueDiffView*>();
            return preview && preview->entries() == expected;
        });
    }
};

}  // namespace

TEST_F(RichPreviewReloadTest, AWorkingFileEditedOnDiskIsReadAgain) {
    repo.commitFile("conf.yaml", "a: 1\n", "Base");
    repo.writeFile("conf.yaml", "a: 2\n");
    refreshAndWait(*store);
    store->setSidebarSelection(RepoSidebarDestination::workingCopy());
    DetailPaneView pane(*store);
    showPreview(pane);
    ASSERT_TRUE(showsChange(pane, "1", "2"));

    repo.writeFile("conf.yaml", "a: 3\n");
    refreshAndWait(*store);
    EXPECT_TRUE(showsChange(pane, "1", "3"));
}

TEST_F(RichPreviewReloadTest, AnotherStashWithTheSameFileIsReadAgain) {
    repo.commitFile("conf.yaml", "a: 1\n", "Base");
    repo.writeFile("conf.yaml", "a: older\n");
    repo.stash("older");
    repo.writeFile("conf.yaml", "a: newer\n");
    repo.stash("newer");
    refreshAndWait(*store);
    store->setSidebarSelection(RepoSidebarDestination::stashes());
    ASSERT_EQ(active().stashes.size(), 2);
    // The newer stash's files are known from a first visit, so coming back shows its conf.yaml at once.
    store->selectStash(active().stashes.at(0).id);
    ASSERT_TRUE(waitFor([&] { return !active().stashes.at(0).files.isEmpty(); }));
    store->selectStash(active().stashes.at(1).id);
    DetailPaneView pane(*store);
    showPreview(pane);
    ASSERT_TRUE(showsChange(pane, "1", "older"));

    store->selectStash(active().stashes.at(0).id);
    EXPECT_TRUE(showsChange(pane, "1", "newer"));
}

