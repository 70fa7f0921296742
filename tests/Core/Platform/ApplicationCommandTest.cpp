/*
 * Checks how an application name and a path become a program, its arguments and a working
 * directory. The fixture builds a temporary tree of fake programs and desktop entries and passes
 * its folders as the search paths, so results do not depend on what the machine has installed. The
 * remaining tests work one step lower, on splitting an Exec line and on reading a desktop entry
 * file. Nothing is ever started; only the resulting commands are compared.
 */
#include <gtest/gtest.h>

#include "Core/Platform/ApplicationCommand.h"
#include "Core/Platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A folder of fake programs and two application folders, for looking applications up without the
// machine's own ones.
class ApplicationCommandTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The folder and file names contain spaces, so a path that was split into several
        // arguments would show up in the comparisons.
        for (const char* folder : {"bin", "applications", "system-applications", "repo folder/sub"})
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        writeFile("repo folder/sub/file one.txt", "x");
    }

    QString pathOf(const QString& relative) const { return root.filePath(relative); }

    void writeFile(const QString& relative, const QByteArray& content) const {
        QFile file(pathOf(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The owner's execute permission marks the file as a program for the lookup; its content does
    // not matter because it is never run.
    void addProgram(const QString& name) const {
        writeFile("bin/" + name, "#!/bin/sh\n");
        QFile::setPermissions(pathOf("bin/" + name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void addDesktopEntry(const QString& relative, const QByteArray& content) const {
        // Creates the entry's subfolder first, which system-applications/vendor needs.
        QDir(pathOf(QFileInfo(relative).path())).mkpath(".");
        writeFile(relative, content);
    }

    // The order of the entry folders matters: applications stands for the user's own and hides
    // entries of the same ID in system-applications.
    ApplicationSearchPaths searchPaths() const {
        return {.executableFolders = {pathOf("bin")},
                .desktopEntryFolders = {pathOf("applications"), pathOf("system-applications")}};
    }

    std::optional<ApplicationCommand> command(const QString& appName, const QString& path) const {
        return applicationCommand(appName, path, searchPaths());
    }

    // Each test gets its own folder, which is deleted with the fixture.
    QTemporaryDir root;
};

} // namespace

TEST_F(ApplicationCommandTest, OtherDesktopsTerminalsStartTheTerminalHereInTheFolder) {
    addProgram("xterm");
    addProgram("konsole");
    const QString folder = pathOf("repo folder");
    for (const QString& name : {QStringLiteral("Terminal"), QStringLiteral("iTerm"), QStringLiteral("iTerm2")}) {
        // Both terminals are present and konsole is chosen. The folder is passed on only as the
        // working directory, not as an argument.
        EXPECT_EQ(command(name, folder), (ApplicationCommand{.program = pathOf("bin/konsole"), .workingDirectory = folder}))
            << name.toStdString();
    }
    // For a file, the folder that contains it becomes the working directory.
    EXPECT_EQ(command("Terminal", pathOf("repo folder/sub/file one.txt"))->workingDirectory, pathOf("repo folder/sub"));
    EXPECT_FALSE(command("Ghostty", folder)) << "not installed";

    addProgram("meld");
    EXPECT_EQ(command("Kaleidoscope", folder),
              (ApplicationCommand{.program = pathOf("bin/meld"), .arguments = {folder}, .workingDirectory = folder}));
}

TEST_F(ApplicationCommandTest, ANameIsNeverRunAsAProgramOfItsOwn) {
    addProgram("rm");
    addProgram("code");
    // Both programs exist in the bin folder, so the refusal comes from the name having no desktop
    // entry, not from a missing file.
    EXPECT_FALSE(command("rm", pathOf("repo folder")));
    EXPECT_FALSE(command("code", pathOf("repo folder"))) << "only a desktop entry makes it an application";
}

TEST_F(ApplicationCommandTest, StartsADesktopEntryFoundByNameOrIDWithThePathAsOneArgument) {
    // The translated name and the Exec line of the action group are decoys: only the main group's
    // Exec may be used, with %F replaced by the path.
    addDesktopEntry("applications/code.desktop",
                    "[Desktop Entry]\nType=Application\nName=Visual Studio Code\nName[de]=Code\n"
                    "Exec=/opt/code/code --new-window %F\n[Desktop Action new-empty-window]\nExec=/opt/code/code --x\n");
    const QString file = pathOf("repo folder/sub/file one.txt");
    const ApplicationCommand expected{.program = "/opt/code/code",
                                      .arguments = {"--new-window", file},
                                      .workingDirectory = pathOf("repo folder/sub")};
    EXPECT_EQ(command("Visual Studio Code", file), expected);
    // Names match without regard to case, and the next check finds the entry by its ID, the file
    // name without .desktop.
    EXPECT_EQ(command("visual studio code", file), expected);
    EXPECT_EQ(command("code", file), expected);
    EXPECT_FALSE(command("Sublime Text", file));
}

TEST_F(ApplicationCommandTest, AnEarlierFolderHidesTheSameEntryAndHiddenEntriesDoNotStart) {
    addDesktopEntry("applications/editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nHidden=true\nExec=a\n");
    addDesktopEntry("system-applications/editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=b %f\n");
    addDesktopEntry("system-applications/vendor/tool.desktop",
                    "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool %u\n");
    addDesktopEntry("system-applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://x\n");
    const QString folder = pathOf("repo folder");

    EXPECT_FALSE(command("Editor", folder)) << "the user's hidden entry removes the system's";
    // The ID joins the subfolder and file name with a hyphen, so vendor/tool.desktop is
    // vendor-tool. %u asks for a URL, in which the space of the folder name is encoded.
    EXPECT_EQ(command("vendor-tool", folder)->arguments, QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
    EXPECT_FALSE(command("Link", folder));
}

TEST(DesktopEntryCommandLine, SplitsExecByItsQuotingAndFillsTheFieldCodes) {
    // The path is full of shell syntax and must still arrive as one unchanged argument, with
    // nothing expanded or split.
    const QString path = QStringLiteral("/home/me/my repo/$HOME;rm -rf ~");
    struct Case {
        const char* exec;
        QStringList expected;
    };
    // A code inside a larger word is filled in place, but a quoted %f stays literal. %c gives the
    // name, %k the entry's file, 100%% becomes 100%, and %i and %d leave no argument behind.
    for (const Case& c : {
             Case{"app %f", {"app", path}},
             Case{"app --open=%f", {"app", "--open=" + path}},
             Case{"app %U", {"app", QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}},
             Case{"app", {"app"}},
             Case{"\"/opt/my app/run\" \"--title=a \\\"b\\\" \\$c\" %F", {"/opt/my app/run", "--title=a \"b\" $c", path}},
             Case{"app %i %c %k 100%% %d", {"app", "Name", "/entry.desktop", "100%"}},
             Case{"flatpak run --file-forwarding org.app @@ %F @@", {"flatpak", "run", "--file-forwarding", "org.app", "@@", path, "@@"}},
             Case{"app  \t %f ", {"app", path}},
             Case{"\"%f\"", {"%f"}},
         }) {
        const DesktopEntry entry{.id = "entry", .filePath = "/entry.desktop", .name = "Name", .exec = c.exec};
        EXPECT_EQ(DesktopEntries::commandLine(entry, path), std::optional(c.expected)) << c.exec;
    }
    // An unclosed quote gives no command, and neither does a line with no program left, as when %i
    // is dropped.
    for (const char* broken : {"\"app %f", "", "   ", "%i"}) {
        const DesktopEntry entry{.exec = broken};
        EXPECT_FALSE(DesktopEntries::commandLine(entry, path)) << broken;
    }
}

TEST(DesktopEntryFile, ReadsTheMainGroupWithItsStringEscapes) {
    QTemporaryDir folder;
    QFile file(folder.filePath("a.desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two layers of escapes are undone in turn. The file holds four backslashes between a and b;
    // reading the string value leaves two, and splitting the quoted argument leaves the one
    // expected below.
    file.write("# comment\n[Desktop Entry]\nType = Application\nName=My\\sApp\nExec=run \"a\\\\\\\\b\" %f\n"
               "[Other]\nName=Wrong\n");
    file.close();
    const auto entry = DesktopEntries::read(folder.filePath("a.desktop"), "a");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("My App"));
    EXPECT_EQ(DesktopEntries::commandLine(*entry, "/p"), (QStringList{"run", "a\\b", "/p"}));
}
