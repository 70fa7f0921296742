/*
 * Checks which rows the sidebar lists for a given repository and store state, and what clicks and
 * text drops on those rows do. The tests put a repository into the store, build the sidebar over
 * it, then compare the rows as text or look up single rows and act on them. Later store changes
 * have to reach the same model without a new sidebar, because the tests read its rows again right
 * after each change.
 */
#include "SidebarTestSupport.h"

namespace {

using Kind = SidebarRow::Kind;
using Section = SidebarRow::Section;

class SidebarRows : public SidebarTest {
protected:
    // The rows as "kind:name" lines, sections as "#Title".
    QStringList outline() const {
        // A header row's `item` is its Section value and serves as the index here, so the titles
        // must stay in the order of that enum.
        static const QStringList sections = {"Workspace", "CI", "Branches", "Remotes", "Tags", "Submodules"};
        QStringList lines;
        for (int row = 0; row < model().rowCount(); ++row) {
            const SidebarRow& item = model().row(row);
            const QString name = model().index(row).data(Qt::AccessibleTextRole).toString();
            switch (item.kind) {
            case Kind::sectionHeader: lines.append("#" + sections[item.item]); break;
            // Left out so that expected outlines stay short; the first test counts these rows on
            // their own.
            case Kind::workspace: break;
            // A negative `group` means the branch stands outside any folder: "main" prints bare,
            // "feature/a" with two spaces in front.
            case Kind::branch: lines.append((item.group >= 0 ? "  " : "") + name); break;
            case Kind::branchFolder: lines.append("folder:" + name); break;
            case Kind::remoteGroup: lines.append("remote:" + name); break;
            case Kind::remoteBranch: lines.append("  " + name); break;
            case Kind::remoteEmpty: lines.append("  (no fetched branches)"); break;
            case Kind::addRemote: lines.append("(add remote)"); break;
            case Kind::tag: lines.append("tag:" + name); break;
            case Kind::submodule: lines.append("submodule:" + name); break;
            case Kind::ciHint: lines.append("(sign in)"); break;
            // CI run rows end up here without their names, and so would any kind that has no case
            // above.
            default: lines.append("(ci)"); break;
            }
        }
        return lines;
    }
};

TEST_F(SidebarRows, BranchesStandInFoldersAndRemotesInGroupsOpenAsTheyStart) {
    RepositoryItem repository = repositoryNamed("kelvo");
    for (const char* name : {"main", "feature/a", "feature/b", "fix/c", "hotfix/d"}) {
        repository.branches.append(Branch{.name = name, .isCurrent = QLatin1String(name) == "main"});
    }
    // Same name as the local "main", so the outline shows that a remote branch goes under its
    // remote's group and not into Branches.
    repository.branches.append(Branch{.name = "main", .isRemote = true, .remoteName = "origin"});
    repository.branches.append(Branch{.name = "feature/login", .isRemote = true, .remoteName = "origin"});
    repository.tags = {TagItem{.name = "v1.0", .commitSHA = "abc"}};
    repository.submodules = {SubmoduleItem{.name = "vendor"}};
    show(repository, {GitRemote("origin", "https://gitlab.example/k/k.git", {}), GitRemote("backup", "", {})});

    // "feature" and "fix" start open, while "hotfix" starts closed and hides "hotfix/d". Likewise
    // origin lists its branches and backup shows just its own line. Backup also comes first
    // although it was passed second.
    EXPECT_EQ(outline(), QStringList({
                             "#Workspace",
                             "#Branches", "main", "folder:feature", "  feature/a", "  feature/b", "folder:fix",
                             "  fix/c", "folder:hotfix",
                             "#Remotes", "remote:backup", "remote:origin", "  main", "  feature/login",
                             "#Tags", "tag:v1.0",
                             "#Submodules", "submodule:vendor",
                         }));
    // Four Workspace rows, whatever the repository.
    int workspaceRows = 0;
    for (int row = 0; row < model().rowCount(); ++row) workspaceRows += model().row(row).kind == Kind::workspace;
    EXPECT_EQ(workspaceRows, 4);
}

TEST_F(SidebarRows, WithoutRemotesOrTagsTheRemotesSectionOffersToAddOne) {
    show(repositoryNamed("kelvo", {Branch{.name = "main", .isCurrent = true}}));
    // Tags and Submodules have no header at all when they are empty, whereas Remotes stays and
    // holds the row for adding one.
    EXPECT_EQ(outline(), QStringList({"#Workspace", "#Branches", "main", "#Remotes", "(add remote)"}));
    click(rowOf(Kind::addRemote));
    EXPECT_TRUE(store->isRemotesSheetPresented());

    store->setActiveRemotes({GitRemote("origin", "", {})});
    // mid(3) skips "#Workspace", "#Branches" and "main". The new remote takes the place of the add
    // row, and its open group gets a filler line because no branch was fetched from it.
    EXPECT_EQ(outline().mid(3), QStringList({"#Remotes", "remote:origin", "  (no fetched branches)"}));
}

TEST_F(SidebarRows, TheCISectionIsThereForGitHubRepositoriesOnlyAndAsksToSignIn) {
    RepositoryItem repository = repositoryNamed("kelvo");
    // The scp-like form without a scheme has to be recognised as GitHub too.
    repository.remoteURL = "git@github.com:kelvo/kelvo.git";
    show(repository);
    EXPECT_EQ(outline().mid(0, 3), QStringList({"#Workspace", "#CI", "(sign in)"}));

    // Old runs stay hidden while nobody is signed in.
    store->setSidebarCIRuns({CIPipelineRunInfo{.name = "build", .status = "completed"}});
    EXPECT_EQ(outline().mid(1, 2), QStringList({"#CI", "(sign in)"}));

    store->setGithubUser(GitHubUser{.login = "k"});
    QList<CIPipelineRunInfo> runs;
    for (int i = 0; i < 5; ++i) runs.append(CIPipelineRunInfo{.id = i, .name = QString::number(i), .status = "queued"});
    store->setSidebarCIRuns(runs);
    EXPECT_EQ(outline().mid(1, 4), QStringList({"#CI", "(ci)", "(ci)", "(ci)"})) << "the first three runs";

    // Another host, a host that merely begins with "github.com", a local path and no remote at
    // all. The second would slip through a check that looks for the name anywhere in the address.
    for (const char* remote : {"https://gitlab.com/k/k.git", "https://github.com.evil.example/k/k", "/srv/k.git", ""}) {
        repository.remoteURL = remote;
        // The copy keeps its id, so the active ID set by show() still matches and just the address
        // differs.
        store->setRepositories({repository});
        EXPECT_FALSE(outline().contains("#CI")) << remote;
    }
}

TEST_F(SidebarRows, ClicksSelectRowsAndOpenOrCloseFolders) {
    show(repositoryNamed("kelvo", {Branch{.name = "main", .isCurrent = true}, Branch{.name = "topic/a"}}));
    // Taken from the store because the selection is compared by branch id; index 1 is "topic/a",
    // the second branch passed in.
    const Branch topic = store->activeRepository()->branches[1];

    // Without a name rowOf() gives the first row of the kind, so this also pins the working copy
    // as the first Workspace row.
    click(rowOf(Kind::workspace));
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::workingCopy());
    // "topic" is not among the folders that start open, so the first click opens it and the second
    // one closes it.
    click(rowOf(Kind::branchFolder, "topic"));
    ASSERT_GE(rowOf(Kind::branch, "topic/a"), 0);
    click(rowOf(Kind::branch, "topic/a"));
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::localBranch(topic.id));
    click(rowOf(Kind::branchFolder, "topic"));
    EXPECT_EQ(rowOf(Kind::branch, "topic/a"), -1);
}

