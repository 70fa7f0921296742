// Renders the compare, undo history and identities sheets with realistic content, in light and dark; with
// KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include "UI/RefSheets/RefSheetTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Tools/CompareRefsSheet.h"
#include "UI/Tools/GitIdentityProfilesSheet.h"
#include "UI/Tools/SmartUndoHistorySheet.h"

namespace {

using ToolsScreenshots = RefSheetTest;

// Shows the sheet under the given appearance and saves its picture, with "-dark" added to the name
// for the dark one. The appearance object lives as long as this call, so the sheet is shown and
// painted while it is in force. The ASSERT leaves only this function: the test that called it goes
// on to its next picture.
void shoot(QDialog& sheet, const QString& name, bool dark) {
    const AppearanceInForce appearance(dark);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The condition is never true, so this simply lets events run for 150 ms, giving the sheet
    // time to settle before it is drawn.
    waitFor([] { return false; }, std::chrono::milliseconds(150));
    ScreenshotSupport::save(sheet, name + (dark ? "-dark" : ""));
}

}  // namespace

TEST_F(ToolsScreenshots, CompareRefsSheetInLightAndDark) {
    // This commit is the common ancestor. The feature branch then gains three commits and main
    // one, so the two have diverged and the comparison has something to show on both sides.
    repo->commitFile("Sources/App/AppDelegate.swift", "import Cocoa\n\nfinal class AppDelegate {\n}\n", "Initial app");
    repo->createBranch("feature/sign-in");
    repo->checkout("feature/sign-in");
    repo->commitFile("Sources/Auth/SignInSheet.swift",
                     "import SwiftUI\n\nstruct SignInSheet: View {\n    var body: some View {\n        Text(\"Sign in\")\n"
                     "    }\n}\n",
                     "Add the sign-in sheet");
    repo->commitFile("Sources/App/AppDelegate.swift",
                     "import Cocoa\n\nfinal class AppDelegate {\n    let session = Session()\n}\n",
                     "Keep a session in the app delegate");
    repo->commitFile("README.md", "# Widgets\n\nSign in with your account.\n", "Document signing in");
    repo->checkout("main");
    repo->commitFile("CHANGELOG.md", "## 2.4\n- Faster history\n", "Changelog for 2.4");
    activate(*repo);
    store->openCompareSheet("main", "feature/sign-in");
    // The comparison is loaded in the background. A sheet shot earlier would show its loading
    // state instead of the files and commits.
    ASSERT_TRUE(waitFor([&] { return !store->isLoadingComparison(); }));
    for (const bool dark : {false, true}) {
        CompareRefsSheet sheet(*store);
        shoot(sheet, "sheet-compare-refs", dark);
        // The same sheet is shot a second time on its other tab, under a name of its own so that
        // the first picture is not overwritten.
        sheet.findChild<SegmentedControl*>("compareTabs")->setCurrentIndex(1);
        shoot(sheet, "sheet-compare-refs-commits", dark);
    }
}

TEST_F(ToolsScreenshots, SmartUndoHistorySheetInLightAndDark) {
    // The empty sheet has to come first, since the actions recorded below stay in the store for
    // the rest of the test.
    for (const bool dark : {false, true}) {
        SmartUndoHistorySheet sheet(*store);
        shoot(sheet, "sheet-undo-history-empty", dark);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The actions are recorded from the oldest to the newest, 15, 10, 5 and 0 minutes ago, because
    // the stack puts the latest record first whatever its timestamp says. In another order the
    // times in the rows would not run downwards.
    store->recordUndoAction({.kind = GitUndoAction::Kind::commit, .title = "Commit \u201CAdd the sign-in sheet\u201D",
                             .detail = "Soft-reset HEAD~1 to restore staged changes", .timestamp = now.addSecs(-900)});
    store->recordUndoAction({.kind = GitUndoAction::Kind::checkout, .title = "Switched to feature/sign-in",
                             .detail = "Switch back to main", .timestamp = now.addSecs(-600)});
    store->recordUndoAction({.kind = GitUndoAction::Kind::deleteBranch, .title = "Deleted branch spike/old-login",
                             .detail = "Recreate spike/old-login at 51be0d7", .timestamp = now.addSecs(-300)});
    store->recordUndoAction({.kind = GitUndoAction::Kind::merge, .title = "Merged release/2.4",
                             .detail = "Reset HEAD back to pre-merge 9f3c2a1", .timestamp = now});
    for (const bool dark : {false, true}) {
        SmartUndoHistorySheet sheet(*store);
        shoot(sheet, "sheet-undo-history", dark);
    }
}

TEST_F(ToolsScreenshots, GitIdentityProfilesSheetBothTabsInLightAndDark) {
    repo->commitFile("a.txt", "a\n", "Base");
    // The repository's own address is the one of the Work profile below, so the two belong
    // together in the picture.
    repo->git({"config", "--local", "user.email", "ada@work.example"});
    const LogicalFolder clients{.name = "Clients", .symbolName = "briefcase.fill", .tint = FolderTint::ocean};
    const LogicalFolder personal{.name = "Personal", .symbolName = "house.fill", .tint = FolderTint::mint};
    store->setLogicalFolders({clients, personal});
    activate(*repo, "billing-service");
    const GitIdentityProfile work{.label = "Work", .userName = "Ada Lovelace", .userEmail = "ada@work.example",
                                  .signingKey = "~/.ssh/id_ed25519_work.pub", .gpgFormat = "ssh"};
    store->setIdentityProfiles(
        {work, GitIdentityProfile{.label = "Personal", .userName = "Ada", .userEmail = "ada@home.example"}});
    // Only Clients gets a default identity; Personal stays without one, so the pictures can show
    // both cases. The ids come from the objects above, which is why the folders and profiles are
    // kept in variables.
    store->setFolderDefaultIdentity(clients.id, work.id);
    const QList<SSHKeyInfo> keys{
        {.name = "id_ed25519",
         .keyType = "ssh-ed25519",
         .comment = "ada@home.example",
         .fingerprint = "256 SHA256:q1m3oTQ9s8VJQf4Yy3uRZ2wq0yq3fP8G9m1WJm0b2kE ada@home.example (ED25519)",
         .publicKeyPath = "/home/ada/.ssh/id_ed25519.pub"},
        {.name = "id_ed25519_work",
         .keyType = "ssh-ed25519",
         .comment = "ada@work.example",
         .fingerprint = "256 SHA256:Zk7c0R4t2yN5pLx8WmQvB1sD3fG6hJ9kL2zX4cV7bN0 ada@work.example (ED25519)",
         .publicKeyPath = "/home/ada/.ssh/id_ed25519_work.pub"}};
    for (const bool dark : {false, true}) {
        GitIdentityProfilesSheet sheet(*store);
        waitFor([] { return false; }, std::chrono::milliseconds(300));  // its own reads of identity and keys
        // Set only after the wait, and again for each sheet: the sheet reads the machine's own
        // keys when it opens, and a read that ended later would replace these. The pictures would
        // then depend on the computer they are made on.
        store->setSshKeys(keys);
        shoot(sheet, "sheet-identities-profiles", dark);
        // Index 1 is the SSH keys section; a new sheet starts on the profiles, which were shot
        // just before.
        sheet.findChild<SegmentedControl*>("identitySectionPicker")->setCurrentIndex(1);
        shoot(sheet, "sheet-identities-ssh-keys", dark);
    }
}
