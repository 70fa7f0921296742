// Renders the command palette with and without an open repository, narrowed by a query and with nothing
// found, in light and dark; with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved
// there, to be looked at.

#include "UI/Sheets/SheetTestSupport.h"

#include "UI/AppearancePalettes.h"
#include "UI/CommandPalette/QuickActionModal.h"
#include "UI/ScreenshotSupport.h"

namespace {

// Every test here goes through shoot() and differs only in the active repository and in what is
// typed first. The tests make no checks on the pictures themselves.
class CommandPaletteScreenshots : public SheetTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already write to the store.
        SheetTest::SetUp();
        const LogicalFolder clients{.name = "Clients", .symbolName = "briefcase.fill", .tint = FolderTint::coral};
        const LogicalFolder tools{.name = "Tools", .symbolName = "hammer.fill", .tint = FolderTint::teal};
        store->setLogicalFolders({clients, tools});
        // The repository points at its folder by id, so it takes the id from the same object that
        // was given to the store. A second LogicalFolder with the same name would not do.
        RepositoryItem portal{.name = "customer-portal",
                              .localPath = "~/Developer/clients/customer-portal",
                              .remoteURL = "git@github.com:kelvo/customer-portal.git",
                              .logicalFolderID = clients.id,
                              .currentBranch = "feature/checkout-v2",
                              .aheadCount = 2};
        portal.branches = {Branch{.name = "main", .lastCommitShortSHA = "9f3c2a1"},
                           Branch{.name = "feature/checkout-v2", .isCurrent = true, .lastCommitShortSHA = "51be0d7"},
                           Branch{.name = "fix/empty-cart-crash", .lastCommitShortSHA = "a07f9e2"}};
        // Kept so that a test can make this repository the active one by its id; the copy carries
        // the same id as the one in the store.
        m_portal = portal;
        store->setRepositories({
            portal,
            RepositoryItem{.name = "billing-service",
                           .localPath = "~/Developer/clients/billing-service",
                           .logicalFolderID = clients.id,
                           .currentBranch = "main"},
            RepositoryItem{.name = "kelvo-cli", .localPath = "~/Developer/tools/kelvo-cli", .logicalFolderID = tools.id,
                           .currentBranch = "release/2.4"},
            RepositoryItem{.name = "dotfiles", .localPath = "~/dotfiles", .currentBranch = "master"},
        });
    }

    // Each appearance gets a palette of its own, so `prepare` runs twice, each time on a freshly
    // opened one. "palette-filtered" is saved as "palette-filtered-light" and then
    // "palette-filtered-dark".
    void shoot(const QString& name, const std::function<void(QuickActionModal&)>& prepare = {}) {
        const QPalette previous = QApplication::palette();
        for (const bool dark : {false, true}) {
            // The application's palette, as the desktop gives it before any window opens.
            QApplication::setPalette(dark ? AppearancePalettes::dark() : AppearancePalettes::light());
            QuickActionModal palette(*store);
            present(palette);
            if (prepare) prepare(palette);
            // The condition is never true, so this lasts the whole 50 ms before the picture is
            // taken.
            waitFor([] { return false; }, std::chrono::milliseconds(50));
            ScreenshotSupport::save(palette, name + (dark ? "-dark" : "-light"));
        }
        // The palette belongs to the whole application, so without this the tests that run next in
        // the process would start in dark colors.
        QApplication::setPalette(previous);
    }

    static void type(QuickActionModal& palette, const QString& text) {
        retype(*palette.findChild<QLineEdit*>("quickActionSearchField"), text);
    }

    RepositoryItem m_portal;
};

TEST_F(CommandPaletteScreenshots, WithoutARepository) { shoot("palette-no-repository"); }

TEST_F(CommandPaletteScreenshots, WithARepository) {
    store->setActiveRepositoryID(m_portal.id);
    shoot("palette-repository");
}

TEST_F(CommandPaletteScreenshots, FilteredWithTheHighlightMoved) {
    store->setActiveRepositoryID(m_portal.id);
    shoot("palette-filtered", [](QuickActionModal& palette) {
        type(palette, "check");
        // The key has to come after the text, because typing puts the highlight back on the first
        // row.
        QTest::keyClick(palette.findChild<QLineEdit*>("quickActionSearchField"), Qt::Key_Down);
    });
}

TEST_F(CommandPaletteScreenshots, TitleWordStartsFirst) {
    store->setActiveRepositoryID(m_portal.id);
    shoot("palette-ranked", [](QuickActionModal& palette) { type(palette, "sta"); });
}

TEST_F(CommandPaletteScreenshots, NothingFound) {
    shoot("palette-no-commands", [](QuickActionModal& palette) { type(palette, "rebase onto upstream"); });
}

}  // namespace
