#include "StoreTestSupport.h"

#include "Core/GitEngine/GitActivityLog.h"
#include "Core/State/LocalPath.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// A store with an empty library, a bare repository with one commit to clone from, and a parent folder
// for the clones inside the (test) home folder. Every toast shown is kept, in order, and so is every
// change of the busy flag.
class StoreClone : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        work.commitFile("README.md", "hello\n", "First");
        work.addRemote("origin", source.path());
        work.git({"push", "origin", "main"});
        ASSERT_TRUE(parent.isValid());

        store = std::make_unique<WorkspaceStore>();
        QObject::connect(store.get(), &WorkspaceStore::toastChanged, [this] {
            if (store->toast()) toasts.append(*store->toast());
        });
        QObject::connect(store.get(), &WorkspaceStore::isRunningGitOperationChanged,
                         [this] { busyChanges.append(store->isRunningGitOperation()); });
    }
    void TearDown() override {
        destroyRecordedStore(store);
        StoreTest::TearDown();
    }

    template <typename T>
    void finish(QFuture<T> future) { ASSERT_TRUE(waitFor([&] { return future.isFinished(); })); }

    QString destination(const QString& name) const { return parent.path() + '/' + name; }

    TempRepo work;
    TempRepo source{TempRepo::Kind::bare};
    QTemporaryDir parent{TestEnvironment::homeDirectory() + "/clones-XXXXXX"};
    std::unique_ptr<WorkspaceStore> store;
    QList<ToastMessage> toasts;
    QList<bool> busyChanges;
};

TEST_F(StoreClone, ClonesIntoTheParentAndOpensTheCloneFirstInTheLibraryInItsFolder) {
    const LogicalFolder folder{.name = "Tools"};
    store->setLogicalFolders({folder});
    const RepositoryItem earlier{.name = "earlier", .localPath = "/nonexistent/earlier"};
    store->setRepositories({earlier});

    finish(store->cloneRepository("  " + source.path() + " \n", parent.path(), "tool", folder.id));

    ASSERT_TRUE(QFileInfo::exists(destination("tool/README.md"))) << "the address was trimmed and cloned";
    ASSERT_EQ(store->repositories().size(), 2);
    const RepositoryItem added = store->repositories().first();
    EXPECT_EQ(added.name, "tool");
    EXPECT_EQ(added.localPath, abbreviatedLocalPath(destination("tool")));
    EXPECT_TRUE(added.localPath.startsWith("~/")) << "stored with the home folder as ~";
    EXPECT_EQ(added.logicalFolderID, folder.id);
    EXPECT_EQ(store->activeRepositoryID(), added.id);
    EXPECT_EQ(store->openTabRepositoryIDs(), QList<QUuid>{added.id});
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoryWorkspace);
    EXPECT_EQ(savedWorkspace().repositories.first().id, added.id);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "Added repository \u201Ctool\u201D");
    EXPECT_EQ(toasts.last().symbol, "checkmark.seal.fill");
    EXPECT_EQ(busyChanges, (QList<bool>{true, false})) << "busy from the start of the clone to the end of the add";
}

TEST_F(StoreClone, ABlankAddressDoesNothing) {
    finish(store->cloneRepository(" \n\t", parent.path(), "tool", std::nullopt));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(busyChanges.isEmpty());
    EXPECT_TRUE(QDir(parent.path()).isEmpty());
}

TEST_F(StoreClone, ADirectoryNameThatIsNotOneFolderIsRefusedBeforeGitRuns) {
    for (const QString name : {"", ".", "..", "a/b", "../escape", "/tmp/elsewhere", "tab\there", "line\nbreak",
                               "escape\x1b[31m", "delete\x7f"}) {
        toasts.clear();
        finish(store->cloneRepository(source.path(), parent.path(), name, std::nullopt));
        ASSERT_EQ(toasts.size(), 1) << name.toStdString();
        EXPECT_TRUE(toasts[0].isError) << name.toStdString();
        EXPECT_EQ(toasts[0].symbol, "exclamationmark.triangle.fill");
    }
    EXPECT_TRUE(busyChanges.isEmpty());
    EXPECT_TRUE(QDir(parent.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(parent.path() + "/../escape"));
    EXPECT_TRUE(store->repositories().isEmpty());
}

TEST_F(StoreClone, AFailedCloneReportsGitsMessageAddsNothingAndEndsBusy) {
    ASSERT_TRUE(QDir().mkpath(destination("taken")));
    QFile occupant(destination("taken/file"));
    ASSERT_TRUE(occupant.open(QIODevice::WriteOnly));
    occupant.close();

    finish(store->cloneRepository(source.path(), parent.path(), "taken", std::nullopt));

    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].title.contains("already exists")) << toasts[0].title.toStdString();
    EXPECT_TRUE(toasts[0].isError);
    EXPECT_TRUE(store->repositories().isEmpty());
    EXPECT_EQ(busyChanges, (QList<bool>{true, false}));
}

