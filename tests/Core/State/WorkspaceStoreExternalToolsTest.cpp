/*
 * Checks how the store hands files and folders to other programs, and how it treats links that
 * come in from outside. The fixture gives the store a recording launcher and confirmer and points
 * program lookup at a set of fake programs, so a test decides what is installed and later reads
 * back what was started or asked. Editor openings show up in the launcher's calls, diff tool
 * openings in the record the fake program leaves. The preferred tools live in QSettings, which
 * outlasts a store, so both keys are cleared around each test.
 */
#include "StoreActionTestSupport.h"

#include "RecordingLauncher.h"
#include "support/FakeDesktopPrograms.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Answers as told and remembers what it was asked.
class RecordingConfirmer final : public FolderAdditionConfirmer {
public:
    bool confirmAddingFolder(const QString& path) override {
        asked << path;
        return answer;
    }
    QStringList asked;
    bool answer = true;
};

class ExternalToolsTest : public StoreActionTest {
protected:
    void SetUp() override {
        // Committed before the base class sets up, so whatever that reads from the repository
        // already has both files.
        repo.commitFile("notes.txt", "committed\n", "first");
        repo.commitFile("gone.txt", "was here\n", "second");
        StoreActionTest::SetUp();
        launcher->paths = programs.searchPaths();
        store->setApplicationLauncher(launcher);
        store->setFolderAdditionConfirmer(confirmer);
        clearSettings();
    }

    void TearDown() override {
        clearSettings();
        StoreActionTest::TearDown();
    }

    // Runs before each test, so that a choice left by an aborted run cannot decide which tool is
    // picked, and after it, so that the test's own choice does not reach the next.
    static void clearSettings() {
        QSettings settings;
        settings.remove("kelvo.preferredEditor");
        settings.remove("kelvo.preferredMergeTool");
    }

    // An unreadable file gives a marker instead of empty bytes: some checks expect empty content,
    // and a missing file must not pass for that.
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // The test keeps its own pointers after the store is given these, so it can change the answer
    // or read the calls at any time.
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::shared_ptr<RecordingConfirmer> confirmer = std::make_shared<RecordingConfirmer>();
    FakeDesktopPrograms programs;
};

}  // namespace

TEST_F(ExternalToolsTest, FilesAndTheRepositoryOpenInThePreferredOrFirstInstalledEditor) {
    const QString file = QDir(repo.path()).filePath("notes.txt");
    expectFailure(toastAfter([&] { store->openFileInPreferredEditor("missing.txt"); }));
    EXPECT_EQ(store->toast()->title, "File does not exist on disk.");

    // Nothing installed: the text editor for a file, the file manager for the folder.
    launcher->calls.clear();
    store->openFileInPreferredEditor("notes.txt");
    store->openActiveRepoInPreferredEditor();
    EXPECT_EQ(launcher->calls, (QStringList{"text editor: " + file, "default: " + repo.path()}));

    // With both installed and no preference stored, the first call falls through to Visual Studio
    // Code; once the setting says Zed, the second takes Zed although the other is still there.
    programs.addProgram("code");
    programs.addProgram("zed");
    launcher->calls.clear();
    store->openFileInPreferredEditor("notes.txt");  // "Cursor", the default, is not installed
    QSettings().setValue("kelvo.preferredEditor", "Zed");
    store->openActiveRepoInPreferredEditor();
    EXPECT_EQ(launcher->calls, (QStringList{"open Visual Studio Code: " + file, "open Zed: " + repo.path()}));
}

