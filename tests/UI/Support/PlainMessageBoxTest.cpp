/*
 * Raises real message boxes that carry a hostile-looking folder path and checks that the path is
 * shown character for character and that no file it names is opened. The path contains an image
 * tag pointing at a named pipe, and each row of the caller table puts it into a box through a
 * different part of the UI. A polling timer finds the box on screen, compares its labels with the
 * path, saves a picture in each palette and dismisses it. Meanwhile a background thread watches
 * the pipe for a reader, over the whole run.
 */
#include <gtest/gtest.h>

#include "Core/State/WorkspaceStore.h"
#include "UI/AppearancePalettes.h"
#include "UI/ScreenshotSupport.h"
#include "UI/SoftwareUpdate/UpdateAlerts.h"
#include "UI/Support/FolderAdditionDialogConfirmer.h"
#include "UI/Worktrees/WorktreeRowDelegate.h"
#include "UI/Worktrees/WorktreesManagerSheet.h"
#include "support/TempRepo.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A label's text as the person reads it: Qt takes automatic text as markup when it looks like markup.
QString shownText(const QLabel& label) {
    const bool markup = label.textFormat() == Qt::RichText ||
                        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!markup) return label.text();
    // Rendering drops the tags, so a path taken as markup comes back without its image tag and no
    // longer contains the original text. That is what makes the test's comparison fail.
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

// Finds the labels by the object names Qt gives a box's main and informative text. A box without
// informative text lacks the second label, so a missing one is skipped; with neither, the result
// is empty and the caller's check fails.
QString shownTexts(const QMessageBox& box) {
    QStringList texts;
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (const auto* label = box.findChild<QLabel*>(QString::fromLatin1(name))) texts.append(shownText(*label));
    }
    return texts.join(u'\n');
}

// A named pipe that reports whether anything opened it for reading: an image loaded from it would hold the
// window until a writer comes. A writer polls for a reader (and so frees one at once), which bounds the test.
class WatchedPipe {
public:
    // The thread starts in the constructor body, once the pipe has been made and the flags have
    // their initial values. If mkfifo fails the thread still runs, its opens fail, and made()
    // reports it.
    explicit WatchedPipe(const QString& path) : m_path(QFile::encodeName(path)) {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_writer = std::thread([this] {
            while (!m_stop) {
                // Without O_NONBLOCK this open would wait for a reader, and the destructor's join
                // would wait with it. With it, a pipe nobody reads makes open fail at once.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {  // only succeeds while a reader has it open
                    // Stays set for the pipe's lifetime, so a read that was over before the box
                    // closed still shows when the test asks afterwards.
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(5ms);
            }
        });
    }
    // The flag has to be set before the join, or the loop would not end. Joining here also keeps
    // the thread from touching members that are gone.
    ~WatchedPipe() {
        m_stop = true;
        m_writer.join();
    }
    bool made() const { return m_made; }
    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};

// Shows the box made with `outside` in it, hands it to `inspect` while it is on screen, then closes it.
using Opener = std::function<void(const QString& outside, const std::function<void(QMessageBox&)>& inspect)>;

// Inspects the first message box shown while `open` runs; modal ones run their own event loop.
void whileShown(const std::function<void()>& open, const std::function<void(QMessageBox&)>& inspect) {
    // Declared before the timer, so it outlives the callback that refers to it.
    bool inspected = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (inspected) return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) continue;
            // Set before the wait below: qWait runs the event loop, so the timer fires again
            // during it and would otherwise inspect the same box twice.
            inspected = true;
            QTest::qWait(50);  // laid out and painted
            inspect(*box);
            // For a modal box this also ends its event loop, which lets `open` return.
            box->reject();
            return;
        }
    });
    // Has to start before `open`, which does not return while a modal box is up; the timer then
    // fires inside that box's loop. For a box merely shown, `open` returns at once and the waitFor
    // below keeps events running.
    poll.start();
    open();
    EXPECT_TRUE(waitFor([&] { return inspected; }, 5s)) << "no message box was shown";
}

