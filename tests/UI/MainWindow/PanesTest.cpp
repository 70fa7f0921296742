/*
 * Checks which view the centre and detail panes embed for a sidebar destination, and when they
 * keep that view or replace it. The records are built in memory and put into a WorkspaceStore;
 * changes to its sidebar selection, repositories or selected file drive the panes, and the tests
 * read the result through embeddedView(). No test runs the event loop between a change and its
 * check, so the panes have to follow the store within the call. The commit list's title is checked
 * first as a function by itself, then as what the embedded list was given.
 */
#include "MainWindowTestSupport.h"

#include "UI/MainWindow/CentrePaneView.h"
#include "UI/MainWindow/DetailPaneView.h"
#include "UI/History/CommitListView.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/MainWindow/PlaceholderView.h"

namespace {

using Panes = MainWindowTest;
using Destination = RepoSidebarDestination;

// A repository with one record of every kind a sidebar destination can name.
struct Records {
    // This and the next branch are both named main, so only the id and the destination's kind tell
    // them apart: "upstream/main" can come only from the remote one.
    Branch localMain{.name = "main"};
    Branch remoteMain{.name = "main", .isRemote = true, .remoteName = "upstream"};
    // Without a remote's name the title falls back to origin, giving "origin/topic".
    Branch remoteWithoutName{.name = "topic", .isRemote = true};
    TagItem tag{.name = "v1.0"};
    SubmoduleItem submodule{.name = "vendor"};

