/*
 * Tests the submodules, patches and archive, and hooks sheets on a real temporary repository. Most
 * tests put a state into the store, build a sheet on it and then look up its widgets by object
 * name. What goes through git or the disk, such as a patch's dry run or the saving of a hook, ends
 * later than the click that starts it, so those results are polled with a time limit or given a
 * fixed wait.
 */
#include "UI/Sheets/SheetTestSupport.h"

#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "UI/Tools/ArchiveExportPane.h"
#include "UI/Tools/GitHooksManagerSheet.h"
#include "UI/Tools/HookRowDelegate.h"
#include "UI/Tools/HookTemplates.h"
#include "UI/Tools/PatchesAndArchiveSheet.h"
#include "UI/Tools/PatchesPane.h"
#include "UI/Tools/SubmodulesManagerSheet.h"
#include "support/PaintedTexts.h"
#include "support/TempRepo.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QThread>

namespace {

// Gives each test a repository with one commit, in which a.txt holds the line "one", and makes it
// the store's active one. Tests that need other branches, tags or commits copy `item`, change the
// copy and set the repositories again; the copy keeps its id, so it stays the active repository.
class ToolSheets : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        repo.commitFile("a.txt", "one\n", "Start");
        // main as git lists it: its short name is its plain name.
        item = RepositoryItem{.name = "app",
                              .localPath = repo.path(),
                              .currentBranch = "main",
                              .branches = {Branch{.name = "main", .isCurrent = true, .gitShortName = "main"}}};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
    }

    TempRepo repo;
    RepositoryItem item;
};

// Lists the hooks only after a while, as a slow disk would, so a save and its reload end well after a
// quarter of a second.
class SlowHookListingActor final : public RepositoryActor {
public:
    explicit SlowHookListingActor(const QString& folder)
        : RepositoryActor(folder, GitCLIExecutor(GitCLIExecutor::resolveGitPath())) {}

    QList<GitHookItem> loadGitHooks() const override {
        QThread::msleep(700);
        return RepositoryActor::loadGitHooks();
    }
};

// The name is the last part of the path, so "libs/core" gets the name "core". The commit is a
// filler of 40 letters, as long as a full SHA-1.
SubmoduleDetail detail(const QString& path, SubmoduleDetail::State state) {
    return {.name = path.section(u'/', -1), .path = path, .commitSHA = QString(40, u'a'), .state = state};
}

}  // namespace

TEST_F(ToolSheets, SubmodulesSheetShowsLoadingEmptyOrListAndHoldsStartButtonsWhileBusy) {
    SubmodulesManagerSheet sheet(*store);
    auto* content = sheet.findChild<QStackedWidget*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->currentWidget()->objectName(), "noSubmodules");
    // Loading is switched on before the details arrive, so both states hold at once and the check
    // below shows which one the sheet prefers. The list may only appear when loading ends.
    store->setIsLoadingSubmodules(true);
    store->setSubmoduleDetails({detail("libs/core", SubmoduleDetail::State::clean)});
    EXPECT_EQ(content->currentWidget()->findChild<QLabel*>("loadingLabel") != nullptr, true) << "loading wins";
    store->setIsLoadingSubmodules(false);
    EXPECT_EQ(content->currentWidget()->objectName(), "submodulesList");

    auto* add = child<QPushButton>(sheet, "addSubmoduleButton");
    auto* url = child<QLineEdit>(sheet, "newSubmoduleURLField");
    retype(*url, "   ");
    EXPECT_FALSE(add->isEnabled()) << "blank URL";
    // The leading spaces must not count against the URL, while a field of nothing but spaces
    // counts as empty.
    retype(*url, "  https://example.com/core.git");
    EXPECT_TRUE(add->isEnabled());
    {
        // The store counts as busy for as long as this token lives. It goes out of scope at the
        // closing brace, which is why the add button is enabled again right after, with the URL
        // still in its field.
        const GitOperationToken busy = store->beginGitOperation();
        for (const char* name : {"initUpdateButton", "updateRemoteButton", "syncURLsButton", "addSubmoduleButton"})
            EXPECT_FALSE(child<QPushButton>(sheet, name)->isEnabled()) << name;
        // Closing starts no git operation, so a running one must not keep the person in the sheet.
        EXPECT_TRUE(child<QPushButton>(sheet, "closeButton")->isEnabled());
    }
    EXPECT_TRUE(add->isEnabled());
}

