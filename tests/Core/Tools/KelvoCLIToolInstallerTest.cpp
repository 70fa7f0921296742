/*
 * Installs, finds and removes the `kelvogit` launcher script inside a temporary folder, then runs
 * the script to see which link it sends to the application. The script is generated with the path
 * of a fake application, so a launch leaves a record that holds the link. Tests pass an ordered
 * list of locations to the installer, and the order decides which one is used. The last test
 * builds on a successful install, because it runs the file that was put there.
 */
#include <gtest/gtest.h>

#include "Core/Tools/KelvoCLIToolInstaller.h"
#include "support/FakeDesktopPrograms.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace {

using KelvoCLIToolInstaller::Location;

// Holds the temporary tree for the install locations and the fake programs that the launcher may
// start. Both the application and `xdg-open` are present, so a record shows which of the two
// received the link.
class KelvoCLIToolInstallerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        programs.addProgram("kelvogit-app");
        programs.addProgram("xdg-open");
    }

    QString pathOf(const QString& relative) const { return root.filePath(relative); }

    // A user folder that does not exist yet and a system folder that does.
    QList<Location> locations() const {
        // The call has a side effect: it creates the system folder. The list with only system
        // locations in the first test depends on an earlier call having done so. The location
        // flagged true may have its folder created, while one flagged false is skipped when its
        // folder is missing.
        QDir(root.path()).mkpath("system/bin");
        return {{pathOf("home/.local/bin/kelvogit"), true}, {pathOf("system/bin/kelvogit"), false}};
    }

    QString script() const {
        // The path must be that of the fake program added in SetUp; otherwise the launcher would
        // not find its application and no record would appear under that name.
        return KelvoCLIToolInstaller::generateWrapperScript("2.3.4", QDir(programs.programFolder()).filePath("kelvogit-app"));
    }

    void writeFile(const QString& path, const QByteArray& content) const {
        // QFile::open does not create missing parent folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    struct Run {
        int exitCode = -1;
        QString output;
    };
    // Runs the installed launcher with bash in `folder`, with only the fake programs (and the system's own
    // tools) on the path.
    Run runLauncher(const QString& launcher, const QStringList& arguments, const QString& folder) const {
        QProcess process;
        process.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The fake folder comes first, so the fake `xdg-open` is found before one in /usr/bin.
        environment.insert("PATH", programs.programFolder() + ":/usr/bin:/bin");
        process.setProcessEnvironment(environment);
        // The script is passed to bash as an argument, so it runs even without an executable bit,
        // as the orphan script in the last test does.
        process.start("bash", QStringList{launcher} + arguments);
        // The exit code and the output are complete only once the process has ended.
        process.waitForFinished();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
    }

    QTemporaryDir root;
    FakeDesktopPrograms programs;
};

}  // namespace

TEST_F(KelvoCLIToolInstallerTest, InstallsIntoTheFirstUsableLocationAndReportsIt) {
    const auto installed = KelvoCLIToolInstaller::install(script(), locations());
    ASSERT_TRUE(installed.success) << installed.message.toStdString();
    EXPECT_EQ(installed.path, pathOf("home/.local/bin/kelvogit"));
    EXPECT_EQ(installed.message, "Installed `kelvogit` to " + installed.path + ". Ensure ~/.local/bin is in your $PATH.");
    const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;  // the owner's, seen by the owner
    // What remains is mode 0755: all rights for the owner, reading and running for group and
    // others.
    EXPECT_EQ(QFile::permissions(installed.path) & ~userBits,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                  QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(KelvoCLIToolInstaller::installedPath(locations()), installed.path);
    // Again: the same file, the same words.
    EXPECT_EQ(KelvoCLIToolInstaller::install(script(), locations()).message, installed.message);

    // Without the user folder's location, a writable system folder takes it; a missing one is skipped.
    const QList<Location> systemOnly{{pathOf("missing/bin/kelvogit"), false}, {pathOf("system/bin/kelvogit"), false}};
    // The first entry's folder is missing and may not be created, so the second is used. The
    // message has no $PATH hint this time, unlike the one for the user folder.
    const auto system = KelvoCLIToolInstaller::install(script(), systemOnly);
    EXPECT_EQ(system.message, "Installed `kelvogit` to " + pathOf("system/bin/kelvogit") + ". Run `kelvogit .` in any terminal!");
    EXPECT_FALSE(QFile::exists(pathOf("missing/bin")));

    const auto nowhere = KelvoCLIToolInstaller::install(script(), {{pathOf("missing/bin/kelvogit"), false}});
    EXPECT_FALSE(nowhere.success);
    EXPECT_EQ(nowhere.message, "Failed to install CLI tool: No writable bin directory found.");
}

TEST_F(KelvoCLIToolInstallerTest, AFileFolderOrLinkThatIsNotOursIsNeverTouched) {
    const QString userLocation = pathOf("home/.local/bin/kelvogit");
    const QString target = pathOf("elsewhere.sh");
    writeFile(target, "#!/bin/sh\necho mine\n");
    // `make` puts the obstacle at the user location. The third one is a link to a file with
    // exactly our script's text, so matching content alone does not make a location ours.
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    for (const Case& c : {Case{"foreign file", [&] { writeFile(userLocation, "#!/bin/sh\necho someone else's\n"); }},
                          Case{"folder", [&] { QDir().mkpath(userLocation); }},
                          Case{"link to our launcher",
                               [&] {
                                   writeFile(target, script().toUtf8());
                                   QDir().mkpath(QFileInfo(userLocation).path());
                                   QFile::link(target, userLocation);
                               }}}) {
        // The previous case left its obstacle here and a launcher in the system folder. Both go
        // first, so that the results below come from this case alone.
        QDir(pathOf("home")).removeRecursively();
        QFile::remove(pathOf("system/bin/kelvogit"));
        c.make();
        const QFileInfo before(userLocation);
        const QByteArray targetBefore = [&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        const auto installed = KelvoCLIToolInstaller::install(script(), locations());
        // The occupied user location is passed over and the next one in the list is used.
        EXPECT_EQ(installed.path, pathOf("system/bin/kelvogit")) << c.name;
        EXPECT_EQ(KelvoCLIToolInstaller::installedPath({{userLocation, true}}), std::nullopt) << c.name;
        const auto removed = KelvoCLIToolInstaller::uninstall({{userLocation, true}});
        EXPECT_FALSE(removed.removedAny) << c.name;
        EXPECT_EQ(removed.message, "No `kelvogit` CLI helper was installed.") << c.name;
        const QFileInfo after(userLocation);
        // QFileInfo::exists() follows links and is false for one whose target is gone, so the link
        // itself is asked for too.
        EXPECT_EQ(after.exists() || after.isSymLink(), true) << c.name;
        EXPECT_EQ(after.isDir(), before.isDir()) << c.name;
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.name;
        QFile targetFile(target);
        ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly));
        // For the link case this shows that neither installing nor uninstalling went through the
        // link to its target.
        EXPECT_EQ(targetFile.readAll(), targetBefore) << c.name;
    }
}