TEST_F(ExternalToolsTest, TheDiffToolComparesThePrivateCommittedCopyWithTheWorkingFile) {
    programs.addProgram("meld");  // stands in for Kaleidoscope, the default
    repo.writeFile("notes.txt", "changed\n");
    repo.removeFile("gone.txt");
    repo.writeFile("new.txt", "new\n");

    const auto compare = [&](const QString& path) {
        // Old records are dropped first, so the arguments returned belong to this comparison and
        // not to the one before.
        programs.clearRecords();
        store->openFileInExternalDiffTool(FileChange{.path = path});
        return programs.waitForRecord("meld");
    };
    const QStringList changed = compare("notes.txt");
    ASSERT_EQ(changed.size(), 2);
    const QFileInfo before(changed[0]);
    EXPECT_TRUE(before.path().section('/', -1).startsWith("KelvoGitDiff-"));
    EXPECT_EQ(before.fileName(), "HEAD-notes.txt");
    EXPECT_EQ(contentOf(changed[0]), "committed\n");
    EXPECT_EQ(changed[1], QDir(repo.path()).filePath("notes.txt"));
    // In Qt's flags 0x0077 takes in the group and other bits, so an empty result means that only
    // the owner has access, here to the folder and below to the copy.
    EXPECT_EQ(QFile::permissions(before.path()) & 0x0077, QFile::Permissions());
    EXPECT_EQ(QFile::permissions(changed[0]) & 0x0077, QFile::Permissions());

    // A deleted file still gives the tool two paths: the committed text, and an empty file whose
    // name says it was deleted.
    const QStringList deleted = compare("gone.txt");
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_EQ(contentOf(deleted[0]), "was here\n");
    EXPECT_EQ(QFileInfo(deleted[1]).fileName(), "DELETED-gone.txt");
    EXPECT_EQ(contentOf(deleted[1]), "");
    EXPECT_NE(QFileInfo(deleted[0]).path(), before.path());  // a folder per comparison

    const QStringList added = compare("new.txt");
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(contentOf(added[0]), "");

    // The copies go at quit (once the last comparison has reported back to the store).
    waitFor([] { return false; }, std::chrono::milliseconds(200));
    store->shutdownCleanly();
    EXPECT_FALSE(QFileInfo::exists(before.path()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(deleted[0]).path()));
}

TEST_F(ExternalToolsTest, TheDiffToolsCommittedCopyIsTheFileAsGitChecksItOut) {
    // Compared with the working file in the blob's own line endings, every line would differ.
    programs.addProgram("meld");
    repo.commitFile(".gitattributes", "*.txt eol=crlf\n", "line endings");
    repo.commitFile("crlf.txt", "one\ntwo\n", "crlf");
    // Deleting the file makes git write it anew with the attribute applied; an unchanged file
    // could be left with the line endings it was first written with.
    repo.removeFile("crlf.txt");
    repo.git({"checkout", "--", "crlf.txt"});
    const QByteArray checkedOut = repo.readFile("crlf.txt");
    ASSERT_EQ(checkedOut, "one\r\ntwo\r\n");
    repo.writeFile("crlf.txt", "one\r\nthree\r\n");

    store->openFileInExternalDiffTool(FileChange{.path = "crlf.txt"});
    const QStringList compared = programs.waitForRecord("meld");
    ASSERT_EQ(compared.size(), 2);
    EXPECT_EQ(contentOf(compared[0]), checkedOut);
}

TEST_F(ExternalToolsTest, WithoutAUsableDiffToolTheToastNamesThePreferredOne) {
    // No program is added, so no tool can be found; a preference other than the default shows that
    // the title takes its name from the setting.
    QSettings().setValue("kelvo.preferredMergeTool", "Beyond Compare");
    const ToastMessage toast = toastAfter([&] { store->openFileInExternalDiffTool(FileChange{.path = "notes.txt"}); });
    expectFailure(toast);
    EXPECT_EQ(toast.title, "External diff tool \u201CBeyond Compare\u201D CLI not found. Configure in Settings \u2192 General.");
}