TEST_F(StoreClone, AnAddressIsNeverReadAsAnOptionNorShowsItsCredentials) {
    const QString marker = parent.path() + "/uploaded";
    finish(store->cloneRepository("--upload-pack=touch " + marker, parent.path(), "option", std::nullopt));
    EXPECT_FALSE(QFileInfo::exists(marker)) << "the address reached git as an option";
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].isError);
    EXPECT_TRUE(toasts[0].title.contains("repository '--upload-pack=")) << "git read the address as the repository: "
                                                                           << toasts[0].title.toStdString();

    // Nothing listens on port 1: the clone fails at once, and neither the toast nor the log shows the token.
    finish(store->cloneRepository("https://kelvo:s3cret-token@127.0.0.1:1/team/tool.git", parent.path(), "tool",
                                  std::nullopt));
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_TRUE(toasts[1].isError);
    EXPECT_FALSE(toasts[1].title.contains("s3cret")) << toasts[1].title.toStdString();
    ASSERT_TRUE(waitFor([] {
        const auto& entries = GitActivityLog::shared().entries();
        return !entries.isEmpty() && entries.first().command.contains("127.0.0.1");
    }));
    const GitCommandLogEntry logged = GitActivityLog::shared().entries().first();
    EXPECT_FALSE(logged.command.contains("s3cret")) << logged.command.toStdString();
    EXPECT_FALSE(logged.stderrSnippet.contains("s3cret")) << logged.stderrSnippet.toStdString();
}

TEST_F(StoreClone, AddingAFolderOpensTheRepositoryTheLibraryHoldsAlready) {
    const RepositoryItem known{.name = "Known", .localPath = work.path()};
    store->setRepositories({known});

    const QFuture<AddRepositoryOutcome> outcome = store->addRealLocalRepository(work.path(), std::nullopt);
    finish(outcome);

    EXPECT_EQ(outcome.result().kind, AddRepositoryOutcome::Kind::opened);
    EXPECT_EQ(outcome.result().repositoryID, known.id);
    EXPECT_EQ(store->repositories().size(), 1);
    EXPECT_EQ(store->activeRepositoryID(), known.id);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "Opened Known");
    EXPECT_EQ(toasts.last().symbol, "folder.fill");
}

TEST_F(StoreClone, AddingWithoutAFolderFilesTheRepositoryInTheFolderTheLibraryShows) {
    const LogicalFolder shown{.name = "Shown"};
    store->setLogicalFolders({shown});
    store->setLibraryFilter(LibraryFilter::folder(shown.id));
    work.writeFile("sub/file.txt", "x");

    const QFuture<AddRepositoryOutcome> outcome = store->addRealLocalRepository(work.filePath("sub"), std::nullopt);
    finish(outcome);

    ASSERT_EQ(store->repositories().size(), 1);
    EXPECT_EQ(outcome.result().kind, AddRepositoryOutcome::Kind::added);
    EXPECT_EQ(outcome.result().repositoryID, store->repositories().first().id);
    EXPECT_EQ(store->repositories().first().localPath, work.path()) << "the top-level folder, not the subfolder";
    EXPECT_EQ(store->repositories().first().logicalFolderID, shown.id);
}

TEST_F(StoreClone, AddingAFolderOutsideAnyRepositoryIsReported) {
    const QFuture<AddRepositoryOutcome> outcome = store->addRealLocalRepository(parent.path(), std::nullopt);
    finish(outcome);
    EXPECT_FALSE(outcome.result().succeeded());
    EXPECT_TRUE(store->repositories().isEmpty());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Not a Git repository: " + parent.path());
    EXPECT_TRUE(toasts[0].isError);
}

} // namespace

namespace {

TEST_F(StoreClone, InitialisingCreatesTheFolderAndAddsTheRepositoryInTheGivenFolder) {
    const LogicalFolder folder{.name = "New work"};
    store->setLogicalFolders({folder});

    finish(store->initNewLocalRepository(destination("fresh/project"), folder.id));

    ASSERT_EQ(store->repositories().size(), 1);
    const RepositoryItem added = store->repositories().first();
    EXPECT_EQ(added.name, "project");
    EXPECT_EQ(added.logicalFolderID, folder.id);
    EXPECT_EQ(store->activeRepositoryID(), added.id);
    EXPECT_TRUE(QFileInfo(destination("fresh/project/.git")).isDir());
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, QStringLiteral("Added repository \u201Cproject\u201D"));
}

TEST_F(StoreClone, InitialisingWhereNoFolderCanBeMadeReportsItAndAddsNothing) {
    QFile blocker(destination("occupied"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the parent folder should go
    blocker.close();

    finish(store->initNewLocalRepository(destination("occupied/project"), std::nullopt));

    EXPECT_TRUE(store->repositories().isEmpty());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].isError);
}

}  // namespace

