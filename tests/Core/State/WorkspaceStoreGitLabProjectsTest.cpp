/*
 * Drives project creation in the store from the call to the finished clone or push, with a fake
 * HTTP server answering as GitLab and bare repositories on disk standing behind the clone
 * addresses it returns. The creation tests prepare a reply to the POST, call createGitLabProject,
 * and then compare the request body, the files or remotes on disk, and the toasts. One path clones
 * the new project into a parent folder, the other pushes the active repository to it. The last
 * test sends no request and checks how a project is matched to a repository in the library.
 */
#include "GitLabStoreFixture.h"

#include "Core/GitLab/GitLabRepositoryURL.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Replies name local bare repositories, which only this test lets through.
class WorkspaceStoreGitLabProjects : public GitLabStoreFixture {
protected:
    // The switch is static, so it outlives the fixture object: without the reset in TearDown,
    // later tests in the same process would accept local addresses too.
    void SetUp() override {
        GitLabStoreFixture::SetUp();
        GitLabRepositoryURL::setAcceptsLocalFilesForTesting(true);
    }
    void TearDown() override {
        GitLabRepositoryURL::setAcceptsLocalFilesForTesting(false);
        GitLabStoreFixture::TearDown();
    }

    // Runs one creation to its end and returns its result. Name and description are given
    // surrounding blanks on purpose, so callers can check what is really sent. A creation that
    // does not finish in time fails the expectation and yields false.
    bool create(bool publish, const QString& destination = {}) {
        QFuture<bool> created = store.createGitLabProject("  app \n", " about ", "private", std::nullopt,
                                                          /*useSSH*/ false, destination, std::nullopt, publish);
        EXPECT_TRUE(waitFor([&] { return created.isFinished(); }));
        // Asking an unfinished future for its result would block, so the finished check has to
        // come first.
        return created.isFinished() && created.result();
    }

    // Gives the JSON of the first POST in the server's list, whatever its path. It is an empty
    // object when nothing was posted, which the refusal test takes as proof that no project was
    // made.
    QJsonObject creationBody() const {
        for (const auto& request : gitlab.requests())
            if (request.method == "POST") return QJsonDocument::fromJson(request.body).object();
        return {};
    }
};

}  // namespace

TEST_F(WorkspaceStoreGitLabProjects, CreatesAndClonesAProjectIntoTheLibrary) {
    TempRepo bare(TempRepo::Kind::bare);
    const QString address = QUrl::fromLocalFile(bare.path()).toString();
    // The SSH address leads nowhere. Since useSSH is false, the clone can succeed only through the
    // HTTP address, here the file URL of the bare repository.
    gitlab.route("POST", api("/projects"), FakeHttpServer::Response::json(projectJSON("team/app", address, "git@elsewhere:x"), 201));
    signInDirectly();
    QTemporaryDir parent;

    EXPECT_TRUE(create(/*publish*/ false, parent.path()));
    // The name went in as "  app \n" and the description as " about ", so both are trimmed before
    // they are sent.
    EXPECT_EQ(creationBody().value("name"), QJsonValue("app"));
    EXPECT_EQ(creationBody().value("description"), QJsonValue("about"));
    EXPECT_EQ(creationBody().value("initialize_with_readme"), QJsonValue(true));
    EXPECT_EQ(store.gitlabProjects().value(0).pathWithNamespace, QStringLiteral("team/app"));
    EXPECT_TRUE(QFileInfo(parent.filePath("app/.git")).isDir());
    EXPECT_TRUE(std::any_of(store.repositories().cbegin(), store.repositories().cend(),
                            [](const RepositoryItem& item) { return item.name == u"app"; }));
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Created & cloned GitLab project team/app"));
    EXPECT_FALSE(store.isRunningGitOperation());
}