    // The copies keep the ids of the fields, so a destination made from records.tag.id finds its
    // tag in the returned item.
    RepositoryItem repository() const {
        RepositoryItem item{.name = "kelvo", .localPath = "/nonexistent/kelvo"};
        item.branches = {localMain, remoteMain, remoteWithoutName};
        item.tags = {tag};
        item.submodules = {submodule};
        return item;
    }
};

// Null when the slot is empty or holds another class of view, which input() relies on. The
// const_cast is there only because the result is a pointer to a non-const view.
PlaceholderView* shown(const QWidget* embedded) {
    return qobject_cast<PlaceholderView*>(const_cast<QWidget*>(embedded));
}

// What a slot shows: the view's name, and what it was given (a commit list's scope title).
QString viewName(const QWidget* embedded) { return embedded->objectName(); }
// A view that is neither a commit list nor a placeholder gives a null QString, which compares
// equal to the "" in the expected cases.
QString input(const QWidget* embedded) {
    if (const auto* commitList = qobject_cast<const CommitListView*>(embedded)) return commitList->scopeTitle();
    if (const auto* placeholder = shown(embedded)) return placeholder->input();
    return {};
}

// Three outcomes are kept apart: a record that is found gives its name, a missing record or
// repository gives the word for its kind, and a destination without a commit list gives nullopt,
// not an empty title.
TEST(CommitListScopeTitle, NamesTheRecordOrFallsBackToItsKindsWord) {
    const Records records;
    const std::optional<RepositoryItem> active = records.repository();
    const QUuid unknown = QUuid::createUuid();
    struct Case {
        Destination destination;
        std::optional<RepositoryItem> repository;
        std::optional<QString> title;
    };
    // The whole history has its title even with no repository, as it names no record to look up.
    const QList<Case> cases{
        {Destination::historyAll(), std::nullopt, "All Commits"},
        {Destination::localBranch(records.localMain.id), active, "main"},
        {Destination::localBranch(records.remoteMain.id), active, "main"},  // the plain name, no remote
        {Destination::remoteBranch(records.remoteMain.id), active, "upstream/main"},
        {Destination::remoteBranch(records.remoteWithoutName.id), active, "origin/topic"},
        {Destination::tag(records.tag.id), active, "v1.0"},
        {Destination::submodule(records.submodule.id), active, "vendor"},
        {Destination::localBranch(unknown), active, "Branch"},
        {Destination::remoteBranch(unknown), active, "Remote"},
        {Destination::tag(unknown), active, "Tag"},
        {Destination::submodule(unknown), active, "Submodule"},
        {Destination::localBranch(records.localMain.id), std::nullopt, "Branch"},
        {Destination::remoteBranch(records.remoteMain.id), std::nullopt, "Remote"},
        {Destination::tag(records.tag.id), std::nullopt, "Tag"},
        {Destination::submodule(records.submodule.id), std::nullopt, "Submodule"},
        {Destination::tag(records.localMain.id), active, "Tag"},  // ids are looked up in their own list
        {Destination::workingCopy(), active, std::nullopt},
        {Destination::stashes(), active, std::nullopt},
        {Destination::pullRequests(), active, std::nullopt},
        {Destination::mergeRequests(), active, std::nullopt},
    };
    // The message carries the kind's number and the expected title, since a failure inside the
    // loop would not say which case it was.
    for (const Case& c : cases) {
        EXPECT_EQ(commitListScopeTitle(c.destination, c.repository), c.title)
            << int(c.destination.kind()) << " " << c.title.value_or("none").toStdString();
    }
}

// Both panes are built once and live through all the cases, so each case also tests the switch
// from the one before it.
TEST_F(Panes, EachDestinationShowsItsCentreAndDetailViews) {
    const Records records;
    WorkspaceStore store;
    const RepositoryItem repository = records.repository();
    store.setRepositories({repository});
    showWorkspaceOf(store, repository);
    CentrePaneView centre(store);
    DetailPaneView detail(store);
    struct Case {
        Destination destination;
        QString centreView;
        QString centreInput;
        QString detailView;
    };
    // The five commit list cases differ in their title but share one kind of detail view; the
    // other centre views expect an empty input.
    const QList<Case> cases{
        {Destination::workingCopy(), "WorkingCopyView", "", "DiffView"},
        {Destination::historyAll(), "CommitListView", "All Commits", "CommitDetailView"},
        {Destination::stashes(), "StashListView", "", "StashDetailView"},
        {Destination::pullRequests(), "PullRequestListView", "", "PullRequestDetailView"},
        {Destination::mergeRequests(), "MergeRequestListView", "", "MergeRequestDetailView"},
        {Destination::localBranch(records.localMain.id), "CommitListView", "main", "CommitDetailView"},
        {Destination::remoteBranch(records.remoteMain.id), "CommitListView", "upstream/main", "CommitDetailView"},
        {Destination::tag(records.tag.id), "CommitListView", "v1.0", "CommitDetailView"},
        {Destination::submodule(records.submodule.id), "CommitListView", "vendor", "CommitDetailView"},
    };
    for (const Case& c : cases) {
        // embeddedView() is asked again after each selection, because the pane may hold a
        // different widget by then.
        store.setSidebarSelection(c.destination);
        EXPECT_EQ(viewName(centre.embeddedView()), c.centreView) << c.centreView.toStdString();
        EXPECT_EQ(input(centre.embeddedView()), c.centreInput) << c.centreView.toStdString();
        EXPECT_EQ(viewName(detail.embeddedView()), c.detailView) << c.centreView.toStdString();
    }
}

TEST_F(Panes, AnotherDestinationOfTheSameKindKeepsTheViewAndRetitlesIt) {
    Records records;
    const Branch feature{.name = "feature/x"};
    WorkspaceStore store;
    RepositoryItem repository = records.repository();
    // Appended last, so that the removeLast() below drops this branch and leaves the others in
    // place.
    repository.branches.append(feature);
    store.setRepositories({repository});
    showWorkspaceOf(store, repository);
    store.setSidebarSelection(Destination::localBranch(records.localMain.id));
    CentrePaneView centre(store);
    DetailPaneView detail(store);
    // Kept as addresses: the checks below compare them to tell a view that was kept from a new one
    // with the same name.
    const QWidget* commitList = centre.embeddedView();
    const QWidget* commitDetail = detail.embeddedView();

    store.setSidebarSelection(Destination::localBranch(feature.id));
    EXPECT_EQ(centre.embeddedView(), commitList);
    EXPECT_EQ(input(commitList), "feature/x");

    // A reload that drops the branch: the fallback title, in the same view.
    store.mutateRepositories([](QList<RepositoryItem>& items) { items[0].branches.removeLast(); });
    EXPECT_EQ(centre.embeddedView(), commitList);
    // The selection still holds feature.id, which no branch has now, so the title goes from
    // "feature/x" to "Branch".
    EXPECT_EQ(input(commitList), "Branch");

    // Another kind of destination is another view, even another commit list; the detail stays.
    store.setSidebarSelection(Destination::tag(records.tag.id));
    // The replaced list is still waiting for its deletion here, so a new view cannot have been
    // given the same address.
    EXPECT_NE(centre.embeddedView(), commitList);
    EXPECT_EQ(input(centre.embeddedView()), "v1.0");
    store.setSidebarSelection(Destination::historyAll());
    store.setSidebarSelection(Destination::submodule(records.submodule.id));
    EXPECT_EQ(detail.embeddedView(), commitDetail) << "one commit detail for every history-like destination";

    // The local branch, the tag, the whole history and the submodule each had a commit list. The
    // three replaced ones go only when their deferred deletion is delivered, and no event loop
    // runs here to do that.
    deleteReplacedViews();
    EXPECT_EQ(centre.findChildren<CommitListView*>(Qt::FindDirectChildrenOnly).size(), 1) << "replaced views are gone";
}

TEST_F(Panes, TheWorkingCopyDiffFollowsTheSelectedFile) {
    const FileChange readme{.path = "README.md"}, main{.path = "src/main.cpp"};
    WorkspaceStore store;
    RepositoryItem repository = repositoryNamed("kelvo");
    repository.workingCopyFiles = {readme, main};
    store.setRepositories({repository});
    showWorkspaceOf(store, repository);
    // Set before the pane exists, and to the second file, so the first check shows that a new pane
    // takes up the current selection and not simply the first file.
    store.setSelectedFileID(main.id);
    DetailPaneView detail(store);
    const auto* diff = qobject_cast<const DiffView*>(detail.embeddedView());
    ASSERT_NE(diff, nullptr);
    // Asks the view for its file at every call, so the same lambda serves after each change.
    const auto shownPath = [&] { return diff->file() ? diff->file()->path : QStringLiteral("No file"); };
    EXPECT_EQ(shownPath(), "src/main.cpp");

    store.setSelectedFileID(readme.id);
    EXPECT_EQ(detail.embeddedView(), diff) << "the diff view stays; only its file changes";
    EXPECT_EQ(shownPath(), "README.md");

    // The selected id is still that of README.md, but no file carries it any more, so the view is
    // left without a file.
    store.mutateRepositories([](QList<RepositoryItem>& items) { items[0].workingCopyFiles.clear(); });
    EXPECT_EQ(detail.embeddedView(), diff) << "a clean working copy still shows the diff view, with no file";
    EXPECT_EQ(shownPath(), "No file");
}

} // namespace