struct Caller {
    const char* name;
    Opener open;
};

const Caller callers[] = {
    {"adding a folder another application asked for",
     [](const QString& outside, const std::function<void(QMessageBox&)>& inspect) {
         QWidget window;
         FolderAdditionDialogConfirmer confirmer(window);
         whileShown([&] { EXPECT_FALSE(confirmer.confirmAddingFolder(outside)); }, inspect);
     }},
    {"removing a worktree",
     [](const QString& outside, const std::function<void(QMessageBox&)>& inspect) {
         TempRepo repo;
         repo.commitFile("a.txt", "one\n", "one");
         // The worktree is made at the outside path itself, so the question about removing it has
         // that path to show.
         repo.git({"worktree", "add", "-b", "side", outside});
         WorkspaceStore store;
         const RepositoryItem item{.name = QStringLiteral("app"), .localPath = repo.path()};
         store.setRepositories({item});
         store.setActiveRepositoryID(item.id);
         awaitFuture(store.refreshWorktrees());
         ASSERT_EQ(store.worktrees().size(), 2);
         WorktreesManagerSheet sheet(store);
         sheet.show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
         auto* list = sheet.findChild<QListView*>(QStringLiteral("worktreeList"));
         ASSERT_NE(list, nullptr);
         // The click goes to the list's viewport, at the centre of the rectangle the delegate
         // gives for the remove button. The option must hold the row's own rectangle for that; row
         // 1 is the added worktree, after the repository's main one.
         QStyleOptionViewItem option;
         option.initFrom(list->viewport());
         option.rect = list->visualRect(list->model()->index(1, 0));
         option.widget = list;
         const auto remove = static_cast<WorktreeRowDelegate*>(list->itemDelegate())
                                 ->buttonRect(option, store.worktrees()[1], WorktreeRowDelegate::Button::remove);
         ASSERT_TRUE(remove);
         whileShown([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, remove->center()); }, inspect);
     }},
    {"an update check's failure",
     [](const QString& outside, const std::function<void(QMessageBox&)>& inspect) {
         KelvoUpdaterController controller(KelvoUpdaterController::BuildSettings{"", "0.1.0", "1"});
         const auto box = UpdateAlerts::makeAlert({UpdateCheckOutcome::Kind::failed, true, {}, outside}, controller);
         ASSERT_TRUE(box);
         whileShown([&] { box->show(); }, inspect);
     }},
};

}  // namespace

TEST(PlainMessageBox, OutsideTextShowsAsWrittenAndNoFileItNamesIsRead) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipePath = QDir(folder.path()).filePath(QStringLiteral("pipe.png"));
    // Declared after the temporary folder and so destroyed first: the thread has stopped by the
    // time the folder is deleted.
    WatchedPipe pipe(pipePath);
    ASSERT_TRUE(pipe.made());
    // A folder a cloned repository can hold: its name is markup naming a local file.
    const QString outside = QDir(folder.path()).filePath(QStringLiteral("<img src=%1> <b>bold</b>").arg(pipePath));

    int screenshot = 0;
    for (const Caller& caller : callers) {
        SCOPED_TRACE(caller.name);
        QElapsedTimer clock;
        clock.start();
        caller.open(outside, [&](QMessageBox& box) {
            EXPECT_TRUE(shownTexts(box).contains(outside)) << shownTexts(box).toStdString();
            for (const auto& [palette, look] : {std::pair{AppearancePalettes::light(), "light"},
                                                std::pair{AppearancePalettes::dark(), "dark"}}) {
                box.setPalette(palette);
                // The counter runs on across callers, so names do not collide: the first box gives
                // 1-light and 2-dark, the second 3-light and 4-dark.
                ScreenshotSupport::save(box, QStringLiteral("PlainMessageBox-%1-%2").arg(++screenshot).arg(look));
            }
        });
        EXPECT_FALSE(pipe.opened()) << "the box read the file its text names";
        // The time includes the caller's own setup, such as building a repository and its
        // worktree.
        EXPECT_LT(clock.elapsed(), 3000);
    }
}
