#include <gtest/gtest.h>

#include "Core/Platform/DesktopApplicationLauncher.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Fake programs in a folder of their own, each recording its working folder and arguments in a file, and a
// launcher that looks only there; the failures it reports are collected.
class DesktopApplicationLauncherTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"bin", "applications", "repo folder"}) ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        QFile file(root.filePath("repo folder/file one.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        launcher.setFailureReport([this](const QString& message) { failures << message; });
    }

    // A program that records "<working folder>|<arguments...>" into "<name>.record" and exits with `exitCode`.
    void addProgram(const QString& name, int exitCode = 0) const {
        const QString path = root.filePath("bin/" + name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\nIFS='|'\nprintf '%s' \"$PWD|$*\" > '%1.tmp' && mv '%1.tmp' '%1'\nexit %2\n")
                       .arg(root.filePath(name + ".record"))
                       .arg(exitCode)
                       .toUtf8());
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // What the program recorded, once it has run.
    QString recordOf(const QString& name) const {
        QFile file(root.filePath(name + ".record"));
        if (!waitFor([&] { return file.exists(); })) return QStringLiteral("(did not run)");
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(unreadable)");
        return QString::fromUtf8(file.readAll());
    }

    QStringList failuresAfterSettling() {
        waitFor([] { return false; }, std::chrono::milliseconds(300));
        return failures;
    }

    QTemporaryDir root;
    DesktopApplicationLauncher launcher{ApplicationSearchPaths{.executableFolders = {root.filePath("bin")},
                                                               .desktopEntryFolders = {root.filePath("applications")}}};
    QStringList failures;
};

} // namespace

TEST_F(DesktopApplicationLauncherTest, StartsTheTerminalInTheFolderOrNamesWhatIsNotInstalled) {
    addProgram("x-terminal-emulator");
    const QString folder = root.filePath("repo folder");
    launcher.openInApplication("Terminal", folder);
    EXPECT_EQ(recordOf("x-terminal-emulator"), folder + "|");

    launcher.openInApplication("Ghostty", folder);
    EXPECT_EQ(failures, QStringList{"Ghostty is not installed (looked for ghostty, com.mitchellh.ghostty)"});
}

// What is not installed is reported with what was looked for. The desktop's terminal is a kind of program,
// whatever other desktops call it, never a program called "Terminal".
TEST_F(DesktopApplicationLauncherTest, AMissingApplicationIsReportedWithWhatWasLookedFor) {
    const QString terminals = "No terminal is installed (looked for x-terminal-emulator, gnome-terminal, konsole, "
                              "xfce4-terminal, mate-terminal, lxterminal, kitty, alacritty, foot, xterm, "
                              "org.gnome.Terminal, org.gnome.Console, org.kde.konsole)";
    struct Case {
        const char* appName;
        QString report;
    };
    for (const Case& c : {Case{"Terminal", terminals}, Case{"iTerm2", terminals},
                          Case{"Warp", "Warp is not installed (looked for warp-terminal, dev.warp.Warp)"},
                          Case{"Emacs", "Emacs is not installed (no application of that name was found)"}}) {
        failures.clear();
        launcher.openInApplication(c.appName, root.filePath("repo folder"));
        EXPECT_EQ(failures, QStringList{c.report}) << c.appName;
    }
}

TEST_F(DesktopApplicationLauncherTest, AProgramThatCannotBeStartedIsReportedWithTheLaunchersError) {
    QFile entry(root.filePath("applications/broken.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Broken Editor\nExec=" + root.filePath("bin/missing").toUtf8() +
                " %f\n");
    entry.close();
    launcher.openInApplication("Broken Editor", root.filePath("repo folder/file one.txt"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith("Could not start Broken Editor: ")) << failures[0].toStdString();
}

TEST_F(DesktopApplicationLauncherTest, RevealsAndOpensThroughXdgOpenAndReportsItsFailures) {
    const QString folder = root.filePath("repo folder");
    const QString file = root.filePath("repo folder/file one.txt");

    // With no file manager on the bus, the folder holding the item is opened.
    launcher.revealInFileManager(file);
    EXPECT_TRUE(waitFor([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures, QStringList{"Could not show \u201Cfile one.txt\u201D in the file manager: xdg-open is not installed"});

    // A caller that says it in its own words gets what went wrong, and the failure report nothing.
    failures.clear();
    QStringList problems;
    launcher.revealInFileManager(file, [&](const QString& problem) { problems.append(problem); });
    EXPECT_TRUE(waitFor([&] { return !problems.isEmpty(); }));
    EXPECT_EQ(problems, QStringList{"xdg-open is not installed"});
    EXPECT_TRUE(failuresAfterSettling().isEmpty());

    failures.clear();
    addProgram("xdg-open");
    launcher.revealInFileManager(file);
    EXPECT_EQ(recordOf("xdg-open"), QDir::currentPath() + "|" + folder);
    QFile::remove(root.filePath("xdg-open.record"));
    launcher.openWithDefaultApplication(file);
    EXPECT_EQ(recordOf("xdg-open"), QDir::currentPath() + "|" + file);
    EXPECT_TRUE(failuresAfterSettling().isEmpty());

    addProgram("xdg-open", 3);
    launcher.openWithDefaultApplication(file);
    EXPECT_TRUE(waitFor([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures, QStringList{"Could not open \u201Cfile one.txt\u201D: no application to open it is installed"});
}
