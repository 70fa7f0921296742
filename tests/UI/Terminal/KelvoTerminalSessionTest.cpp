/*
 * Tests one terminal session against real child processes: how the shell is started, how folder
 * and title follow it, what changeDirectory() types or refuses, and how shells end. Most tests run
 * the scripted shell and read the files it writes; those that need a real cd or an immediate exit
 * put another program into SHELL. The environment is inherited when the shell starts, so variables
 * and mode are set before startedSession(). Tests that type wait for the shell's file first, and
 * tests that expect nothing to be typed wait a fixed time before they look.
 */
#include "TerminalTestSupport.h"

#include "UI/Terminal/KelvoTerminalSession.h"
#include "UI/Terminal/TerminalView.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace {

class KelvoTerminalSessionTest : public ::testing::Test {
protected:
    FakeShellEnvironment shell;
    // A short name for the folder inside shell. It must stay declared after shell, as members are
    // initialised in order of declaration.
    const QTemporaryDir& files = shell.files;

    // Building a session starts no process; startProcess() does. A failed check here is reported,
    // but the test carries on with the session it gets.
    std::unique_ptr<KelvoTerminalSession> startedSession(const QString& folder) {
        auto session = std::make_unique<KelvoTerminalSession>(folder, 12);
        session->startProcess();
        EXPECT_TRUE(session->isRunning());
        EXPECT_GT(session->processID(), 0);
        return session;
    }
};

TEST_F(KelvoTerminalSessionTest, StartsTheShellAsALoginShellWithTheTerminalsVariables) {
    qputenv("LANG", "de_DE.UTF-8");
    // A value the session must replace, whereas LANG above must reach the shell as it is.
    qputenv("TERM", "dumb");
    auto session = startedSession(files.path());
    const QByteArray report = shell.fileOnceWritten("report");
    // A dash in front of the program name is the Unix sign for a login shell; "-l" asks for the
    // same as an argument.
    const QString name = QFileInfo(FakeShell::program()).fileName();
    for (const QByteArray& line : {QByteArray("argv0=-" + name.toLocal8Bit()), QByteArray("argv1=-l"),
                                   QByteArray("TERM=xterm-256color"), QByteArray("COLORTERM=truecolor"),
                                   QByteArray("TERM_PROGRAM=KelvoGit"), QByteArray("LANG=de_DE.UTF-8"),
                                   QByteArray("cwd=" + files.path().toLocal8Bit())}) {
        // The newline is part of the comparison, so a longer value that merely starts with the
        // expected one does not pass.
        EXPECT_TRUE(report.contains(line + '\n')) << line.toStdString() << " in\n" << report.toStdString();
    }
    EXPECT_FALSE(report.contains("argv2=")) << report.toStdString();
}

TEST_F(KelvoTerminalSessionTest, SetsLangOnlyWhereItIsAbsent) {
    // Kept and put back at the end, because the variable belongs to the whole test process.
    const QByteArray savedLang = qgetenv("LANG");
    qunsetenv("LANG");
    auto session = startedSession(files.path());
    EXPECT_TRUE(shell.fileOnceWritten("report").contains("LANG=C.UTF-8\n"));
    qputenv("LANG", savedLang);
}

TEST_F(KelvoTerminalSessionTest, StartsInTheFolderItWasGivenOrElseTheHomeFolder) {
    const KelvoTerminalSession existing(files.path(), 12);
    EXPECT_EQ(existing.currentDirectory(), files.path());
    EXPECT_EQ(existing.title(), QFileInfo(files.path()).fileName());
    // An empty folder stands for no folder given, and the session falls back to the home folder.
    const KelvoTerminalSession none(QString(), 12);
    EXPECT_EQ(none.currentDirectory(), QDir::homePath());
    EXPECT_FALSE(none.isRunning());
}

