/*
 * Builds the menu for one changed file and checks its entries, the ignore rules they write and the
 * question asked before a discard. The menus are never opened: each is created from the store and
 * a FileChange, entry() finds an action by its text, and trigger() does what a click would. The
 * work ends in a toast, which the tests wait for before they read the files on disk. The ignore
 * tests use records made by hand, while the discard test takes them from the store after a
 * refresh.
 */
#include "Core/State/StoreActionTestSupport.h"

#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/WorkingCopy/DiscardChangesDialog.h"
#include "UI/WorkingCopy/WorkingCopyFileMenu.h"
#include "support/FakeDesktopPrograms.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>

namespace {

// The menu's entries, submenus indented by two spaces, separators as "-".
QStringList entries(const QMenu& menu, const QString& indent = {}) {
    QStringList lines;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines << indent + "-";
            continue;
        }
        lines << indent + action->text();
        if (action->menu()) lines << entries(*action->menu(), indent + "  ");
    }
    return lines;
}

QAction* entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
        if (action->menu())
            if (QAction* found = entry(*action->menu(), text)) return found;
    }
    return nullptr;
}

class WorkingCopyFileMenuTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        // Gives README.md a committed version, which the discard test expects to get back.
        repo.commitFile("README.md", "# r\n", "start");
    }

    std::unique_ptr<QMenu> menuFor(const FileChange& file) {
        // Created without a parent, so the returned pointer is the menu's one owner.
        return std::unique_ptr<QMenu>(WorkingCopyFileMenu::create(*store, file, nullptr));
    }

    // Chooses the entry and waits for the toast it ends with.
    ToastMessage choose(const FileChange& file, const QString& text) {
        // The menu owns its actions and has to outlive the trigger, so it is held until the toast
        // has come.
        const auto menu = menuFor(file);
        QAction* action = entry(*menu, text);
        EXPECT_NE(action, nullptr) << text.toStdString();
        // ASSERT cannot be used in a function that returns a value, so a missing entry is reported
        // above and yields an empty toast.
        if (!action) return {};
        return toastAfter([&] { action->trigger(); });
    }
};

TEST_F(WorkingCopyFileMenuTest, ListsEveryEntryInOrder) {
    // The editors offered are the ones this machine runs, in the order of the known editors.
    const FakeDesktopPrograms programs;
    // Added in the reverse of the order expected in the menu, which shows that the menu does not
    // follow the order of discovery.
    for (const char* program : {"zed", "code"}) programs.addProgram(program);
    const FakeDesktopPrograms::SessionScope session(programs);
    const FileChange conflicted{.path = "docs/Logo.PNG", .status = FileStatus::conflicted};
    EXPECT_EQ(entries(*menuFor(conflicted)),
              (QStringList{"Resolve in 3-Way Conflict Editor\u2026", "-", "Stage File", "Stash Only This File", "-",
                           "Git Blame\u2026", "File History\u2026", "-", "Ignore in .gitignore",
                           "  Ignore \u201Cdocs/Logo.PNG\u201D", "  Ignore all *.PNG files", "  Ignore folder \u201Cdocs/\u201D",
                           "Ignore in .dockerignore", "  Ignore \u201Cdocs/Logo.PNG\u201D", "  Ignore all *.PNG files",
                           "  Ignore folder \u201Cdocs/\u201D", "-", "Open in Editor", "  Preferred Editor", "  -",
                           "  Visual Studio Code", "  Zed", "  -", "  Default App",
                           "Open Diff in External Diff Tool", "Copy Relative Path", "-", "Discard Changes\u2026"}));

    // A staged file at the root without an extension: no conflict entry, no extension or folder rule.
    const QStringList staged = entries(*menuFor(FileChange{.path = "Makefile", .isStaged = true}));
    EXPECT_EQ(staged.first(), "Unstage File");
    EXPECT_EQ(staged.filter("Ignore").size(), 4);  // two submenus, one entry each
    // "&" in a path is shown as itself, never as a mnemonic.
    EXPECT_TRUE(entries(*menuFor(FileChange{.path = "R&D/a.txt"})).contains("  Ignore \u201CR&&D/a.txt\u201D"));
}

TEST_F(WorkingCopyFileMenuTest, IgnoreEntriesWriteAnchoredPatterns) {
    const FileChange file{.path = "build out/[x].Log", .status = FileStatus::untracked};
    repo.writeFile(".gitignore", "*.tmp");  // no final line break
    // The leading slash ties the rule to the repository's root. The brackets are escaped because
    // "[x]" would otherwise match the single character x; the space inside the path needs no
    // escape.
    expectSuccess(choose(file, "Ignore \u201Cbuild out/[x].Log\u201D"), "Added \u201C/build out/\\[x\\].Log\u201D to .gitignore",
                  "eye.slash.fill");
    choose(file, "Ignore all *.Log files");
    choose(file, "Ignore folder \u201Cbuild out/\u201D");
    // The first rule must start on a new line although the file had no final line break; otherwise
    // it would be joined to "*.tmp" and both would be lost. The extension rule has no slash, so it
    // applies at any depth.
    EXPECT_EQ(repo.readFile(".gitignore"), "*.tmp\n/build out/\\[x\\].Log\n*.Log\n/build out/\n");

    // A missing .dockerignore is created with the rule alone; the same rule again is not written twice.
    const auto menu = menuFor(file);
    // The submenu is picked by its title because entry() would stop at the same text under
    // .gitignore. Its second action, index 1, is the extension rule.
    QMenu* docker = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Ignore in .dockerignore") docker = action->menu();
    ASSERT_NE(docker, nullptr);
    toastAfter([&] { docker->actions()[1]->trigger(); });
    EXPECT_EQ(repo.readFile(".dockerignore"), "*.Log\n");
    EXPECT_EQ(toastAfter([&] { docker->actions()[1]->trigger(); }).title, "\u201C*.Log\u201D is already in .dockerignore");
}