TEST_F(SidebarRows, OpenFoldersOutliveASwitchOfRepositoryButNotAVisitToTheLibrary) {
    RepositoryItem first = repositoryNamed("first", {Branch{.name = "feature/a"}, Branch{.name = "x/b"}});
    // No GitRemote is passed to show() in this test; the "origin" group clicked below comes from
    // this remote branch alone.
    first.branches.append(Branch{.name = "a", .isRemote = true, .remoteName = "origin"});
    RepositoryItem second = repositoryNamed("second", {Branch{.name = "feature/c"}});
    second.branches.append(Branch{.name = "c", .isRemote = true, .remoteName = "origin"});
    show(first);
    // Adds the second repository while the first stays active. Both have a "feature" folder and an
    // "origin" group, so the open state can be seen to go by name and not by repository.
    store->setRepositories({first, second});
    click(rowOf(Kind::branchFolder, "feature"));  // closes it
    click(rowOf(Kind::branchFolder, "x"));        // opens it
    click(rowOf(Kind::remoteGroup, "origin"));    // closes it

    store->setActiveRepositoryID(second.id);
    EXPECT_EQ(rowOf(Kind::branch, "feature/c"), -1) << "feature stays closed";
    EXPECT_EQ(rowOf(Kind::remoteBranch, "c"), -1) << "origin stays closed";

    // Going to the library and back returns the folders and groups to their starting state.
    store->setScreenMode(AppScreenMode::repositoriesLibrary);
    store->setScreenMode(AppScreenMode::repositoryWorkspace);
    EXPECT_GE(rowOf(Kind::branch, "feature/c"), 0);
    EXPECT_GE(rowOf(Kind::remoteBranch, "c"), 0);
    // The clicks are forgotten: "feature" is open again and "x" is gone. "release" is in the set
    // although neither repository has such a folder, so the names need not match existing folders.
    EXPECT_EQ(sidebar->viewState().expandedBranchFolders, QSet<QString>({"feature", "fix", "release"}));
}

