/*
 * Exports commit patches, working copy patches and archives through the store and compares the
 * files written with what git produces. A recording chooser stands in for the save dialog and
 * hands out the paths a test queued, and a recording launcher notes which file would be shown in
 * the file manager. An export asks the chooser, writes to the path it got and reports by toast, so
 * a test queues its answer before it starts the export. Cancelled dialogs, failed writes and refs
 * that share a name are covered as well.
 */
#include "StoreActionTestSupport.h"

#include "RecordingLauncher.h"

#include "Core/Models/BranchRef.h"

#include <QTemporaryDir>

namespace {

// Answers every save dialog with the next path of `answers` (none: cancelled) and keeps what was asked.
class RecordingChooser final : public SaveFileChooser {
public:
    // An answer is used up by the request it serves, so a second export without a new answer
    // counts as cancelled. The request is recorded either way, which lets a test check the
    // proposed name even then.
    std::optional<QString> chooseSaveLocation(const Request& request) override {
        requests.append(request);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    QList<std::optional<QString>> answers;
    QList<Request> requests;
};

class WorkspaceStoreExports : public StoreActionTest {
protected:
    void SetUp() override {
        // Committed before the base set-up, so no refresh is needed here. The chooser and launcher
        // come after it, because they are handed to the store.
        first = repo.commitFile("src/main.c", "int main(void) { return 0; }\n", "Add main");
        StoreActionTest::SetUp();
        store->setSaveFileChooser(chooser);
        store->setApplicationLauncher(launcher);
    }

