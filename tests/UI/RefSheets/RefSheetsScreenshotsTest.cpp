// Renders each ref and remote sheet in light and dark, filled as a user would see it; with
// KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include "RefSheetTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/RefSheets/CreateTagSheet.h"
#include "UI/RefSheets/FileHistoryBlameSheet.h"
#include "UI/RefSheets/GitTransferOutputSheet.h"
#include "UI/RefSheets/PullOptionsSheet.h"
#include "UI/RefSheets/PushOptionsSheet.h"
#include "UI/RefSheets/ReflogSheetView.h"
#include "UI/RefSheets/RemotesManagerSheet.h"
#include "UI/RefSheets/RenameBranchSheet.h"
#include "UI/RefSheets/ResetCommitSheet.h"
#include "UI/ScreenshotSupport.h"

#include <functional>
#include <memory>

namespace {

using RefSheetsScreenshots = SheetTest;

QList<ReflogEntry> sampleReflog() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {
        {.selector = "HEAD@{0}", .sha = "9f3c2a1b7d", .action = "commit", .message = "Tighten the blame view's row height", .date = now.addSecs(-120)},
        {.selector = "HEAD@{1}", .sha = "4e81d0c2aa", .action = "checkout", .message = "moving from feature/login to main", .date = now.addSecs(-3600)},
        {.selector = "HEAD@{2}", .sha = "c0ffee1234", .action = "reset", .message = "moving to HEAD~1", .date = now.addDays(-1)},
        {.selector = "HEAD@{3}", .sha = "ab12", .action = "merge", .message = "feature/search: Fast-forward, with a message long enough to be cut at the end of the row", .date = now.addDays(-9)},
    };
}

QList<BlameLine> sampleBlame() {
    const QStringList code{"#include <vector>", "", "// Counts the <items> that are \"ready\".",
                           "int countReady(const std::vector<Item>& items) {", "    int ready = 0;",
                           "    for (const Item& item : items) if (item.isReady()) ++ready;  // a long line that runs past the edge of the sheet to show the sideways scrolling",
                           "    return ready;", QStringLiteral("}  // git's line: a line\u2028separator and a\fform feed stay in it")};
    const QStringList authors{"Ada Lovelace", "Grace Hopper", "Linus"};
    QList<BlameLine> lines;
    for (int index = 0; index < code.size(); ++index)
        lines.append({.lineNumber = index + 1, .sha = QStringLiteral("%1a2b3c4d5").arg(index % 3),
                      .authorName = authors[index % 3], .date = QDateTime(QDate(2026, 3, 1 + index), QTime(9, 0)),
                      .summary = "Count ready items", .content = code[index]});
    return lines;
}

QList<Commit> sampleHistory() {
    QList<Commit> commits;
    for (int index = 0; index < 4; ++index) {
        Commit commit;
        commit.sha = QStringLiteral("%1bcdef0123456").arg(index);
        commit.subject = index == 0 ? "Count only the ready items" : QStringLiteral("Step %1 of the counter").arg(index);
        commit.authorName = "Ada Lovelace";
        commit.date = QDateTime(QDate(2026, 2, 10 + index), QTime(14, 30));
        commits.append(commit);
    }
    return commits;
}

GitTransferOperationState sampleTransfer(GitTransferOperationState::Status status) {
    return {.title = "Pushing main \u2192 origin", .commandSummary = "git push -u origin main", .status = status,
            .progressFraction = 0.42,
            .logLines = {"$ git push -u origin main", "Enumerating objects: 5, done.", "Writing objects:  42% (2/5)",
                         QStringLiteral("remote: hook\fform feed\vvertical tab\u2028line separator\u2029paragraph separator"),
                         "hint: Updates were rejected because the remote contains work", "error: failed to push some refs",
                         "To example.com:ada/widgets.git"}};
}

TEST_F(RefSheetsScreenshots, EachSheetInLightAndDark) {
    const RepositoryItem item{.name = "widgets", .localPath = "/nonexistent/widgets", .currentBranch = "main"};
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);
    Commit commit;
    commit.sha = "9f3c2a1b7d0e";
    commit.subject = "Tighten the blame view's row height so that more lines fit on a screen, and keep the striping "
                     "faint enough to read the code through it";
    const Branch branch{.name = "feature/login"};

    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const QList<Case> cases{
        {"sheet-reflog", [&] { store->setReflogEntries(sampleReflog()); },
         [&] { return std::make_unique<ReflogSheetView>(*store); }},
        {"sheet-reflog-empty", [&] { store->setReflogEntries({}); },
         [&] { return std::make_unique<ReflogSheetView>(*store); }},
        {"sheet-blame", [&] {
             store->setInspectedBlameLines(sampleBlame());
             store->setInspectedFileCommits(sampleHistory());
             store->setInspectedFileTab(0);
         }, [&] { return std::make_unique<FileHistoryBlameSheet>(*store, "src/Core/Counter.cpp"); }},
        {"sheet-file-history", [&] { store->setInspectedFileTab(1); },
         [&] { return std::make_unique<FileHistoryBlameSheet>(*store, "src/Core/Counter.cpp"); }},
        {"sheet-reset", [] {}, [&] { return std::make_unique<ResetCommitSheet>(*store, commit); }},
        {"sheet-create-tag", [] {}, [&] { return std::make_unique<CreateTagSheet>(*store, commit); }},
        {"sheet-rename-branch", [] {}, [&] { return std::make_unique<RenameBranchSheet>(*store, branch); }},
        {"sheet-pull", [&] { store->setActiveRemotes({GitRemote("origin", "", "")}); },
         [&] { return std::make_unique<PullOptionsSheet>(*store); }},
        {"sheet-push", [] {}, [&] { return std::make_unique<PushOptionsSheet>(*store); }},
        {"sheet-remotes", [&] {
             // upstream is guarded against pushes and mirrored: each of its push URLs has a line.
             GitRemote upstream("upstream", "git@example.com:team/widgets-with-a-rather-long-repository-name-that-does-not-fit.git", "");
             upstream.pushURLs = {"no_push", "git@mirror.example.com:team/widgets.git"};
             store->setActiveRemotes({GitRemote("origin", "https://ada:token@example.com/ada/widgets.git", ""), upstream});
         }, [&] { return std::make_unique<RemotesManagerSheet>(*store); }},
        {"sheet-remotes-empty", [&] { store->setActiveRemotes({}); },
         [&] { return std::make_unique<RemotesManagerSheet>(*store); }},
        {"sheet-transfer-running", [&] { store->setActiveTransferOperation(sampleTransfer(GitTransferOperationState::Status::running)); },
         [&] { return std::make_unique<GitTransferOutputSheet>(*store); }},
        {"sheet-transfer-failed", [&] { store->setActiveTransferOperation(sampleTransfer(GitTransferOperationState::Status::failed)); },
         [&] { return std::make_unique<GitTransferOutputSheet>(*store); }},
        {"sheet-transfer-none", [&] { store->mutateActiveTransferOperation([](auto& transfer) { transfer.reset(); }); },
         [&] { return std::make_unique<GitTransferOutputSheet>(*store); }},
    };
    for (const Case& c : cases) {
        for (const bool dark : {false, true}) {
            c.prepare();
            const std::unique_ptr<QDialog> sheet = c.make();
            const AppearanceInForce appearance(dark);
            present(*sheet);
            waitFor([] { return false; }, std::chrono::milliseconds(50));
            ScreenshotSupport::save(*sheet, QString::fromLatin1(c.name) + (dark ? "-dark" : ""));
        }
    }
}

} // namespace