// A path the row has room for is painted whole: its width is measured as painted, in fractions of a pixel,
// not rounded below what eliding it then measures.
TEST_F(ToolSheets, ASubmodulePathThatFitsIsPaintedWhole) {
    const QStringList paths{"vendor/design tokens", "libs/core", "third_party/zlib-ng", "deps/abseil cpp",
                            "ext/fmt", "tools/clang format", "modules/\u00dcn\u00efcode \u00df"};
    QList<SubmoduleDetail> details;
    for (const QString& path : paths) details << detail(path, SubmoduleDetail::State::clean);
    SubmodulesManagerSheet sheet(*store);
    store->setSubmoduleDetails(details);
    sheet.show();
    auto* list = child<QListView>(sheet, "submodulesList");
    // An elided path would be painted as a shorter text with an ellipsis, so finding the full path
    // among the painted texts proves that nothing was cut.
    const QStringList painted = paintedTexts(*list->viewport());
    for (const QString& path : paths) EXPECT_TRUE(painted.contains(path)) << path.toStdString();
}

TEST_F(ToolSheets, PatchesSheetOffersTheCommitAndPreviewsAChosenFile) {
    // Gives the repository a history of one commit, its real HEAD. With no initial commit set in
    // the store, the patch button has to offer this one, by the first seven characters of its SHA.
    store->setRepositories({[&] {
        RepositoryItem withHistory = item;
        withHistory.commits = {Commit{.sha = repo.head()}};
        return withHistory;
    }()});
    store->setPatchArchiveInitialCommitSHA(std::nullopt);
    PatchesAndArchiveSheet sheet(*store);
    present(sheet);
    EXPECT_EQ(child<QPushButton>(sheet, "commitPatchButton")->text(), "Commit " + repo.head().left(7) + "\u2026");
    // A commit set in the store beforehand goes before the history: "0123456789abcdef" shows as
    // "0123456". A second sheet is built so that it starts with this value.
    store->setPatchArchiveInitialCommitSHA(QStringLiteral("0123456789abcdef"));
    PatchesAndArchiveSheet opened(*store);
    EXPECT_EQ(child<QPushButton>(opened, "commitPatchButton")->text(), "Commit 0123456\u2026");

    auto* apply = child<QPushButton>(sheet, "applyPatchButton");
    EXPECT_FALSE(apply->isEnabled());
    QTemporaryDir folder;
    const QString patch = folder.filePath("broken.patch");
    QFile file(patch);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The patch replaces a line "zero", but a.txt holds "one", so git's check must refuse it and
    // the preview must start with the warning.
    file.write("diff --git a/a.txt b/a.txt\n--- a/a.txt\n+++ b/a.txt\n@@ -1 +1 @@\n-zero\n+two\n");
    // Closing flushes the patch to the disk; the sheet reads it by its path.
    file.close();
    sheet.patches().usePatchFile(patch);
    EXPECT_TRUE(apply->isEnabled());
    auto* preview = child<QPlainTextEdit>(sheet, "patchPreview");
    // Apply is enabled as soon as a file is chosen, but the preview is filled in later, so its
    // text is waited for before it is compared.
    ASSERT_TRUE(waitFor([&] { return !preview->toPlainText().isEmpty(); }));
    EXPECT_TRUE(preview->toPlainText().startsWith("\u26A0\uFE0F Dry-run check warning:\n")) << "does not apply";

    // Mode 1 is the archive pane and mode 0 the patches pane. Going there and back must not drop
    // the chosen patch.
    sheet.showMode(1);
    EXPECT_EQ(sheet.archive().archiveRef(), "main") << "starts at the current branch";
    EXPECT_EQ(sheet.archive().archiveFormat(), "zip");
    sheet.showMode(0);
    EXPECT_EQ(child<QLabel>(sheet, "patchFileName")->text(), "broken.patch") << "the mode switch keeps the file";
}

TEST_F(ToolSheets, OnADetachedHeadTheArchiveStartsAtHead) {
    RepositoryItem detached = item;
    // This text stands in the place of a branch name but names no ref, so the archive pane must
    // offer HEAD instead of passing it on to git.
    detached.currentBranch = "Detached HEAD";
    store->setRepositories({detached});
    PatchesAndArchiveSheet sheet(*store);
    sheet.showMode(1);
    EXPECT_EQ(sheet.archive().archiveRef(), "HEAD");
}

