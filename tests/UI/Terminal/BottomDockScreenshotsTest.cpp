// Renders the bottom dock with a shell that has printed a repository's history graph, and with the git
// activity console, light and dark.

#include "UI/AppearanceScreenshots.h"
#include "UI/ChromeTestSupport.h"
#include "UI/ScreenshotSupport.h"

#include "Core/GitEngine/GitActivityLog.h"
#include "UI/Terminal/KelvoBottomDockView.h"
#include "UI/Terminal/KelvoTerminalSession.h"
#include "UI/Terminal/TerminalView.h"

#include <QListView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Each test fills the store or the activity log first and then calls render(), which builds the
// dock twice, once per appearance, and saves a picture of each.
class BottomDockScreenshots : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        // Terminal sessions start the program named by SHELL, so /bin/sh keeps the picture
        // independent of the shell set up on the machine. The old value is kept for TearDown().
        m_savedShell = qgetenv("SHELL");
        qputenv("SHELL", "/bin/sh");
        // The log is shared by the whole process; entries left by other tests would show up as
        // rows in the console picture.
        GitActivityLog::shared().clear();
    }
    void TearDown() override {
        qputenv("SHELL", m_savedShell);
        GitActivityLog::shared().clear();
        ChromeTest::TearDown();
    }

    // A dock under an empty stand-in for the workspace, as wide as a typical window.
    void render(const QString& name, const std::function<void(KelvoBottomDockView&)>& prepare) {
        // Every pass has its own window and dock, so prepare runs twice and must do its whole
        // set-up on the dock it is handed. The dock belongs to the window and goes with it at the
        // end of the pass.
        for (const bool dark : {false, true}) {
            QWidget window;
            const AppearanceInForce appearance(dark);
            window.resize(1000, 320);
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            // The stretch takes the height the dock leaves over, which keeps the dock at the
            // bottom edge.
            layout->addStretch(1);
            auto* dock = new KelvoBottomDockView(*store, &window);
            layout->addWidget(dock);
            window.show();
            // Called after show(), because typed keys and clicks computed from item rectangles
            // need a dock that is on screen.
            prepare(*dock);
            waitFor([] { return false; }, std::chrono::milliseconds(300));  // layouts, paints
            ScreenshotSupport::save(*dock, name + (dark ? "-dark" : "-light"));
        }
    }

    TempRepo repository;

private:
    QByteArray m_savedShell;
};

TEST_F(BottomDockScreenshots, TerminalWithHistoryGraph) {
    repository.commitFile("README.md", "# Kelvo\n", "Start the project");
    repository.createBranch("feature/dock");
    repository.checkout("feature/dock");
    repository.commitFile("dock.txt", "dock\n", "Add the bottom dock");
    repository.commitFile("dock.txt", "dock v2\n", "Resize the dock by its handle");
    repository.checkout("main");
    // main gets a commit of its own after feature/dock has received two, so the histories diverge
    // and the graph has two lanes for the merge below to join.
    repository.commitFile("main.cpp", "int main() {}\n", "Add the entry point");
    repository.git({"merge", "--no-ff", "-m", "Merge branch 'feature/dock'", "feature/dock"});
    repository.commitFile("NOTES.md", "- terminal\n", "Write down what the terminal needs");
    const RepositoryItem item = addRepository({.name = "kelvo", .localPath = repository.path()});
    // Set before render() builds a dock: the first session opens in the active repository's
    // folder, and the git command typed later depends on that.
    store->setActiveRepositoryID(item.id);

    render("bottom-dock-terminal", [](KelvoBottomDockView& dock) {
        // The new session is a second tab and becomes the active one, so the first session, the
        // one inside the repository, has to be selected again before anything is typed.
        dock.spawnNewSession(QDir::homePath());
        dock.selectSession(dock.sessions().front()->id());
        TerminalView* view = dock.sessions().front()->terminalView();
        waitFor([] { return false; }, std::chrono::milliseconds(500));  // the shell's start-up
        // Without --no-pager git could open a pager, which would cover the prompt and wait for a
        // key.
        QTest::keyClicks(view, "git --no-pager log --graph --oneline --decorate --all");
        QTest::keyClick(view, Qt::Key_Return);
        // A condition that is never true turns waitFor into a plain delay, here the time for git
        // to run and its output to be drawn.
        waitFor([] { return false; }, std::chrono::milliseconds(1500));
    });
}

TEST_F(BottomDockScreenshots, ActivityConsole) {
    // With the console tab chosen before the dock exists, no shell is started for this picture.
    store->setActiveBottomDockTab(BottomDockTab::console);
    auto log = [](const QStringList& arguments, int exitCode, qint64 ms, const QString& out, const QString& err) {
        GitActivityLog::shared().record(
            GitCommandLogEntry::forRun(arguments, QStringLiteral("/home/me/src/kelvo"), exitCode, ms, out, err));
    };
    log({"status", "--porcelain=v2", "--branch"}, 0, 14, "# branch.oid 1a2b3c", "");
    log({"fetch", "--all", "--prune"}, 0, 812, "", "From https://example.com/kelvo\n   1a2b3c..4d5e6f  main -> origin/main");
    // The subject after the first \x1f is a separate literal because a hex escape takes in every
    // hex digit that follows: "\x1fAdd" would swallow the letters A, d and d. "Resize" starts with
    // no hex digit and needs no split.
    log({"log", QString("--format=%H\x1f%s\x1e"), "-n", "2", "--encoding=UTF-8", "HEAD"}, 0, 96,
        QString("1a2b3c\x1f" "Add the bottom dock\x1e\n4d5e6f\x1fResize the dock by its handle\x1e"), "");
    log({"push", "origin", "feature/dock"}, 1, 1204, "",
        "To https://example.com/kelvo\n ! [rejected]        feature/dock -> feature/dock (fetch first)\n"
        "error: failed to push some refs to 'https://example.com/kelvo'");
    log({"config", "user.signingkey"}, 1, 4, "", "");  // a key set nowhere: git exits 1, shown as it was
    log({"rev-parse", "--abbrev-ref", "HEAD"}, 0, 6, "main", "");

    render("bottom-dock-console", [](KelvoBottomDockView& dock) {
        auto* list = dock.findChild<QListView*>("consoleList");
        // Selects the fourth of the six rows. visualRect() is in viewport coordinates and item
        // views take their mouse input there, so the click goes to the viewport and not to the
        // list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
    });
}

}  // namespace
