// The stash detail's ref name measured in the pixels painted, in light, in dark and after a switch from
// light to dark.

#include "UI/History/HistoryViewTestSupport.h"
#include "UI/Stashes/StashDetailView.h"
#include "UI/Stashes/StashListView.h"
#include "UI/TextsReadAsPainted.h"

#include <QLayout>

namespace {

class StashRefReadsAsPainted : public HistoryViewTest {};

}  // namespace

TEST_F(StashRefReadsAsPainted, TheRefNameReadsAfterEverySwitch) {
    repo.commitFile("notes.txt", "one\n", "First");
    repo.writeFile("notes.txt", "two\n");
    repo.stash("work");
    openRepository(RepoSidebarDestination::stashes());
    StashListView list(*store);
    list.show();  // showing the list chooses the newest stash
    ASSERT_TRUE(waitFor([&] { return store->selectedStash().has_value(); }));
    TextsReadAsPainted::expectEachReads(
        {{"stash detail", [this](QWidget& host) { host.layout()->addWidget(new StashDetailView(*store, &host)); },
          [](QWidget& host) {
              return QList<TextsReadAsPainted::ShownText>{TextsReadAsPainted::child(host, "stashRefName")};
          },
          QSize(700, 500)}});
}