    QString destination(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QString first;
    // Exports go to a folder of their own, so the files written do not turn into changes of the
    // repository under test.
    QTemporaryDir folder;
    // Shared with the store: the test keeps its own pointer to queue answers and read the requests
    // afterwards.
    std::shared_ptr<RecordingChooser> chooser = std::make_shared<RecordingChooser>();
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

}  // namespace

TEST_F(WorkspaceStoreExports, SavesACommitsPatchWhereThePersonChose) {
    chooser->answers = {destination("mine.patch")};
    const ToastMessage saved = toastAfter([&] { store->exportCommitPatch(first); });

    EXPECT_EQ(saved.title, "Saved patch mine.patch");
    EXPECT_EQ(saved.symbol, "doc.badge.plus");
    ASSERT_EQ(chooser->requests.size(), 1);
    // The proposal is the first seven characters of the commit id, while the toast and the file
    // follow the name that was chosen instead.
    EXPECT_EQ(chooser->requests.first().proposedFileName, first.left(7) + ".patch");
    EXPECT_FALSE(chooser->requests.first().nameFilters.isEmpty()) << "a patch is offered as text";
    QFile written(destination("mine.patch"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // git() drops the final newline, so it is added back before comparing.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), repo.git({"format-patch", "-1", "--stdout", first}) + "\n");
}

TEST_F(WorkspaceStoreExports, ACancelledDialogOrAFailureWritesNothing) {
    // No answer is queued, so the chooser returns nothing. Cancelling is not an error and must
    // stay silent.
    EXPECT_TRUE(showsNoToast([&] { store->exportCommitPatch(first); })) << "cancelled";
    EXPECT_TRUE(showsNoToast([&] { store->exportRepositoryArchive("HEAD", "zip"); })) << "cancelled";

    chooser->answers = {destination("x.patch")};
    // Forty zeros have the form of a commit id but name no commit, so the export fails although a
    // path is ready. No empty file may be left at that path.
    const ToastMessage failed = toastAfter([&] { store->exportCommitPatch(QString(40, u'0')); });
    EXPECT_TRUE(failed.isError);
    EXPECT_FALSE(QFile::exists(destination("x.patch")));

    // Linux lets no one create files in /proc, not even root, so this write fails whatever rights
    // the tests run with.
    chooser->answers = {QStringLiteral("/proc/not-writable.patch")};
    EXPECT_TRUE(toastAfter([&] { store->exportCommitPatch(first); }).isError);
    EXPECT_TRUE(launcher->calls.isEmpty());
}

TEST_F(WorkspaceStoreExports, ArchivesARefUnderTheFolderNameAndShowsTheFile) {
    repo.createBranch("release/1.2");
    // The slash in "release/1.2" would read as a folder in a file name, so the proposal has a dash
    // there. The magic bytes are how the format starts: "PK" for a zip, 1f 8b for gzip.
    struct Case {
        QString ref;
        QString format;
        QString proposed;
        QByteArray magic;
    };
    for (const Case& c : {Case{"release/1.2", "zip", "repo-release-1.2.zip", "PK"},
                          Case{"HEAD", "tar.gz", "repo-HEAD.tar.gz", "\x1f\x8b"}}) {
        // Gives "out-zip" and "out-tar.gz". The first has no extension to go by, so the archive's
        // kind must come from the format argument and not from the chosen name.
        const QString path = destination("out-" + c.format);
        chooser->answers = {path};
        launcher->calls.clear();
        const ToastMessage exported = toastAfter([&] { store->exportRepositoryArchive(c.ref, c.format); });

        EXPECT_EQ(exported.title, "Exported out-" + c.format) << c.ref.toStdString();
        EXPECT_EQ(exported.symbol, "archivebox.fill");
        EXPECT_EQ(chooser->requests.last().proposedFileName, c.proposed);
        EXPECT_EQ(launcher->calls, QStringList{"reveal: " + path});
        QFile archive(path);
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
        const QByteArray bytes = archive.readAll();
        EXPECT_TRUE(bytes.startsWith(c.magic)) << c.format.toStdString();
        // A zip stores its entry names uncompressed, so they can be searched for in the raw bytes.
        // In a tar.gz they are compressed along with the contents.
        if (c.format == "zip") {
            EXPECT_TRUE(bytes.contains((QDir(repo.path()).dirName() + "/src/main.c").toUtf8()))
                << "paths start with the repository folder's name";
        }
    }

    chooser->answers = {destination("bad.zip")};
    launcher->calls.clear();
    EXPECT_TRUE(toastAfter([&] { store->exportRepositoryArchive("no-such-ref", "zip"); }).isError);
    EXPECT_TRUE(launcher->calls.isEmpty());
}

// A release branch that moved on from its tag of the same name: git reads the bare name as the tag, so the
// branch's archive would hold the tag's files.
// The file manager's failure comes after the success: the toast still says the archive was written, and
// the archive is there.
TEST_F(WorkspaceStoreExports, AFolderThatCannotBeShownKeepsTheExportSaid) {
    // The reveal fails after the archive is written, so two toasts follow one another: the success
    // first, then a warning that still names the exported file.
    launcher->revealFails = true;
    chooser->answers = {destination("shown.zip")};
    const ToastMessage exported = toastAfter([&] { store->exportRepositoryArchive("HEAD", "zip"); });
    EXPECT_EQ(exported.title, "Exported shown.zip");
    // The action is empty because nothing more needs starting: this just waits for the second
    // toast.
    const ToastMessage notShown = toastAfter([] {});
    EXPECT_EQ(notShown.title, "Exported shown.zip, but could not show the folder: no file manager answered");
    EXPECT_EQ(notShown.symbol, "exclamationmark.triangle.fill");
    EXPECT_FALSE(notShown.isError) << "the export itself worked";
    QFile archive(destination("shown.zip"));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_TRUE(archive.readAll().startsWith("PK"));
}

TEST_F(WorkspaceStoreExports, ABranchAndATagOfTheSameNameEachArchiveTheirOwnFiles) {
    // Tag and branch start on the same commit, and the commit below moves the branch alone.
    // "branch-only.txt" therefore tells the two archives apart.
    repo.git({"tag", "v1"});
    repo.createBranch("v1");
    repo.checkout("v1");
    repo.commitFile("branch-only.txt", "fix\n", "Fix on the release branch");
    refreshAndWait(*store);
    ASSERT_EQ(active().tags.size(), 1);

    struct Case {
        QString ref;
        bool holdsBranchFile;
    };
    // The branch goes in as the revision localBranchRevision() picks to keep it apart from the
    // tag, while the bare "v1" means the tag.
    for (const Case& c : {Case{localBranchRevision("v1", active().branches), true}, Case{"v1", false}}) {
        SCOPED_TRACE(c.ref.toStdString());
        // Both rounds write the same path, so the second export has to replace the first. If the
        // old file stayed, the tag's archive would still hold "branch-only.txt".
        const QString path = destination("v1.zip");
        chooser->answers = {path};
        EXPECT_FALSE(toastAfter([&] { store->exportRepositoryArchive(c.ref, "zip"); }).isError);
        QFile archive(path);
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
        const QByteArray bytes = archive.readAll();
        EXPECT_TRUE(bytes.contains("src/main.c"));
        EXPECT_EQ(bytes.contains("branch-only.txt"), c.holdsBranchFile);
    }
    EXPECT_EQ(localBranchRevision("main", active().branches), "main") << "a name no other ref bears stays as it is";
}

TEST_F(WorkspaceStoreExports, AWorkingCopyPatchNeedsAChangeAndIsProposedByRepositoryName) {
    chooser->answers = {destination("none.patch")};
    // The argument selects the staged changes when true and the unstaged ones when false, which
    // also shows in the proposed name. With nothing to export, no file may appear at the chosen
    // path.
    const ToastMessage nothing = toastAfter([&] { store->exportWorkingCopyPatch(true); });
    EXPECT_EQ(nothing.title, "No changes to export into a patch.");
    EXPECT_TRUE(nothing.isError);
    EXPECT_EQ(chooser->requests.last().proposedFileName, "repo-staged.patch");
    EXPECT_FALSE(QFile::exists(destination("none.patch")));

    repo.writeFile("src/main.c", "int main(void) { return 1; }\n");
    chooser->answers = {destination("work.patch")};
    expectSuccess(toastAfter([&] { store->exportWorkingCopyPatch(false); }), "Exported patch work.patch",
                  "doc.badge.plus");
    EXPECT_EQ(chooser->requests.last().proposedFileName, "repo-working.patch");
    QFile written(destination("work.patch"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("+int main(void) { return 1; }"));
}

// A saved patch must apply where git's own would: each is held byte for byte against what plain git writes,
// for contents that are not UTF-8 text, and must apply in a clean clone.
TEST_F(WorkspaceStoreExports, SavedPatchesAreGitsOwnBytesAndApplyInAClone) {
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray committed;
        QByteArray working;
    };
    // Each row breaks a different shortcut: bytes such as \xe9 are lost when decoded as UTF-8, CR
    // LF is lost in a text conversion, and a missing final newline is lost if one is added.
    const QList<Case> cases{
        {"Latin-1", "caf\xe9\n", "caf\xe9 cr\xe8me\n", "na\xefve caf\xe9\n"},
        {"CR LF", "one\r\ntwo\r\n", "one\r\nzwei\r\n", "eins\r\nzwei\r\n"},
        {"no final newline", "one\ntwo", "one\nzwei", "eins\nzwei"},
    };
    // Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void. If the
    // file cannot be opened, the empty result then fails the comparison too.
    const auto written = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    };
    // "at" must be the commit the patch starts from: the parent for a commit's patch, the commit
    // itself for a working copy patch. "--check" tries the patch without changing any file.
    const auto appliesInAClone = [this](const QString& at, const QString& patchPath) {
        TempRepo clone(TempRepo::Kind::empty);
        clone.git({"clone", repo.path(), "."});
        clone.git({"checkout", "--detach", at});
        const TempRepo::GitRun check = clone.runGit({"apply", "--check", patchPath});
        EXPECT_EQ(check.exitCode, 0) << check.standardError.toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QStringLiteral("f-%1.txt").arg(QString::fromLatin1(c.name).replace(u' ', u'-'));
        repo.commitFile(file, c.before, "Before");
        const QString change = repo.commitFile(file, c.committed, "Change");
        repo.writeFile(file, c.working);

        const QString commitPatch = destination(file + ".patch");
        chooser->answers = {commitPatch};
        EXPECT_FALSE(toastAfter([&] { store->exportCommitPatch(change); }).isError);
        // Compares with the raw standardOutput of runGit(), since git() trims the end of the
        // output and would hide a difference there.
        EXPECT_EQ(written(commitPatch), repo.runGit({"format-patch", "-1", "--stdout", change}).standardOutput);
        appliesInAClone(change + "~1", commitPatch);

        const QString workingPatch = destination(file + ".diff");
        chooser->answers = {workingPatch};
        EXPECT_FALSE(toastAfter([&] { store->exportWorkingCopyPatch(false); }).isError);
        EXPECT_EQ(written(workingPatch), repo.runGit({"diff"}).standardOutput);
        appliesInAClone(change, workingPatch);
        // Undoes the edit, so the next case's working copy patch holds that case's file alone.
        repo.git({"checkout", "--", file});
    }
}
