// A repository whose folder goes while another one is open: once the library's background read finds it
// gone, its tab, its switcher row and its palette entry say the folder is missing instead of its last state.
// While the library is shown, the folder's going and coming back is noticed within seconds, with nothing but
// the shown library asking.

#include "UI/ChromeTestSupport.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/CommandPalette/QuickActionModal.h"
#include "UI/Repositories/RepositoriesLibraryView.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Sidebar/LogicalFoldersRepoPopover.h"
#include "UI/Sidebar/RepoSwitcherDelegate.h"
#include "UI/TabStrip/RepositoryTabButton.h"
#include "UI/TabStrip/RepositoryTabStrip.h"
#include "support/TempRepo.h"

#include <QDir>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <utility>

namespace {

class MissingRepositoryEntries : public ChromeTest {
protected:
    const RepositoryTabButton* tab(const RepositoryTabStrip& strip, const QString& name) const {
        for (const RepositoryTabButton* button : strip.tabs())
            if (button->content().name == name) return button;
        ADD_FAILURE() << "no tab " << name.toStdString();
        return nullptr;
    }

    // The switcher's row of the repository, painted.
    QImage switcherRow(const QString& name) const {
        RepoSwitcherModel model(*store);
        RepoSwitcherDelegate delegate(*store);
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.row(row).isHeader || model.row(row).repository.name != name) continue;
            QImage image(310, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = image.rect();
            delegate.paint(&painter, option, model.index(row));
            return image;
        }
        ADD_FAILURE() << "no switcher row " << name.toStdString();
        return {};
    }

    static QString paletteSubtitle(const QuickActionModal& palette, const QString& title) {
        for (const PaletteItem& item : palette.filteredItems())
            if (item.title == title) return item.subtitle;
        ADD_FAILURE() << "no palette entry " << title.toStdString();
        return {};
    }

    // "shown" and "away" in the library, both with a tab, "shown" the active one and "away"'s summary loaded.
    std::pair<RepositoryItem, RepositoryItem> bothInTabs() {
        shownRepo.commitFile("a.txt", "a\n", "first");
        awayRepo.commitFile("b.txt", "b\n", "first");
        const RepositoryItem shown{.name = "shown", .localPath = shownRepo.path()};
        const RepositoryItem away{.name = "away", .localPath = awayRepo.path()};
        store->setRepositories({shown, away});
        store->setOpenTabRepositoryIDs({shown.id, away.id});
        store->setActiveRepositoryID(shown.id);
        store->refreshAllLibrarySummariesInBackground();
        EXPECT_TRUE(waitFor([&] { return store->repositories().value(1).currentBranch == "main"; }));
        return {shown, away};
    }

    TempRepo shownRepo;
    TempRepo awayRepo;
};

TEST_F(MissingRepositoryEntries, ARepositoryFoundGoneInTheBackgroundShowsItsFolderMissingEverywhereItIsListed) {
    const std::pair<RepositoryItem, RepositoryItem> items = bothInTabs();
    const RepositoryItem& shown = items.first;
    const RepositoryItem& away = items.second;
    showWorkspace(shown.id);
    RepositoryTabStrip strip(*store, nullptr);
    EXPECT_EQ(tab(strip, "away")->content().branch, "main");
    // The warning's coral, as dark as reading it on the white the rows are painted on here takes.
    const QColor warning = TextContrast::readable(KelvoTheme::coralSignal(), Qt::white);
    EXPECT_FALSE(showsColor(switcherRow("away"), warning));

    ASSERT_TRUE(QDir(awayRepo.path()).removeRecursively());
    store->refreshAllLibrarySummariesInBackground();
    ASSERT_TRUE(waitFor([&] { return store->isRepositoryMissing(away.id); }));

    const RepositoryTabButton* awayTab = tab(strip, "away");
    EXPECT_EQ(awayTab->content().branch, "Folder Missing");
    EXPECT_TRUE(awayTab->content().isMissing);
    EXPECT_TRUE(awayTab->countText().isEmpty());
    EXPECT_FALSE(tab(strip, "shown")->content().isMissing);

    EXPECT_TRUE(showsColor(switcherRow("away"), warning)) << "the warning in place of the branch";
    EXPECT_FALSE(showsColor(switcherRow("shown"), warning));

    QuickActionModal palette(*store);
    EXPECT_EQ(paletteSubtitle(palette, "away"), "Ungrouped \u00b7 Folder Missing \u00b7 " + awayRepo.path());
}

TEST_F(MissingRepositoryEntries, WhileTheLibraryIsShownAFolderThatGoesOrComesBackIsNoticedWithinSeconds) {
    const RepositoryItem away = bothInTabs().second;
    RepositoriesLibraryView library(*store);
    library.resize(1100, 700);
    library.show();

    const QString parked = awayRepo.path() + "-parked";
    ASSERT_TRUE(QDir().rename(awayRepo.path(), parked));
    const auto seconds = std::chrono::seconds(6);
    EXPECT_TRUE(waitFor([&] { return store->isRepositoryMissing(away.id); }, seconds));
    EXPECT_TRUE(store->repositories().value(1).currentBranch.isEmpty()) << "its last state is not shown";

    ASSERT_TRUE(QDir().rename(parked, awayRepo.path()));
    EXPECT_TRUE(waitFor([&] { return !store->isRepositoryMissing(away.id); }, seconds));
    EXPECT_TRUE(waitFor([&] { return store->repositories().value(1).currentBranch == "main"; }, seconds))
        << "read again";
}

}  // namespace