namespace {

// However the folder of a repository already in the library is spelled or reached, adding it opens that
// repository and adds no second entry; a folder without a working copy is refused and adds nothing.
TEST_F(StoreClone, EverySpellingOfAFolderInTheLibraryOpensItAndAFolderWithoutWorkingCopyIsRefused) {
    work.writeFile("sub/deeper/file.txt", "x");
    QTemporaryDir links;
    ASSERT_TRUE(QFile::link(work.path(), links.filePath("linked")));

    struct Case {
        const char* what;
        QString stored;
        QString chosen;
    };
    for (const Case& c : {Case{"a subfolder", work.path(), work.filePath("sub/deeper")},
                          Case{"a trailing slash on the chosen folder", work.path(), work.path() + "/"},
                          Case{"a trailing slash on the stored path", work.path() + "/", work.filePath("sub")},
                          Case{"a link to the folder", work.path(), links.filePath("linked")},
                          Case{"a subfolder through a link", links.filePath("linked"), links.filePath("linked/sub")}}) {
        const RepositoryItem known{.name = "Known", .localPath = c.stored};
        store->setRepositories({known});
        const QFuture<AddRepositoryOutcome> outcome = store->addRealLocalRepository(c.chosen, std::nullopt);
        finish(outcome);
        EXPECT_EQ(outcome.result().kind, AddRepositoryOutcome::Kind::opened) << c.what;
        EXPECT_EQ(outcome.result().repositoryID, known.id) << c.what;
        EXPECT_EQ(store->repositories().size(), 1) << c.what;
    }

    store->setRepositories({});
    toasts.clear();
    for (const QString& folder : {source.path(), work.filePath(".git")}) {
        const QFuture<AddRepositoryOutcome> outcome = store->addRealLocalRepository(folder, std::nullopt);
        finish(outcome);
        EXPECT_FALSE(outcome.result().succeeded()) << folder.toStdString();
        EXPECT_TRUE(store->repositories().isEmpty()) << folder.toStdString();
    }
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_TRUE(toasts[0].isError && toasts[1].isError);
}

} // namespace

namespace {

// A clone that git refuses or that fails leaves the destination as the user had it: a folder with files
// keeps them, an empty folder (or a link to one) stays, and nothing enters the library.
TEST_F(StoreClone, AFailedCloneLeavesAnExistingDestinationAsItWas) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), destination("linked")));
    ASSERT_TRUE(QDir().mkpath(destination("occupied")));
    ASSERT_TRUE(QDir().mkpath(destination("empty")));
    QFile occupant(destination("occupied/notes.txt"));
    ASSERT_TRUE(occupant.open(QIODevice::WriteOnly));
    occupant.write("mine\n");
    occupant.close();

    struct Case {
        QString folderName;
        QString address;
    };
    const QString missingRemote = parent.path() + "/no-such-remote";
    for (const Case& c : {Case{"occupied", source.path()}, Case{"occupied", missingRemote}, Case{"empty", missingRemote},
                          Case{"linked", missingRemote}}) {
        toasts.clear();
        finish(store->cloneRepository(c.address, parent.path(), c.folderName, std::nullopt));
        ASSERT_EQ(toasts.size(), 1) << c.folderName.toStdString();
        EXPECT_TRUE(toasts[0].isError) << c.folderName.toStdString();
        EXPECT_TRUE(store->repositories().isEmpty()) << c.folderName.toStdString();
    }

    QFile kept(destination("occupied/notes.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "mine\n");
    EXPECT_EQ(QDir(destination("occupied")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"notes.txt"});
    EXPECT_TRUE(QFileInfo(destination("empty")).isDir());
    EXPECT_TRUE(QFileInfo(destination("linked")).isSymLink());
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir());
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

} // namespace

TEST_F(StoreClone, ACloneIsFiledWhereChosenWhenItStartedWhateverTheLibraryShowsWhenItEnds) {
    const LogicalFolder chosen{.name = "Chosen"}, shownAtStart{.name = "Shown at start"}, shownLater{.name = "Later"};
    store->setLogicalFolders({chosen, shownAtStart, shownLater});
    struct Case {
        const char* name;
        std::function<QFuture<void>(const QString& folderName)> start;
        std::optional<QUuid> filedIn;
    };
    const Case cases[] = {
        {"a folder chosen in the sheet",
         [&](const QString& folderName) { return store->cloneRepository(source.path(), parent.path(), folderName, chosen.id); },
         chosen.id},
        {"Ungrouped chosen in the sheet",
         [&](const QString& folderName) {
             return store->cloneRepository(source.path(), parent.path(), folderName, std::nullopt);
         },
         std::nullopt},
        {"an existing folder added with no choice",
         [&](const QString& folderName) {
             work.git({"clone", "--quiet", source.path(), destination(folderName)});
             return store->addRealLocalRepository(destination(folderName), std::nullopt).then([](AddRepositoryOutcome) {});
         },
         shownAtStart.id},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folderName = QStringLiteral("clone-%1").arg(++round);
        store->setLibraryFilter(LibraryFilter::folder(shownAtStart.id));
        const QFuture<void> done = c.start(folderName);
        // The person moves on in the library while git works.
        store->setLibraryFilter(LibraryFilter::folder(shownLater.id));
        finish(done);
        ASSERT_EQ(store->repositories().first().name, folderName);
        EXPECT_EQ(store->repositories().first().logicalFolderID, c.filedIn);
    }
}
