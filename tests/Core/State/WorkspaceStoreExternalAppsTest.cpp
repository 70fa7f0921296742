/*
 * Checks what the store asks of the desktop when it opens a repository or a file in another
 * application, and how it adds rules to ignore files. The recording launcher turns each request
 * into a line of text, so tests compare short strings and nothing is really started. Preferred
 * applications are read from QSettings, which outlives a single test and is therefore cleared
 * before and after. The ignore rule tests let git itself judge the patterns written, and compare
 * the files byte for byte.
 */
#include "StoreActionTestSupport.h"

#include "Core/GitEngine/GitIgnorePatterns.h"
#include "RecordingLauncher.h"

#include <QSettings>

namespace {

class ExternalAppsTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        store->setApplicationLauncher(launcher);
        clearSettings();
    }

    void TearDown() override {
        clearSettings();
        StoreActionTest::TearDown();
    }

    static void clearSettings() {
        // A default QSettings is the one shared by the whole application, so a value left behind
        // would change which application a later test sees opened.
        QSettings settings;
        settings.remove("kelvo.preferredTerminal");
        settings.remove("kelvo.preferredMergeTool");
    }

    // The calls one action made.
    QStringList callsOf(const std::function<void()>& action) {
        launcher->calls.clear();
        action();
        return launcher->calls;
    }

    bool isIgnored(const QString& path) const {
        // "--no-index" makes git go by the rules alone, as it would otherwise not report a tracked
        // file as ignored. With "-q" the exit code is the answer: 0 when a rule matches.
        return repo.runGit({"check-ignore", "--no-index", "-q", "--", path}).exitCode == 0;
    }

    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

} // namespace

TEST_F(ExternalAppsTest, OpensTheRepositoryInTheChosenOrPreferredApplication) {
    const QString folder = repo.path();
    EXPECT_EQ(callsOf([&] { store->openActiveRepoInExternalApp("Ghostty"); }), QStringList{"open Ghostty: " + folder});
    // The file manager is not opened like other applications: its name leads to a reveal of the
    // folder.
    EXPECT_EQ(callsOf([&] { store->openActiveRepoInExternalApp("Finder"); }), QStringList{"reveal: " + folder});

    // Nothing chosen: the desktop's terminal and meld.
    EXPECT_EQ(callsOf([&] { store->openActiveRepoInPreferredTerminal(); }), QStringList{"open Terminal: " + folder});
    QSettings settings;
    for (const QString& terminal : {QStringLiteral("iTerm2"), QStringLiteral("Terminal"), QStringLiteral("Warp")}) {
        settings.setValue("kelvo.preferredTerminal", terminal);
        // The stored name and the application's name differ in one case: "iTerm2" in the settings
        // opens "iTerm". The other two go through unchanged.
        const QString expected = terminal == u"iTerm2" ? QStringLiteral("iTerm") : terminal;
        EXPECT_EQ(callsOf([&] { store->openActiveRepoInPreferredTerminal(); }),
                  QStringList{QStringLiteral("open %1: %2").arg(expected, folder)});
    }

    EXPECT_EQ(callsOf([&] { store->openActiveRepoInPreferredMergeTool(); }), QStringList{"open Meld: " + folder});
    settings.setValue("kelvo.preferredMergeTool", "Kaleidoscope");
    EXPECT_EQ(callsOf([&] { store->openActiveRepoInPreferredMergeTool(); }), QStringList{"open Kaleidoscope: " + folder});
}

TEST_F(ExternalAppsTest, AnApplicationThatCannotBeStartedIsReportedByName) {
    launcher->notInstalled = {QStringLiteral("Warp")};
    const ToastMessage notInstalled = toastAfter([&] { store->openActiveRepoInExternalApp("Warp"); });
    EXPECT_EQ(notInstalled.title, QStringLiteral("Warp is not installed"));
    expectFailure(notInstalled);

    // Reported after the call returned, as the file manager's answer comes.
    launcher->revealFails = true;
    const ToastMessage late = toastAfter([&] { store->openActiveRepoInExternalApp("Finder"); });
    EXPECT_EQ(late.title, QStringLiteral("No file manager answered"));
    expectFailure(late);

    // A report that arrives once the store is gone goes nowhere.
    store->openActiveRepoInExternalApp("Finder");
    store.reset();
    waitFor([] { return false; }, std::chrono::milliseconds(100));
}

