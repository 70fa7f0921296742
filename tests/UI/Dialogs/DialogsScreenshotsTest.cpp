// Renders the confirmations before a force push and after a branch is dropped on another (one that can be
// merged into, being checked out, and one that cannot), in light and dark. With KELVO_SCREENSHOT_DIR set
// (see scripts/screenshots) the images are saved there, to be looked at.

#include "FeatureBranchTest.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/Dialogs/BranchDropDialog.h"
#include "UI/Dialogs/ForcePushDialog.h"
#include "UI/ScreenshotSupport.h"

#include <QTest>

#include <tuple>

namespace {

// The feature branch's repository, main pushed to a remote.
class DialogsScreenshots : public FeatureBranchTest {
protected:
    void SetUp() override {
        FeatureBranchTest::SetUp();
        repo.addRemote(QStringLiteral("origin"), remote.path());
        repo.git({QStringLiteral("push"), QStringLiteral("-u"), QStringLiteral("origin"), QStringLiteral("main")});
        refreshAndWait(*store);
    }

    static void shoot(QDialog& dialog, const QString& name) {
        dialog.show();
        QTest::qWait(30);
        ScreenshotSupport::save(dialog, name);
    }

    TempRepo remote{TempRepo::Kind::bare};
};

}  // namespace

TEST_F(DialogsScreenshots, ForcePush) {
    inEachAppearance([&](const QString& suffix) {
        ForcePushDialog dialog(*store, nullptr);
        shoot(dialog, "force-push" + suffix);
    });
}

TEST_F(DialogsScreenshots, BranchDropOnTheCheckedOutBranchAndOnAnother) {
    inEachAppearance([&](const QString& suffix) {
        for (const auto& [source, target, name] : {std::tuple{"feature/x", "main", "branch-drop-merge"},
                                                   std::tuple{"main", "feature/x", "branch-drop-not-checked-out"}}) {
            store->setBranchDropPrompt(
                BranchActionPrompt{.sourceBranch = localBranch(source), .targetBranch = localBranch(target)});
            BranchDropDialog dialog(*store, nullptr);
            shoot(dialog, name + suffix);
        }
    });
}