// The clone is filed where the person chose when asking, also when the library shows another folder by the
// time it is added: a folder stays that folder, and none (Ungrouped) stays none.
TEST_F(WorkspaceStoreGitLabProjects, FilesTheCloneInTheLibraryFolderChosenWhenAsked) {
    const LogicalFolder chosen{.name = "Chosen"}, shownLater{.name = "Shown later"};
    store.setLogicalFolders({chosen, shownLater});
    signInDirectly();
    // The ungrouped round runs first, then the chosen folder. Each round has its own bare
    // repository and parent folder, so the second clone of "app" does not meet the first on disk.
    for (const std::optional<QUuid>& folder : {std::optional<QUuid>(), std::optional<QUuid>(chosen.id)}) {
        SCOPED_TRACE(folder ? "a folder" : "ungrouped");
        TempRepo bare(TempRepo::Kind::bare);
        // Queued once per round instead of routed for the whole test, because the clone address
        // differs from round to round.
        gitlab.enqueue("POST", api("/projects"),
                       FakeHttpServer::Response::json(
                           projectJSON("team/app", QUrl::fromLocalFile(bare.path()).toString(), "s"), 201));
        QTemporaryDir parent;
        store.setLibraryFilter(LibraryFilter::all());
        QFuture<bool> created = store.createGitLabProject("app", "", "private", std::nullopt, /*useSSH*/ false,
                                                          parent.path(), folder, /*publishActiveLocalRepo*/ false);
        // Switched right after the call and before the test waits, so a store that read the filter
        // only when adding the clone would file it under "Shown later".
        store.setLibraryFilter(LibraryFilter::folder(shownLater.id));
        ASSERT_TRUE(waitFor([&] { return created.isFinished(); }));
        ASSERT_TRUE(created.result());
        // The new clone is expected at the front of the library. In the second round the list
        // already holds an "app" from the first, so searching by name could find the wrong one.
        const RepositoryItem added = store.repositories().first();
        EXPECT_TRUE(QFileInfo(parent.filePath("app/.git")).isDir());
        EXPECT_EQ(added.name, "app");
        // Both sides are optional: in the ungrouped round this demands no folder at all, not
        // merely a different one.
        EXPECT_EQ(added.logicalFolderID, folder);
    }
}

TEST_F(WorkspaceStoreGitLabProjects, PublishesTheActiveRepositoryToTheNewProject) {
    TempRepo bare(TempRepo::Kind::bare);
    repo.commitFile("a.txt", "a\n", "Start");
    // An origin already exists, so publishing has to replace its address; a plain "git remote add
    // origin" would fail here.
    repo.addRemote("origin", "https://old.example/app.git");
    reload();
    const QString address = QUrl::fromLocalFile(bare.path()).toString();
    gitlab.route("POST", api("/projects"), FakeHttpServer::Response::json(projectJSON("team/app", address, "s"), 201));
    signInDirectly();

    EXPECT_TRUE(create(/*publish*/ true));
    // A readme would give the new project a first commit unrelated to the local history, and Git
    // would reject the push as not a fast-forward.
    EXPECT_EQ(creationBody().value("initialize_with_readme"), QJsonValue(false));
    EXPECT_EQ(repo.git({"remote", "get-url", "origin"}), address);
    // The bare repository starts without commits, so finding the local head under its "main"
    // proves that the push took place.
    EXPECT_EQ(bare.git({"rev-parse", "main"}), repo.head());
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Published repo to GitLab (team/app)"));
}

// GitLab answers after a while: the repository published is the one that was active when the person
// asked, even when another became active meanwhile.
TEST_F(WorkspaceStoreGitLabProjects, PublishesTheRepositoryActiveWhenAskedNotTheOneActiveWhenGitLabAnswers) {
    TempRepo bare(TempRepo::Kind::bare);
    repo.commitFile("a.txt", "a\n", "Start");
    reload();
    TempRepo other;
    other.commitFile("b.txt", "b\n", "Other");
    const RepositoryItem otherItem = itemFor(other, QStringLiteral("other"));
    store.setRepositories({repository(), otherItem});
    const QString address = QUrl::fromLocalFile(bare.path()).toString();
    gitlab.route("POST", api("/projects"), FakeHttpServer::Response::json(projectJSON("team/app", address, "s"), 201));
    signInDirectly();

    // Called directly because create() waits for the end, which would leave no moment to change
    // the active repository in between.
    QFuture<bool> created = store.createGitLabProject("app", "", "private", std::nullopt, /*useSSH*/ false, {},
                                                      std::nullopt, /*publishActiveLocalRepo*/ true);
    store.setActiveRepositoryID(otherItem.id);
    ASSERT_TRUE(waitFor([&] { return created.isFinished(); }));

    EXPECT_TRUE(created.result());
    EXPECT_EQ(repo.git({"remote", "get-url", "origin"}), address);
    EXPECT_EQ(bare.git({"rev-parse", "main"}), repo.head());
    EXPECT_EQ(other.git({"remote"}), QString()) << "the repository active later keeps its remotes";
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Published repo to GitLab (team/app)"));
    EXPECT_FALSE(store.isRunningGitOperation());
}