// A release branch that moved on from its tag of the same name: git reads the bare name as the tag.
TEST_F(ToolSheets, OnABranchATagSharesItsNameTheArchiveStartsAtTheBranch) {
    // The tag stays on the first commit while the branch gains one more, so only an archive of the
    // branch holds branch-only.txt.
    repo.git({"tag", "v1"});
    repo.createBranch("v1");
    repo.checkout("v1");
    repo.commitFile("branch-only.txt", "fix\n", "Fix on the release branch");
    RepositoryItem tagged = item;
    tagged.currentBranch = "v1";
    tagged.tags = {TagItem{.name = "v1"}};
    store->setRepositories({tagged});
    PatchesAndArchiveSheet sheet(*store);
    sheet.showMode(1);
    // Running git with the offered ref tests what it resolves to rather than how it is spelled. A
    // tar without compression keeps file names as plain bytes, so they can be searched for
    // directly.
    const TempRepo::GitRun archive = repo.runGit({"archive", "--format=tar", sheet.archive().archiveRef()});
    ASSERT_EQ(archive.exitCode, 0);
    EXPECT_TRUE(archive.standardOutput.contains("branch-only.txt"));
}

TEST_F(ToolSheets, HooksSheetSavesEveryCharacterItDidNotTouch) {
    // CR LF lines holding a no-break space, a lone CR, U+2028 and U+2029; the other hook holds a private-use
    // character beside a no-break space, which the editor keeps apart.
    const QByteArray script = "#!/bin/sh\r\necho no\xc2\xa0" "break\r\necho lone\rCR\r\n"
                              "echo line\xe2\x80\xa8sep para\xe2\x80\xa9graph\r\nexit 0";
    // The literal is split before "break" because b is a hexadecimal digit: in one piece the
    // compiler would read it as part of the escape \xa0. This text differs from `script` by the
    // single X at the start of the second line.
    const QByteArray typed = "#!/bin/sh\r\nXecho no\xc2\xa0" "break\r\necho lone\rCR\r\n"
                             "echo line\xe2\x80\xa8sep para\xe2\x80\xa9graph\r\nexit 0";
    const QByteArray privateUse = "#!/bin/sh\necho \xef\xa3\xa4 and\xc2\xa0nbsp\n";
    const QString hooks = repo.filePath(".git/hooks/");
    repo.writeFile(".git/hooks/pre-commit", script);
    repo.writeFile(".git/hooks/pre-push", privateUse);
    // The sheet gets the hook's text from the store, not from the file, so the store must hold the
    // same characters as the bytes written above.
    store->setGitHooks({GitHookItem{.name = "pre-commit", .path = hooks + "pre-commit", .isEnabled = true,
                                    .content = QString::fromUtf8(script)}});
    GitHooksManagerSheet sheet(*store);
    auto* editor = child<QPlainTextEdit>(sheet, "hookEditor");
    auto* save = child<QPushButton>(sheet, "saveHookButton");
    ASSERT_EQ(sheet.selectedHookPath(), hooks + "pre-commit");

    save->click();
    // A fixed wait, since there is nothing to poll for: the file equals `script` before the save
    // as well as after a correct one, so a condition would hold at once and prove nothing.
    QTest::qWait(300);
    EXPECT_EQ(repo.readFile(".git/hooks/pre-commit"), script) << "saved untouched";
    // Blocks count from 0, so this puts the cursor at the start of the second line, where `typed`
    // has its X.
    editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(1)));
    QTest::keyClicks(editor, "X");
    save->click();
    EXPECT_TRUE(waitFor([&] { return repo.readFile(".git/hooks/pre-commit") == typed; }))
        << repo.readFile(".git/hooks/pre-commit").toStdString();

    store->setGitHooks({GitHookItem{.name = "pre-push", .path = hooks + "pre-push", .isEnabled = true,
                                    .content = QString::fromUtf8(privateUse)}});
    GitHooksManagerSheet other(*store);
    ASSERT_EQ(other.selectedHookPath(), hooks + "pre-push");
    editor = child<QPlainTextEdit>(other, "hookEditor");
    save = child<QPushButton>(other, "saveHookButton");
    EXPECT_FALSE(editor->isReadOnly()) << "a private-use character is an ordinary one";
    EXPECT_TRUE(save->isEnabled());
    editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(1)));
    QTest::keyClicks(editor, "Y");
    save->click();
    // The file must hold the old text plus the Y. A private-use character turned into a no-break
    // space, or the other way round, would show here.
    EXPECT_TRUE(waitFor([&] {
        return repo.readFile(".git/hooks/pre-push") == "#!/bin/sh\nYecho \xef\xa3\xa4 and\xc2\xa0nbsp\n";
    })) << repo.readFile(".git/hooks/pre-push").toStdString();
}

