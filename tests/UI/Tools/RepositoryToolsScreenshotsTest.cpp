// Renders the submodules, patches and archive, and hooks sheets with realistic content, in light and dark;
// with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include "UI/Sheets/SheetTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Tools/GitHooksManagerSheet.h"
#include "UI/Tools/HookTemplates.h"
#include "UI/Tools/PatchesAndArchiveSheet.h"
#include "UI/Tools/PatchesPane.h"
#include "UI/Tools/SubmodulesManagerSheet.h"
#include "support/TempRepo.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class RepositoryToolsScreenshots : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        repo.commitFile("src/main.c", "int main(void) { return 0; }\n", "Start");
        RepositoryItem item{.name = "kelvo", .localPath = repo.path(), .currentBranch = "main"};
        item.branches = {Branch{.name = "main"}, Branch{.name = "feature/sidebar"}};
        item.tags = {TagItem{.name = "v1.2.0"}};
        item.commits = {Commit{.sha = repo.head()}};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
    }

    static void shoot(QDialog& sheet, const QString& name, bool dark) {
        const AppearanceInForce appearance(dark);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        waitFor([] { return false; }, std::chrono::milliseconds(50));
        ScreenshotSupport::save(sheet, name + (dark ? "-dark" : ""));
    }

    TempRepo repo;
};

}  // namespace

TEST_F(RepositoryToolsScreenshots, SubmodulesSheetInLightAndDark) {
    const QString sha = QStringLiteral("4f1c2d3e5a6b7c8d9e0f11223344556677889900");
    store->setSubmoduleDetails({
        {.name = "core", .path = "libs/core", .url = "https://github.com/kelvo/core.git", .commitSHA = sha,
         .branch = "main", .state = SubmoduleDetail::State::clean},
        {.name = "design tokens", .path = "vendor/design tokens", .url = "git@github.com:kelvo/design-tokens.git",
         .commitSHA = sha, .state = SubmoduleDetail::State::modified},
        {.name = "docs", .path = "docs", .commitSHA = sha, .state = SubmoduleDetail::State::uninitialized},
        {.name = "proto", .path = "third_party/proto", .url = "https://user:secret@example.com/proto.git",
         .commitSHA = sha, .branch = "release/2.x", .state = SubmoduleDetail::State::conflict},
    });
    for (const bool dark : {false, true}) {
        SubmodulesManagerSheet sheet(*store);
        shoot(sheet, "sheet-submodules", dark);
    }
    store->setSubmoduleDetails({});
    SubmodulesManagerSheet empty(*store);
    shoot(empty, "sheet-submodules-empty", false);
}

TEST_F(RepositoryToolsScreenshots, PatchesAndArchiveSheetInBothModes) {
    QTemporaryDir folder;
    const QString patch = folder.filePath("0001-fix-the-sidebar-with-a-rather-long-file-name.patch");
    QFile file(patch);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(repo.git({"format-patch", "-1", "--stdout", "HEAD"}).toUtf8() + "\n");
    file.close();
    repo.git({"reset", "--hard", "HEAD"});
    for (const bool dark : {false, true}) {
        PatchesAndArchiveSheet sheet(*store);
        sheet.patches().usePatchFile(patch);
        waitFor([] { return false; }, std::chrono::milliseconds(400));
        shoot(sheet, "sheet-patches", dark);
        sheet.showMode(1);
        shoot(sheet, "sheet-archive", dark);
    }
}

TEST_F(RepositoryToolsScreenshots, HooksSheetInLightAndDark) {
    const QString hooks = repo.filePath(".git/hooks/");
    const auto templates = hookTemplates();
    store->setGitHooks({
        {.name = "commit-msg", .path = hooks + "commit-msg", .isEnabled = true, .content = templates[1].script},
        {.name = "pre-commit", .path = hooks + "pre-commit", .content = templates[0].script},
        {.name = "pre-push.sample", .path = hooks + "pre-push.sample", .isSample = true, .content = "#!/bin/sh\n"},
        {.name = ".husky/pre-commit", .path = repo.filePath(".husky/pre-commit"), .isEnabled = true, .isHusky = true,
         .content = "npx lint-staged\n"},
    });
    for (const bool dark : {false, true}) {
        GitHooksManagerSheet sheet(*store);
        shoot(sheet, "sheet-hooks", dark);
    }
    // A hook with CR LF lines and characters the editor keeps as marks.
    store->setGitHooks({{.name = "pre-commit", .path = hooks + "pre-commit", .isEnabled = true,
                         .content = QString::fromUtf8("#!/bin/sh\r\necho no\xc2\xa0" "break\r\necho lone\rCR\r\n"
                                                      "echo line\xe2\x80\xa8sep para\xe2\x80\xa9graph\r\nexit 0\r\n")}});
    for (const bool dark : {false, true}) {
        GitHooksManagerSheet sheet(*store);
        shoot(sheet, "sheet-hooks-odd-characters", dark);
    }
    // A hook that could not be read as it is (not UTF-8, too large): listed with no text.
    store->setGitHooks({{.name = "pre-push", .path = hooks + "pre-push", .isEnabled = true, .content = QString()}});
    for (const bool dark : {false, true}) {
        GitHooksManagerSheet sheet(*store);
        shoot(sheet, "sheet-hooks-not-keepable", dark);
    }
}
