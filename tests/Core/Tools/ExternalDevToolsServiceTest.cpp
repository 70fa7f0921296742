/*
 * Checks how editors and diff tools are detected, chosen by name and started, with fake programs
 * in place of the machine's own. A test puts programs or desktop entries into a
 * FakeDesktopPrograms and hands its search paths to the service, either directly or through a
 * launcher. It then compares the arguments recorded by the started program with the expected ones.
 * The fixture's launcher adds its failure messages to a list, so a test can tell a fallback that
 * worked from an opening that failed.
 */
#include <gtest/gtest.h>

#include "Core/Platform/DesktopApplicationLauncher.h"
#include "Core/Tools/ExternalDevToolsService.h"
#include "support/FakeDesktopPrograms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QStringList namesOf(const QList<ExternalDevApp>& apps) {
    QStringList names;
    for (const ExternalDevApp& app : apps) names << app.name;
    return names;
}

// Detection also returns applications that are not installed, so this filters them out. It keeps
// their order, which lets one comparison check both the set and the sequence.
QStringList installedNamesOf(const QList<ExternalDevApp>& apps) {
    QStringList names;
    for (const ExternalDevApp& app : apps)
        if (app.isInstalled()) names << app.name;
    return names;
}

class ExternalDevToolsServiceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        QFile file(work.filePath("notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // openFile can return false although the file was opened by the fallback, so a real
        // failure shows only in these messages.
        launcher.setFailureReport([this](const QString& message) { failures << message; });
    }

    QString filePath() const { return work.filePath("notes.txt"); }

    // Must stay above `launcher`: members are initialised in the order of declaration, and the
    // launcher's initialiser calls programs.searchPaths().
    FakeDesktopPrograms programs;
    DesktopApplicationLauncher launcher{programs.searchPaths()};
    QTemporaryDir work;
    QStringList failures;
};

}  // namespace

TEST_F(ExternalDevToolsServiceTest, DetectionReportsEveryKnownApplicationInTableOrder) {
    // Nothing is installed yet, so the full table comes back with each entry marked as absent.
    const auto editors = ExternalDevToolsService::detectInstalledEditors(programs.searchPaths());
    // Only applications with a build for this desktop: none that exists for another one alone.
    EXPECT_EQ(namesOf(editors), (QStringList{"Cursor", "Visual Studio Code", "Zed", "Sublime Text", "Fleet"}));
    EXPECT_TRUE(installedNamesOf(editors).isEmpty());
    for (const ExternalDevApp& editor : editors) EXPECT_EQ(editor.category, ExternalDevApp::Category::editor);
    const auto tools = ExternalDevToolsService::detectInstalledDiffTools(programs.searchPaths());
    EXPECT_EQ(namesOf(tools), (QStringList{"Beyond Compare", "Visual Studio Code", "Cursor", "Meld"}));
    for (const ExternalDevApp& app : editors + tools)
        EXPECT_FALSE(app.cliExecutable.has_value()) << "no other desktop's launcher path: " << app.name.toStdString();

    // A program on the path and a desktop entry (as a Flatpak install brings) both count.
    programs.addProgram("code");
    programs.addDesktopEntry("dev.zed.Zed", "Zed", "zed-flatpak");
    programs.addProgram("meld");
    const auto found = ExternalDevToolsService::detectInstalledEditors(programs.searchPaths());
    EXPECT_EQ(installedNamesOf(found), (QStringList{"Visual Studio Code", "Zed"}));
    // The indices follow the table order checked above. Entry 1, Visual Studio Code, was found as
    // a program, so its URL is that of the program file; entry 2, Zed, was found by its desktop
    // entry, so its URL is that of the .desktop file.
    EXPECT_EQ(found[1].appURL, QUrl::fromLocalFile(QDir(programs.programFolder()).filePath("code")));
    EXPECT_TRUE(found[2].appURL->toLocalFile().endsWith("dev.zed.Zed.desktop"));
    // `code` stands in both tables, so the one program added above counts as an editor and as a
    // diff tool.
    EXPECT_EQ(installedNamesOf(ExternalDevToolsService::detectInstalledDiffTools(programs.searchPaths())),
              (QStringList{"Visual Studio Code", "Meld"}));
}