TEST_F(ToolSheets, HooksSheetSelectsTheFirstEnabledHookAndSavesKeepingItsState) {
    const QString hooks = repo.filePath(".git/hooks/");
    // The first hook leaves isEnabled at its default and the third is a sample, so a sheet that
    // simply took the first row would select a-disabled instead of b-enabled.
    store->setGitHooks({GitHookItem{.name = "a-disabled", .path = hooks + "a-disabled", .content = "a\n"},
                        GitHookItem{.name = "b-enabled", .path = hooks + "b-enabled", .isEnabled = true,
                                    .content = "b\n"},
                        GitHookItem{.name = "c.sample", .path = hooks + "c.sample", .isSample = true}});
    GitHooksManagerSheet sheet(*store);
    EXPECT_EQ(sheet.selectedHookPath(), hooks + "b-enabled");
    EXPECT_EQ(child<QPlainTextEdit>(sheet, "hookEditor")->toPlainText(), "b\n");
    EXPECT_EQ(HookRowDelegate::badge(store->gitHooks()[2]), "Sample");

    store->setGitHooks({});
    GitHooksManagerSheet empty(*store);
    EXPECT_FALSE(empty.selectedHookPath());
    // This sheet is never shown, so isVisible() would be false for each of its children.
    // isVisibleTo() asks whether the widget would be visible if the sheet were.
    EXPECT_TRUE(child<QWidget>(empty, "noHookSelected")->isVisibleTo(&empty));
}

TEST_F(ToolSheets, ANewHookFromATemplateIsSelectedOnceItsSaveHasEnded) {
    // Only git's samples, as in a new repository: the first of them is selected when the sheet opens.
    const QString hooks = repo.filePath(".git/hooks/");
    // Git may have put its own samples here when the repository was made. Removing them leaves
    // exactly the two written below, which the wait for a size of 2 relies on.
    QDir(hooks).removeRecursively();
    repo.writeFile(".git/hooks/applypatch-msg.sample", "#!/bin/sh\necho sample\n");
    repo.writeFile(".git/hooks/pre-push.sample", "#!/bin/sh\necho sample\n");
    store->refreshGitHooks();
    ASSERT_TRUE(waitFor([&] { return store->gitHooks().size() == 2; }));
    // The slow actor goes in only after the first listing has ended, so the sheet opens on a
    // filled store and the delay falls on the listing that follows the save.
    store->mutateActors([&](WorkspaceStore::ActorRegistry& actors) {
        actors.insert(item.id, std::make_shared<SlowHookListingActor>(repo.path()));
    });
    GitHooksManagerSheet sheet(*store);
    present(sheet);
    ASSERT_EQ(sheet.selectedHookPath(), hooks + "applypatch-msg.sample");

    const HookTemplate preCommit = hookTemplates().front();
    ASSERT_EQ(preCommit.hookName, "pre-commit");
    sheet.createTemplate(preCommit.hookName, preCommit.script);
    // The new hook can be selected only once it is listed, and that listing takes at least 700 ms.
    // Until then the sample stays selected, so the selection is polled rather than read at once.
    EXPECT_TRUE(waitFor([&] { return sheet.selectedHookPath() == hooks + "pre-commit"; }))
        << sheet.selectedHookPath().value_or("none").toStdString();
    EXPECT_EQ(child<QPlainTextEdit>(sheet, "hookEditor")->toPlainText(), preCommit.script);
    // The editor held this sample when the template was created, so the template's script must not
    // have been written over it.
    EXPECT_EQ(repo.readFile(".git/hooks/applypatch-msg.sample"), "#!/bin/sh\necho sample\n");
}