TEST_F(ExternalAppsTest, AMissingFolderOrFileIsReportedAndNothingOpens) {
    const RepositoryItem original = active();
    // Just the path in the store's list changes, so the store points at a folder that isn't there
    // while the real repository stays in place. The toast repeats the path with its "~"
    // unexpanded.
    RepositoryItem moved = original;
    moved.localPath = QStringLiteral("~/kelvo-moved-away-repository");
    store->setRepositories({moved});
    ToastMessage toast;
    EXPECT_TRUE(callsOf([&] { toast = toastAfter([&] { store->openActiveRepoInExternalApp("Finder"); }); }).isEmpty());
    EXPECT_EQ(toast.title, QStringLiteral("Directory not found on disk: ~/kelvo-moved-away-repository"));
    EXPECT_EQ(toast.symbol, QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_TRUE(toast.isError);

    // The real path has to be back first, or the missing folder would be reported again instead of
    // the missing file.
    store->setRepositories({original});
    EXPECT_TRUE(callsOf([&] { toast = toastAfter([&] { store->openFileInExternalEditor("gone.txt", std::nullopt); }); })
                    .isEmpty());
    EXPECT_EQ(toast.title, QStringLiteral("File no longer exists on disk"));
    EXPECT_EQ(toast.symbol, QStringLiteral("exclamationmark.triangle"));
    EXPECT_TRUE(toast.isError);
}

TEST_F(ExternalAppsTest, OpensAWorkingCopyFileInANamedOrTheDefaultApplication) {
    repo.writeFile("dir/my file.txt", "x\n");
    const QString file = repo.path() + "/dir/my file.txt";
    // The path holds a space and must reach the launcher as one unquoted string. Opening a file
    // that exists is also expected to stay silent.
    EXPECT_TRUE(showsNoToast([&] {
        EXPECT_EQ(callsOf([&] { store->openFileInExternalEditor("dir/my file.txt", QStringLiteral("Zed")); }),
                  QStringList{"open Zed: " + file});
    }));
    EXPECT_EQ(callsOf([&] { store->openFileInExternalEditor("dir/my file.txt", std::nullopt); }),
              QStringList{"default: " + file});
}

TEST_F(ExternalAppsTest, AnIgnoreRuleForAPathIgnoresThatPathOnly) {
    repo.commitFile("kept.txt", "k\n", "Base");
    struct Case {
        QString path;
        bool isFolder;
        QStringList lookAlikes;  // paths an unescaped or unanchored pattern would also ignore
    };
    // Each path holds something an ignore pattern reads in a special way. Unescaped, "star*.txt"
    // would also match "starfoo.txt", "[ab]" would match "a" and "b", and git would drop the last
    // space of "trailing ". The nested paths test anchoring at the root, and "nested/dir.txt"
    // tests that a folder's rule stops at the folder's name.
    const QList<Case> cases{
        {"with space.txt", false, {"sub/with space.txt"}},
        {"star*.txt", false, {"starfoo.txt"}},
        {"#x", false, {}},   // unescaped: a comment
        {"!x", false, {}},   // unescaped: a negation
        {"[ab]", false, {"a", "b"}},
        {"back\\slash.txt", false, {}},
        {"trailing ", false, {"trailing"}},
        {"nested/deeper/file.txt", false, {"file.txt", "nested/file.txt"}},
        {"nested/dir", true, {"other/nested/dir/f.txt", "nested/dir.txt"}},
    };
    // The files are written before the first rule is added, and the checks run after the last one.
    // A look-alike must therefore escape the rules of every case together, not just its own.
    for (const Case& c : cases) {
        repo.writeFile(c.isFolder ? c.path + "/f.txt" : c.path, "x\n");
        for (const QString& lookAlike : c.lookAlikes) repo.writeFile(lookAlike, "x\n");
    }

    for (const Case& c : cases) {
        const QString pattern = c.isFolder ? GitIgnorePatterns::forFolder(c.path) : GitIgnorePatterns::forPath(c.path);
        expectSuccess(toastAfter([&] { store->addIgnoreRule(pattern, IgnoreFileTarget::gitignore); }),
                      QStringLiteral("Added \u201C%1\u201D to .gitignore").arg(pattern), QStringLiteral("eye.slash.fill"));
    }
    for (const Case& c : cases) {
        EXPECT_TRUE(isIgnored(c.isFolder ? c.path + "/f.txt" : c.path)) << c.path.toStdString();
        for (const QString& lookAlike : c.lookAlikes)
            EXPECT_FALSE(isIgnored(lookAlike)) << c.path.toStdString() << " also ignores " << lookAlike.toStdString();
    }
    // No refresh is called here, so the list shows whether adding a rule reloaded the working copy
    // by itself.
    QStringList listed;
    for (const FileChange& file : active().workingCopyFiles) listed.append(file.path);
    EXPECT_TRUE(listed.contains("starfoo.txt"));
    EXPECT_FALSE(listed.contains("star*.txt")) << "the reload drops newly ignored files";
}

TEST_F(ExternalAppsTest, AppendsToAnIgnoreFileOnceKeepingItsContent) {
    // The last line has no newline. Appending straight to it would give "build*.log" and spoil
    // both rules, so a newline has to go in first.
    repo.writeFile(".dockerignore", "# built\nbuild");

    // The rule is written without its outer white space, while the toast quotes it as it was
    // passed.
    expectSuccess(toastAfter([&] { store->addIgnoreRule("  *.log \n", IgnoreFileTarget::dockerignore); }),
                  QStringLiteral("Added \u201C  *.log \n\u201D to .dockerignore"), QStringLiteral("eye.slash.fill"));
    EXPECT_EQ(repo.readFile(".dockerignore"), QByteArray("# built\nbuild\n*.log\n"));

    // The duplicate is found by the trimmed text now in the file. It counts as a success, and the
    // file must stay as it is.
    expectSuccess(toastAfter([&] { store->addIgnoreRule("*.log", IgnoreFileTarget::dockerignore); }),
                  QStringLiteral("\u201C*.log\u201D is already in .dockerignore"), QStringLiteral("info.circle"));
    EXPECT_EQ(repo.readFile(".dockerignore"), QByteArray("# built\nbuild\n*.log\n"));

    // There is no ".gitignore" yet, so adding the rule has to create it, with no blank line in
    // front.
    expectSuccess(toastAfter([&] { store->addIgnoreRule("/new", IgnoreFileTarget::gitignore); }),
                  QStringLiteral("Added \u201C/new\u201D to .gitignore"), QStringLiteral("eye.slash.fill"));
    EXPECT_EQ(repo.readFile(".gitignore"), QByteArray("/new\n"));
}

TEST_F(ExternalAppsTest, NeverWritesThroughALinkedIgnoreFile) {
    QTemporaryDir outside;
    const QString target = outside.filePath("shared-ignore");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep\n");
    }
    ASSERT_TRUE(QFile::link(target, repo.filePath(".gitignore")));

    // The link leads out of the repository, so a write through it would change a file that belongs
    // elsewhere. The store must refuse, with a reason the user can act on.
    const ToastMessage toast = toastAfter([&] { store->addIgnoreRule("/secret", IgnoreFileTarget::gitignore); });
    expectFailure(toast);
    EXPECT_TRUE(toast.title.contains("symbolic link")) << toast.title.toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep\n"));
    // The link must survive as well: saving by replacing the file would leave the target untouched
    // but put a plain file in the link's place.
    EXPECT_TRUE(QFileInfo(repo.filePath(".gitignore")).isSymLink());
}