TEST_F(ExternalToolsTest, IncomingLinksOpenKnownRepositoriesAndAddOthersOnlyOnceConfirmed) {
    TempRepo other;
    other.commitFile("a.txt", "a\n", "first");
    QTemporaryDir spaced;
    const QString spacedRepo = spaced.filePath("a b");
    // This folder is real, so that decoding the doubly encoded link once too often would end at an
    // existing folder.
    QDir().mkpath(spacedRepo);
    const QString known = QDir(repo.path()).canonicalPath();
    const QString otherPath = QDir(other.path()).canonicalPath();
    const QString encodedOther = QString::fromUtf8(QUrl::toPercentEncoding(otherPath, "/"));
    struct Case {
        const char* name;
        QString url;
        bool answer;
        QStringList asked;  // paths the person was asked about
        int repositoryCount;
    };
    // The rows share one store, so their order counts: the confirmed row comes last, as it raises
    // the count from 1 to 2 and makes the folder a known one. The declined row before it uses the
    // same folder, so being asked again also shows that a refusal is not remembered.
    for (const Case& c : {
             Case{"another scheme", "https://open?path=" + encodedOther, true, {}, 1},
             Case{"no path item", "kelvogit://open?folder=" + encodedOther, true, {}, 1},
             Case{"PATH in capitals", "kelvogit://open?PATH=" + encodedOther, true, {}, 1},
             Case{"relative path", "kelvogit://open?path=relative/folder", true, {}, 1},
             Case{"tilde path", "kelvogit://open?path=~/x", true, {}, 1},
             Case{"missing folder", "kelvogit://open?path=%2Fno%2Fsuch%2Ffolder", true, {}, 1},
             // Decoded once only: "a%2520b" names "a%20b", which does not exist, never "a b".
             Case{"encoded twice", "kelvogit://open?path=" + QUrl::toPercentEncoding(spaced.path() + "/a%20b", "/"), true, {}, 1},
             Case{"known repository", "kelvogit://open?path=" + QUrl::toPercentEncoding(known, "/"), true, {}, 1},
             Case{"declined", "kelvogit://open?path=" + encodedOther, false, {otherPath}, 1},
             Case{"scheme in capitals, confirmed", "KELVOGIT://anything?path=" + encodedOther, true, {otherPath}, 2},
         }) {
        confirmer->asked.clear();
        confirmer->answer = c.answer;
        store->handleIncomingURL(QUrl(c.url));
        waitFor([] { return false; }, std::chrono::milliseconds(300));  // lets an addition that was started finish
        EXPECT_EQ(confirmer->asked, c.asked) << c.name;
        EXPECT_EQ(store->repositories().size(), c.repositoryCount) << c.name;
    }
    ASSERT_TRUE(waitFor([&] { return store->activeRepository() && store->activeRepository()->name == QFileInfo(otherPath).fileName(); }));

    // A repository already in the library opens without a question.
    confirmer->asked.clear();
    // The repository added last is active now, so going back to the first is a real switch.
    expectSuccess(toastAfter([&] { store->handleIncomingURL(QUrl("kelvogit://open?path=" + QUrl::toPercentEncoding(known, "/"))); }),
                  "Opened repo", "folder.fill");
    EXPECT_TRUE(confirmer->asked.isEmpty());
    EXPECT_EQ(store->activeRepositoryID(), repositoryID);
}

TEST_F(ExternalToolsTest, AnIncomingLinkToAFolderInTheHomeFolderWrittenWithTildeIsFollowed) {
    QTemporaryDir folder{TestEnvironment::homeDirectory() + "/linked-XXXXXX"};
    ASSERT_EQ(QProcess::execute("git", {"-C", folder.path(), "init", "--quiet"}), 0);
    const QString name = QFileInfo(folder.path()).fileName();

    store->handleIncomingURL(QUrl("kelvogit://open?path=" + QUrl::toPercentEncoding("~/" + name, "/~")));

    // Checked without waiting: the question is asked before handleIncomingURL returns, and by then
    // the tilde has become the full path.
    EXPECT_EQ(confirmer->asked, QStringList{QDir(folder.path()).canonicalPath()});
    ASSERT_TRUE(waitFor([&] { return store->activeRepository() && store->activeRepository()->name == name; }));
}