TEST_F(KelvoCLIToolInstallerTest, UninstallRemovesEveryCopyOfOursEvenWithoutItsExecutableBit) {
    const auto list = locations();
    writeFile(list[0].path, script().toUtf8());
    writeFile(list[1].path, script().toUtf8());
    // Only the second copy becomes executable. installedPath therefore passes over the first,
    // although it stands earlier in the list, while uninstall removes both.
    QFile::setPermissions(list[1].path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(KelvoCLIToolInstaller::installedPath(list), list[1].path);

    const auto removed = KelvoCLIToolInstaller::uninstall(list);
    EXPECT_TRUE(removed.removedAny);
    EXPECT_EQ(removed.message, "Removed `kelvogit` CLI helper.");
    EXPECT_FALSE(QFile::exists(list[0].path));
    EXPECT_FALSE(QFile::exists(list[1].path));
    EXPECT_EQ(KelvoCLIToolInstaller::installedPath(list), std::nullopt);
}

TEST_F(KelvoCLIToolInstallerTest, TheLauncherSendsTheEncodedAbsolutePathToTheApplication) {
    const auto installed = KelvoCLIToolInstaller::install(script(), locations());
    ASSERT_TRUE(installed.success);
    const QString launcher = installed.path;

    const Run version = runLauncher(launcher, {"-v"}, root.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "KelvoGit CLI 2.3.4\n");
    const Run help = runLauncher(launcher, {"-h"}, root.path());
    EXPECT_EQ(help.output, "Usage: kelvogit [path]\nOpens the given Git repository (or current directory) in KelvoGit.\n");
    // The version and the help are answered by the script itself, without starting the
    // application.
    EXPECT_FALSE(programs.hasRecord("kelvogit-app"));

    QDir().mkpath(pathOf("work"));
    // The launcher sends the resolved path, so the expected one must be resolved too in case the
    // temporary folder lies behind a link. The folder has to exist by now, since canonicalPath()
    // returns an empty string for a missing one.
    const QString base = QDir(pathOf("work")).canonicalPath();
    for (const char* folder : {"with space", "a%20b", "-foo", "it's"}) QDir(base).mkpath(QString::fromUtf8(folder));
    writeFile(base + "/with space/file.txt", "x");
    const QString encodedBase = QString::fromUtf8(QUrl::toPercentEncoding(base, "/_.~-"));
    struct Case {
        QStringList arguments;
        QString folder;  // where it runs
        QString encodedPath;
    };
    // No argument means the current folder, and a file is replaced by the folder that holds it. A
    // percent sign in a name is itself encoded, so `a%20b` becomes `a%2520b` and decodes back to
    // the literal name. `-foo` is taken as a path although it starts like an option.
    for (const Case& c : {
             Case{{}, base + "/with space", encodedBase + "/with%20space"},
             Case{{"a%20b"}, base, encodedBase + "/a%2520b"},
             Case{{"with space/file.txt"}, base, encodedBase + "/with%20space"},
             Case{{"-foo"}, base, encodedBase + "/-foo"},
             Case{{"it's"}, base, encodedBase + "/it%27s"},
             // A name that does not exist is resolved against the folder it was typed in.
             Case{{"not-here"}, base, encodedBase + "/not-here"},
             Case{{"/nowhere/x"}, base, "/nowhere/x"},
         }) {
        programs.clearRecords();
        const Run run = runLauncher(launcher, c.arguments, c.folder);
        EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(programs.waitForRecord("kelvogit-app"), QStringList{"kelvogit://open?path=" + c.encodedPath})
            << c.arguments.join(' ').toStdString();
    }

    // The application is gone: the desktop's handler of the link gets it.
    const QString orphan = KelvoCLIToolInstaller::generateWrapperScript("1.0.0", pathOf("gone/kelvogit"));
    writeFile(pathOf("orphan"), orphan.toUtf8());
    programs.clearRecords();
    runLauncher(pathOf("orphan"), {}, base);
    EXPECT_EQ(programs.waitForRecord("xdg-open"), QStringList{"kelvogit://open?path=" + encodedBase});
}