TEST_F(SidebarRows, ABranchDroppedOnAnotherAsksToCombineThemAndEveryOtherDropIsRefusedSilently) {
    show(repositoryNamed("kelvo", {Branch{.name = "main", .isCurrent = true}, Branch{.name = "topic"}}));
    const Branch main = store->activeRepository()->branches[0];
    const Branch topic = store->activeRepository()->branches[1];
    const int mainRow = rowOf(Kind::branch, "main");
    // A drop carries the dragged branch's id as text, here without braces. QUuid writes lower
    // case, hence the conversion.
    const QString topicText = topic.id.toString(QUuid::WithoutBraces).toUpper();

    for (const QString& text : {main.id.toString(QUuid::WithoutBraces).toUpper(),  // its own row
                                QString("not a uuid"), QString(),
                                QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()}) {  // deleted since
        EXPECT_FALSE(list().dropText(mainRow, text)) << text.toStdString();
    }
    // The text is valid here, so the refusal can come from nothing but the kind of row.
    EXPECT_FALSE(list().dropText(rowOf(Kind::sectionHeader), topicText)) << "only branch rows take drops";
    // Read after all five refused drops, so none of them may have left a prompt behind.
    EXPECT_FALSE(store->branchDropPrompt().has_value());

    ASSERT_TRUE(list().dropText(mainRow, topicText));
    ASSERT_TRUE(store->branchDropPrompt().has_value());
    // Kept to tell the prompts apart: dropping the same pair again must make a new prompt with its
    // own id, not leave the old one standing.
    const QUuid firstPrompt = store->branchDropPrompt()->id;
    EXPECT_EQ(store->branchDropPrompt()->sourceBranch.name, "topic");
    EXPECT_EQ(store->branchDropPrompt()->targetBranch.name, "main");
    ASSERT_TRUE(list().dropText(mainRow, topicText.toLower())) << "either letter case";
    EXPECT_NE(store->branchDropPrompt()->id, firstPrompt);
}

TEST_F(SidebarRows, WithNoRepositoryActiveThePlaceholderStillListsItsSections) {
    // The view takes the store by reference, so the new store has to be in place before the
    // sidebar is built. show() is not used, as it would make a repository active.
    store = std::make_unique<WorkspaceStore>();
    sidebar = std::make_unique<RepoSidebarView>(*store);
    QStringList headers;
    for (int row = 0; row < model().rowCount(); ++row) {
        if (model().row(row).kind == Kind::sectionHeader) headers.append(QString::number(model().row(row).item));
    }
    // Workspace, Branches and Remotes appear even without a repository; CI, Tags and Submodules do
    // not.
    EXPECT_EQ(headers, QStringList({QString::number(int(Section::workspace)), QString::number(int(Section::branches)),
                                    QString::number(int(Section::remotes))}));
    EXPECT_TRUE(model().content().repository.name.isEmpty());
}

}  // namespace