TEST_F(ExternalDevToolsServiceTest, ThePreferredEditorWinsOnlyWhenInstalledAndNamedExactly) {
    programs.addProgram("code");
    programs.addProgram("zed");
    struct Case {
        const char* preferred;
        const char* startedProgram;
    };
    // "zed" differs only in case and "Zedd" by one letter, so neither selects Zed; "Cursor" is
    // exact but not installed. These three fall back to `code`, which comes before Zed in the
    // detected order.
    for (const Case& c : {Case{"Zed", "zed"}, Case{"zed", "code"}, Case{"Zedd", "code"}, Case{"Cursor", "code"},
                          Case{"Visual Studio Code", "code"}}) {
        // The cases share one set of fake programs, and four of the five start `code`. Without
        // clearing, the record of an earlier case could satisfy a later one.
        programs.clearRecords();
        EXPECT_TRUE(ExternalDevToolsService::openFile(filePath(), c.preferred, launcher)) << c.preferred;
        EXPECT_EQ(programs.waitForRecord(c.startedProgram), QStringList{filePath()}) << c.preferred;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ExternalDevToolsServiceTest, WithoutAnEditorAFileOpensInTheTextEditorNeverByItsType) {
    programs.addDesktopEntry("org.example.TextEditor", "Text Editor", "text-editor");
    programs.setTextEditor("org.example.TextEditor");
    // A script that the desktop would run if the file were opened by its type.
    const QString script = work.filePath("run-me.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch pwned\n");
    file.close();
    // Makes the script something that could really be run, as the case needs.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // False says that no editor took the file, not that opening failed: the text editor still
    // receives the script and no failure is reported.
    EXPECT_FALSE(ExternalDevToolsService::openFile(script, "Cursor", launcher));
    EXPECT_EQ(programs.waitForRecord("text-editor"), QStringList{script});
    EXPECT_FALSE(QFile::exists(work.filePath("pwned")));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    // No text editor set: said so.
    FakeDesktopPrograms bare;
    DesktopApplicationLauncher bareLauncher{bare.searchPaths()};
    QStringList bareFailures;
    bareLauncher.setFailureReport([&](const QString& message) { bareFailures << message; });
    // The preferred name plays no part here, since neither an editor nor a text editor exists; the
    // message gives the file's name without its folder.
    ExternalDevToolsService::openFile(filePath(), "Cursor", bareLauncher);
    EXPECT_EQ(bareFailures, QStringList{"Could not open \u201Cnotes.txt\u201D: no text editor is set for plain text"});
}

TEST_F(ExternalDevToolsServiceTest, WithoutAnEditorAFolderOpensInTheFileManager) {
    programs.addProgram("xdg-open");
    EXPECT_FALSE(ExternalDevToolsService::openDirectory(work.path(), "Cursor", launcher));
    EXPECT_EQ(programs.waitForRecord("xdg-open"), QStringList{work.path()});
}

// A name of a tool with no build here (a stored choice of another desktop) starts meld, never another tool.
TEST_F(ExternalDevToolsServiceTest, TheDiffToolIsChosenByNameWithMeldAsTheLastResort) {
    // This file is never created. The fake tools only record their arguments, so the path alone is
    // enough.
    const QString before = work.filePath("HEAD-notes.txt");
    const QString after = filePath();
    struct Case {
        const char* preferred;
        QStringList installed;
        const char* startedProgram;
        QStringList arguments;
    };
    // Only Cursor and Visual Studio Code get `--diff` before the two paths. Where meld is
    // expected, `code` is often installed as well, to show that another known tool does not step
    // in for the preferred one.
    for (const Case& c : {
             Case{"Kaleidoscope 3", {"meld", "code"}, "meld", {before, after}},
             Case{"kaleidoscope", {"meld"}, "meld", {before, after}},
             Case{"Meld", {"meld", "code"}, "meld", {before, after}},
             Case{"Beyond Compare", {"bcompare", "meld"}, "bcompare", {before, after}},
             Case{"FileMerge", {"meld", "code"}, "meld", {before, after}},
             Case{"Cursor", {"cursor", "code"}, "cursor", {"--diff", before, after}},
             Case{"Visual Studio Code", {"code", "meld"}, "code", {"--diff", before, after}},
             Case{"Araxis Merge", {"code", "meld"}, "meld", {before, after}},
             Case{"Xcode", {"code", "meld"}, "meld", {before, after}},
             // The preferred tool's programs are missing: meld compares.
             Case{"Cursor", {"code", "meld"}, "meld", {before, after}},
         }) {
        // A new set for each case, so that a tool added for one case is not found in the next.
        FakeDesktopPrograms tools;
        for (const QString& program : c.installed) tools.addProgram(program);
        EXPECT_TRUE(ExternalDevToolsService::launchExternalDiff(before, after, c.preferred, tools.searchPaths()))
            << c.preferred;
        EXPECT_EQ(tools.waitForRecord(c.startedProgram), c.arguments) << c.preferred;
    }

    // With meld missing too there is nothing left to fall back to, and the result is false.
    FakeDesktopPrograms nothing;
    EXPECT_FALSE(ExternalDevToolsService::launchExternalDiff(before, after, "Kaleidoscope", nothing.searchPaths()));
}