TEST_F(WorkingCopyFileMenuTest, EachIgnoreEntryIgnoresTheFileItWasChosenOn) {
    const QString noBreakSpace = QStringLiteral("\u00A0");
    // The names hold characters that gitignore patterns treat specially: a leading "#" starts a
    // comment, a leading "!" negates, "*" and "[ab]" are wildcards, and trailing spaces are
    // dropped unless escaped. Written as it stands, "[ab]/c.d" would match a/c.d and b/c.d but not
    // the file itself.
    const QStringList paths{
        "docs/Logo.PNG",
        "with space/a b.Txt",
        "#notes/#draft.md",
        "!bang/!x.txt",
        "star*/a*.c",
        "trailing /notes.txt ",
        "[ab]/c.d",
        "tab\t/t.x\t",
        "nbsp" + noBreakSpace + "/n.y" + noBreakSpace,
    };
    for (const QString& path : paths) repo.writeFile(path, "x\n");
    // git itself is the judge: check-ignore exits with 0 for an ignored path and 1 for one that is
    // not. The files stay untracked, since by default it does not report tracked ones.
    const auto isIgnored = [&](const QString& path) {
        return repo.runGit({"check-ignore", "-q", "--", path}).exitCode == 0;
    };
    for (const QString& path : paths) {
        const FileChange file{.path = path, .status = FileStatus::untracked};
        const auto menu = menuFor(file);
        QMenu* gitignore = entry(*menu, "Ignore in .gitignore")->menu();
        ASSERT_NE(gitignore, nullptr);
        for (QAction* action : gitignore->actions()) {
            SCOPED_TRACE((path + " \u2014 " + action->text()).toStdString());
            // Each rule is tested alone. A rule left from the round before could already ignore
            // the path and hide a wrong pattern.
            QFile::remove(repo.filePath(".gitignore"));
            ASSERT_FALSE(isIgnored(path));
            const ToastMessage added = toastAfter([&] { action->trigger(); });
            EXPECT_EQ(added.symbol, "eye.slash.fill") << added.title.toStdString();
            EXPECT_TRUE(isIgnored(path)) << repo.readFile(".gitignore").toStdString();
        }
    }
}

TEST_F(WorkingCopyFileMenuTest, DiscardAsksFirstAndNamesWhatIsLost) {
    repo.writeFile("README.md", "# changed\n");
    repo.writeFile("scratch.txt", "temp\n");
    repo.writeFile("draft.txt", "only marked to be added\n");
    // An intent-to-add entry puts the path in the index without its content. There is no earlier
    // version to return to, so discarding means deletion, as for an untracked file.
    repo.git({"add", "-N", "--", "draft.txt"});
    refreshAndWait(*store);
    struct Case { QString path; QString message; };
    for (const Case& c : {Case{"README.md", "The changes to \u201CREADME.md\u201D will be lost. This cannot be undone."},
                          Case{"scratch.txt", "\u201Cscratch.txt\u201D will be deleted from disk. This cannot be undone."},
                          Case{"draft.txt", "\u201Cdraft.txt\u201D will be deleted from disk. This cannot be undone."}}) {
        FileChange file;
        // The record comes from the store, so it carries the state git reported for the path.
        for (const FileChange& candidate : active().workingCopyFiles)
            if (candidate.path == c.path) file = candidate;
        const auto menu = menuFor(file);
        entry(*menu, "Discard Changes\u2026")->trigger();
        DiscardChangesDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<DiscardChangesDialog*>(widget); found && found->isVisible()) dialog = found;
            return dialog != nullptr;
        }));
        QStringList texts;
        for (const LineLimitedLabel* label : dialog->findChildren<LineLimitedLabel*>()) texts << label->fullText();
        EXPECT_TRUE(texts.contains(c.message)) << texts.join(" | ").toStdString();
        EXPECT_TRUE(repo.fileExists(c.path)) << "nothing is discarded before the answer";
        // Waiting for the toast lets the discard finish before the next round and before the files
        // are read below.
        toastAfter([&] { dialog->findChild<QPushButton*>("discardButton")->click(); });
    }
    EXPECT_EQ(repo.readFile("README.md"), "# r\n");
    EXPECT_FALSE(repo.fileExists("scratch.txt"));
    EXPECT_FALSE(repo.fileExists("draft.txt"));
}

}  // namespace