// A terminal opened for a repository whose folder has gone starts no shell anywhere else: it says so.
TEST_F(KelvoTerminalSessionTest, AFolderThatIsMissingStartsNoShellAndTheTerminalSaysSo) {
    const QString gone = files.filePath("gone");
    KelvoTerminalSession missing(gone, 12);
    // The missing folder is kept as it is: falling back to the home folder applies to an empty
    // path, not to one that has gone.
    EXPECT_EQ(missing.currentDirectory(), gone);

    missing.startProcess();

    EXPECT_FALSE(missing.isRunning());
    EXPECT_EQ(missing.processID(), 0);
    // Gives a wrongly started shell time to write its report; without the pause the check below
    // would pass too early.
    QTest::qWait(300);
    EXPECT_FALSE(QFileInfo::exists(files.filePath("report"))) << "no shell started";
    // What the terminal shows, read as a person selecting all of it would.
    TerminalView& view = *missing.terminalView();
    // Dragging from the top left to the bottom right corner selects everything on screen.
    const QPointF start(0, 0);
    const QPointF end(view.width() - 1, view.height() - 1);
    QMouseEvent press(QEvent::MouseButtonPress, start, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent move(QEvent::MouseMove, end, end, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    // A long path can wrap over several rows, which the selection separates by newlines; they are
    // removed so that the sentence can be found whole.
    const QString shown = view.selectedText().remove(u'\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("The folder ") + gone + QStringLiteral(" is missing: no shell was started.")))
        << shown.toStdString();
}

TEST_F(KelvoTerminalSessionTest, TakesTheTitleAndFolderTheShellReports) {
    // The space in the name is percent-encoded in the URL, so the session has to decode the report
    // to arrive at this path.
    QDir(files.path()).mkpath("reported folder");
    const QString reported = files.filePath("reported folder");
    shell.setMode("announce");
    qputenv("KELVO_FAKE_SHELL_FOLDER_URL", QUrl::fromLocalFile(reported).toEncoded());
    auto session = startedSession(files.path());
    // The title comes in two reads ("\e]2;  vi", then "m  \a") and is trimmed.
    EXPECT_TRUE(waitFor([&] { return session->title() == "vim"; })) << session->title().toStdString();
    EXPECT_TRUE(waitFor([&] { return session->currentDirectory() == reported; }))
        << session->currentDirectory().toStdString();
    EXPECT_EQ(session->title(), "vim");  // a folder report leaves the title
}

// Shells send no folder reports unless configured to: the session follows the user's own `cd` anyway,
// and a restart starts the new shell where the old one was.
TEST_F(KelvoTerminalSessionTest, FollowsTheUsersOwnCdInAShellThatReportsNoFolder) {
    // The scripted shell records what is typed but does not carry it out, so following a cd takes
    // a real shell.
    qputenv("SHELL", "/bin/sh");
    const QString folder = files.filePath("moved to");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto session = startedSession(files.path());
    // Created after the start, so it counts changes from here on.
    QSignalSpy folderChanges(session.get(), &KelvoTerminalSession::currentDirectoryChanged);

    // A relative path: the typed text alone does not give the folder the session must arrive at.
    QTest::keyClicks(session->terminalView(), "cd 'moved to'");
    QTest::keyClick(session->terminalView(), Qt::Key_Return);

    EXPECT_TRUE(waitFor([&] { return session->currentDirectory() == folder; }))
        << session->currentDirectory().toStdString();
    EXPECT_GE(folderChanges.size(), 1);
    session->restart();
    // Asks the kernel for the new shell's working folder, independently of what the session says.
    // The ID is read after restart(), since the old shell's would be of no use.
    const QString shellFolder = QStringLiteral("/proc/%1/cwd").arg(session->processID());
    EXPECT_TRUE(waitFor([&] { return QFileInfo(shellFolder).symLinkTarget() == folder; }))
        << QFileInfo(shellFolder).symLinkTarget().toStdString();
}

TEST_F(KelvoTerminalSessionTest, ChangeDirectoryTypesOneQuotedCdCommand) {
    // The apostrophe puts the quoting to the test. Inside single quotes it must close them, add an
    // escaped quote and open them again, so "it's here" is typed as 'it'\''s here'.
    const QString folder = files.filePath("it's here");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto session = startedSession(files.path());
    shell.fileOnceWritten("report");
    ASSERT_TRUE(session->changeDirectory(folder));
    // Folder and title change with the call itself, before the shell has received the command.
    EXPECT_EQ(session->currentDirectory(), folder);
    EXPECT_EQ(session->title(), "it's here");
    const QByteArray expected = "cd '" + files.path().toUtf8() + "/it'\\''s here'\r";
    // Compares for equality, so a second command or a stray key would fail the test.
    EXPECT_TRUE(waitFor([&] { return shell.typed() == expected; })) << shell.typed().toStdString();
}

TEST_F(KelvoTerminalSessionTest, ChangeDirectoryRefusesWhatItCannotTypeSafely) {
    // U+0015 is Ctrl+U, which commonly erases the line in a shell, so typing this path could
    // change the command. The folder does exist, which leaves the character as the reason for the
    // refusal.
    const QString withControl = files.path() + QStringLiteral("/a\u0015b");
    ASSERT_TRUE(QDir().mkpath(withControl));
    auto session = startedSession(files.path());
    shell.fileOnceWritten("report");
    for (const QString& path : {withControl, files.filePath("missing")}) {
        EXPECT_FALSE(session->changeDirectory(path)) << path.toStdString();
        // A refused change must leave the session's folder alone as well.
        EXPECT_EQ(session->currentDirectory(), files.path());
    }
    QTest::qWait(200);
    EXPECT_TRUE(shell.typed().isEmpty()) << shell.typed().toStdString();
}

TEST_F(KelvoTerminalSessionTest, ChangeDirectoryTypesNothingWhileAProgramRunsInTheForeground) {
    shell.setMode("foreground-job");
    auto session = startedSession(files.path());
    // The file appears after the job has taken the foreground; calling changeDirectory() earlier
    // could still find the shell in front.
    ASSERT_FALSE(shell.fileOnceWritten("ready").isEmpty());
    // The temporary folder exists, so the refusal comes from the running job and not from the
    // path.
    EXPECT_FALSE(session->changeDirectory(QDir::tempPath()));
    EXPECT_EQ(session->currentDirectory(), files.path());
    QTest::qWait(200);
    EXPECT_TRUE(shell.typed().isEmpty()) << shell.typed().toStdString();
}

// Covers stop(), destruction and restart(), each with its own session. The process IDs are noted
// beforehand, because afterwards the session is gone or has another shell.
TEST_F(KelvoTerminalSessionTest, NoShellOutlivesItsSession) {
    auto stopped = startedSession(files.path());
    const qint64 stoppedID = stopped->processID();
    QSignalSpy runningChanges(stopped.get(), &KelvoTerminalSession::isRunningChanged);
    stopped->stop();
    EXPECT_FALSE(stopped->isRunning());
    // Stopping announces the change exactly once.
    EXPECT_EQ(runningChanges.size(), 1);

    auto destroyed = startedSession(files.path());
    const qint64 destroyedID = destroyed->processID();
    destroyed.reset();

    auto restarted = startedSession(files.path());
    const qint64 firstShell = restarted->processID();
    restarted->restart();
    EXPECT_TRUE(restarted->isRunning());
    // A restart must bring a different process, not keep the old one.
    EXPECT_NE(restarted->processID(), firstShell);

    // Polled, since a process takes a moment to disappear after its session has let go of it.
    for (const qint64 processID : {stoppedID, destroyedID, firstShell})
        EXPECT_TRUE(waitFor([&] { return shell.isGone(processID); })) << processID;
    const qint64 current = restarted->processID();
    restarted.reset();
    EXPECT_TRUE(waitFor([&] { return shell.isGone(current); }));
}

TEST_F(KelvoTerminalSessionTest, AShellThatExitsEndsTheSession) {
    // This program exits by itself right away, so the session has to notice the end without a call
    // to stop().
    qputenv("SHELL", "/bin/true");
    auto session = startedSession(files.path());
    const qint64 processID = session->processID();
    EXPECT_TRUE(waitFor([&] { return !session->isRunning(); }));
    EXPECT_TRUE(waitFor([&] { return shell.isGone(processID); }));
}

TEST_F(KelvoTerminalSessionTest, FontSizeChangesOnlyWhenItDiffers) {
    KelvoTerminalSession session(files.path(), 12);
    TerminalView* view = session.terminalView();
    const QSizeF twelve = view->cellSize();
    // Setting the current size again must leave the cell size as it was.
    session.updateFontSize(12);
    EXPECT_EQ(view->cellSize(), twelve);
    session.updateFontSize(18);
    // The size counts in pixels, and the cells grow with it.
    EXPECT_EQ(view->terminalFont().pixelSize(), 18);
    EXPECT_GT(view->cellSize().height(), twelve.height());
}

}  // namespace