TEST_F(WorkspaceStoreGitLabProjects, PublishingARepositoryWithoutCommitsIsRefusedBeforeAnythingIsMade) {
    TempRepo bare(TempRepo::Kind::bare);
    reload();
    const QString address = QUrl::fromLocalFile(bare.path()).toString();
    // A good reply is ready although none should be needed, so the refusal cannot be put down to a
    // failed request.
    gitlab.route("POST", api("/projects"), FakeHttpServer::Response::json(projectJSON("team/app", address, "s"), 201));
    signInDirectly();

    EXPECT_FALSE(create(/*publish*/ true));
    EXPECT_TRUE(creationBody().isEmpty()) << "no project made";
    EXPECT_EQ(repo.git({"remote"}), QString()) << "no origin left behind";
    EXPECT_EQ(toastTitles().last(), QStringLiteral("\u201Crepo\u201D has no commits yet: commit first, then publish."));
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_FALSE(store.isRunningGitOperation());
}

TEST_F(WorkspaceStoreGitLabProjects, PublishingWithNoRepositoryOpenClonesTheNewProject) {
    TempRepo bare(TempRepo::Kind::bare);
    const QString address = QUrl::fromLocalFile(bare.path()).toString();
    gitlab.route("POST", api("/projects"), FakeHttpServer::Response::json(projectJSON("team/app", address, "s"), 201));
    signInDirectly();
    // With no active repository there is nothing to push, so the publish request takes the clone
    // path and needs the parent folder.
    store.setActiveRepositoryID(std::nullopt);
    QTemporaryDir parent;

    EXPECT_TRUE(create(/*publish*/ true, parent.path()));
    // The flag follows the publish argument, not the path taken in the end: the project is cloned,
    // yet no readme was asked for, so the clone is of an empty repository.
    EXPECT_EQ(creationBody().value("initialize_with_readme"), QJsonValue(false));
    EXPECT_TRUE(QFileInfo(parent.filePath("app/.git")).isDir());
    EXPECT_EQ(toastTitles().last(), QStringLiteral("Created & cloned GitLab project team/app"));
    EXPECT_FALSE(store.isRunningGitOperation());
}

TEST_F(WorkspaceStoreGitLabProjects, RefusesWhatWouldSurpriseOrEscape) {
    EXPECT_FALSE(create(/*publish*/ false, "/tmp"));
    // The whole list is compared, so the missing sign-in gives exactly one toast.
    EXPECT_EQ(toastTitles(), QStringList{"Sign in to GitLab first"});
    signInDirectly();

    // An address that leaves the instance, and a folder name that leaves the parent, go nowhere.
    GitLabRepositoryURL::setAcceptsLocalFilesForTesting(false);
    // Git treats an ext:: address as a command to run, not as a place to fetch from. The reply
    // itself is a success (201), so the refusal has to come from the check of the address.
    gitlab.route("POST", api("/projects"),
                 FakeHttpServer::Response::json(projectJSON("team/app", "ext::sh -c touch% /tmp/owned", "s"), 201));
    QTemporaryDir parent;
    EXPECT_FALSE(create(/*publish*/ false, parent.path()));
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_TRUE(QDir(parent.path()).isEmpty());
    EXPECT_FALSE(store.isRunningGitOperation());
}

TEST_F(WorkspaceStoreGitLabProjects, FindsTheLocalCopyOfAProject) {
    // The capitals matter: the repositories below use "team/app", so a match has to ignore case.
    // It also has to cope with the ".git" ending of byRemote.
    const GitLabProject project{.name = "App", .pathWithNamespace = "Team/App"};
    RepositoryItem byRemote{.name = "elsewhere", .localPath = "/x", .remoteURL = instanceURL() + "/team/app.git"};
    RepositoryItem byName{.name = "app", .localPath = "/y", .remoteURL = "https://mirror.example/team/app"};
    // Shares the name "app" with the project but not the path, which shows that a name alone is no
    // match.
    RepositoryItem unrelated{.name = "app", .localPath = "/z", .remoteURL = "https://mirror.example/other"};
    store.setRepositories({unrelated, byName, byRemote});
    // byName points to another host and byRemote to the instance itself, yet byName wins because
    // it stands earlier in the list.
    EXPECT_EQ(store.localRepository(project)->id, byName.id) << "the first in library order";
    store.setRepositories({unrelated, byRemote});
    EXPECT_EQ(store.localRepository(project)->id, byRemote.id);
    store.setRepositories({unrelated});
    EXPECT_EQ(store.localRepository(project), std::nullopt);
}
