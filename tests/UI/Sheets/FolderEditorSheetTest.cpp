/*
 * Drives the folder editor sheet through simulated typing and clicks, then checks what its widgets
 * show and what the store holds. A test fills the store if it needs to, builds the sheet with or
 * without a folder, presents it and finds widgets by object name. Built without a folder the sheet
 * creates one, and built with a folder it edits or deletes that one. The helpers read the icon
 * grid back as a list of symbols, so tests compare it with the catalogue rather than with fixed
 * lists. Results reach the tests through the store, the dialog's result and the recorded toasts.
 */
#include "SheetTestSupport.h"

#include "UI/Sheets/FolderEditorSheet.h"
#include "UI/Sheets/FolderIconGridView.h"

#include <QLabel>
#include <QPushButton>

namespace {

class FolderEditorSheetTest : public SheetTest {
protected:
    // Looks the label up by a linear search, so expected texts follow the catalogue when its
    // wording changes. A symbol that is not in the catalogue gives a null string.
    static QString catalogueLabel(const QString& symbol) {
        for (const FolderIconEntry& entry : FolderIconCatalog::allEntries()) {
            if (entry.symbol == symbol) return entry.label;
        }
        return {};
    }

    // The order is that of the grid's entries. clickIcon relies on this, because it uses a
    // position in this list as a model row.
    static QStringList shownSymbols(const QWidget& sheet) {
        QStringList symbols;
        for (const FolderIconEntry& entry : child<FolderIconGridView>(sheet, "iconGrid")->entries())
            symbols.append(entry.symbol);
        return symbols;
    }

    // Clicks the cell as a user would, so the symbol must be among those the grid holds at the
    // moment. The ASSERT needs a function returning void and ends only this helper: the calling
    // test goes on after a failure, without the click.
    static void clickIcon(const QWidget& sheet, const QString& symbol) {
        auto* grid = child<FolderIconGridView>(sheet, "iconGrid");
        const qsizetype row = shownSymbols(sheet).indexOf(symbol);
        ASSERT_GE(row, 0) << symbol.toStdString();
        const QModelIndex index = grid->model()->index(int(row), 0);
        // visualRect is in viewport coordinates, and a cell further down the list would lie
        // outside the viewport. Scrolling first brings the cell's centre to where a click can hit
        // it.
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // isVisible is also false while a parent is hidden, so this tells something about the widget
    // itself only after the sheet has been presented.
    static bool isShown(const QWidget& sheet, const char* objectName) { return child<QWidget>(sheet, objectName)->isVisible(); }
};

TEST_F(FolderEditorSheetTest, ANewFolderStartsEmptyInOceanWithTheFolderIconAndTheWholeCatalogue) {
    FolderEditorSheet sheet(*store);
    present(sheet);

    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), "New Folder");
    EXPECT_TRUE(child<QLineEdit>(sheet, "folderNameField")->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>(sheet, "saveButton")->isEnabled());
    EXPECT_EQ(child<QPushButton>(sheet, "saveButton")->text(), "Create Folder");
    // findChild gives null when no child has the name, so this checks that a new folder's sheet
    // has no delete button at all, rather than a hidden one.
    EXPECT_EQ(sheet.findChild<QPushButton*>("deleteFolderButton"), nullptr);
    EXPECT_TRUE(child<QAbstractButton>(sheet, "tintSwatch_ocean")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>(sheet, "categoryChip_All")->isChecked());
    EXPECT_EQ(child<QLabel>(sheet, "headerSummary")->text(),
              label(FolderTint::ocean) + " \u00B7 " + catalogueLabel("folder.fill"));
    EXPECT_EQ(child<QLabel>(sheet, "selectedTintLabel")->text(), label(FolderTint::ocean));
    EXPECT_EQ(child<FolderIconGridView>(sheet, "iconGrid")->entries(), FolderIconCatalog::allEntries());
    EXPECT_EQ(child<FolderIconGridView>(sheet, "iconGrid")->selectedSymbol(), "folder.fill");
    EXPECT_FALSE(isShown(sheet, "iconSearchClearButton"));
}

// Every category chip is shown whole: none runs past the sheet's edge, cut to its first letters.
TEST_F(FolderEditorSheetTest, EveryIconCategoryIsShownWhole) {
    FolderEditorSheet sheet(*store);
    present(sheet);
    for (const FolderIconCategory category : allFolderIconCategories()) {
        // The bytes are held in a variable because constData points into them and has to stay
        // valid during the lookup.
        const QByteArray name = "categoryChip_" + rawValue(category).toLatin1();
        const auto* chip = child<QAbstractButton>(sheet, name.constData());
        // visibleRegion is clipped by the parents, so a chip that runs past the edge of one of
        // them has a region smaller than its own rectangle.
        EXPECT_EQ(chip->visibleRegion().boundingRect(), chip->rect()) << rawValue(category).toStdString();
        // A chip squeezed by its layout would still pass the check above, as all of its narrow
        // rectangle is visible. Comparing with the size hint catches that case.
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << rawValue(category).toStdString();
    }
}

TEST_F(FolderEditorSheetTest, CreatingHandsTheChoicesAsTypedToTheStoreAndCloses) {
    FolderEditorSheet sheet(*store);
    present(sheet);
    auto* name = child<QLineEdit>(sheet, "folderNameField");
    auto* save = child<QPushButton>(sheet, "saveButton");

    retype(*name, "   ");
    EXPECT_FALSE(save->isEnabled()) << "a blank name cannot be saved";
    // Return is pressed in the name field, so the keyboard must obey the same rule as the button:
    // with only spaces typed, the sheet stays open and the store stays empty.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible()) << "Return does nothing while the save button is disabled";
    EXPECT_TRUE(store->logicalFolders().isEmpty());

    // The spaces around the name are deliberate: two before and one after must be gone from the
    // stored name and from the toast, while the space inside "Mobile Apps" stays.
    retype(*name, "  Mobile Apps ");
    retype(*child<QLineEdit>(sheet, "folderSubtitleField"), "phones");
    QTest::mouseClick(child<QAbstractButton>(sheet, "tintSwatch_coral"), Qt::LeftButton);
    clickIcon(sheet, "leaf.fill");
    EXPECT_EQ(child<QLabel>(sheet, "headerSummary")->text(), label(FolderTint::coral) + " \u00B7 " + catalogueLabel("leaf.fill"));
    EXPECT_TRUE(save->isEnabled());

    QTest::keyClick(name, Qt::Key_Return);

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // ASSERT stops the test here if the count is wrong, since calling first() on an empty list is
    // not allowed.
    ASSERT_EQ(store->logicalFolders().size(), 1);
    const LogicalFolder created = store->logicalFolders().first();
    EXPECT_EQ(created.name, "Mobile Apps") << "the store trims what the sheet passes as typed";
    EXPECT_EQ(created.subtitle, "phones");
    EXPECT_EQ(created.tint, FolderTint::coral);
    EXPECT_EQ(created.symbolName, "leaf.fill");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].title, "Created folder \u201CMobile Apps\u201D");
}

TEST_F(FolderEditorSheetTest, EditingStartsFromTheFolderAndSavesIntoIt) {
    const LogicalFolder folder{.name = "Games", .subtitle = "fun", .symbolName = "gamecontroller.fill",
                               .tint = FolderTint::purple, .isExpanded = true};
    // The folder is in the store before the sheet opens, so saving has an entry to replace. The
    // count of 1 after saving shows that no second folder was added beside it.
    store->setLogicalFolders({folder});
    FolderEditorSheet sheet(*store, folder);
    present(sheet);

    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), "Edit Folder");
    EXPECT_EQ(child<QPushButton>(sheet, "saveButton")->text(), "Save Changes");
    EXPECT_TRUE(isShown(sheet, "deleteFolderButton"));
    EXPECT_EQ(child<QLineEdit>(sheet, "folderNameField")->text(), "Games");
    EXPECT_EQ(child<QLineEdit>(sheet, "folderSubtitleField")->text(), "fun");
    EXPECT_TRUE(child<QAbstractButton>(sheet, "tintSwatch_purple")->isChecked());
    EXPECT_TRUE(child<QPushButton>(sheet, "saveButton")->isEnabled());

    retype(*child<QLineEdit>(sheet, "folderNameField"), "Play");
    QTest::mouseClick(child<QAbstractButton>(sheet, "tintSwatch_mint"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(sheet, "saveButton"), Qt::LeftButton);

    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(store->logicalFolders().size(), 1);
    const LogicalFolder saved = store->logicalFolders().first();
    // The same id shows that this is the old folder changed, not a new one. Repositories refer to
    // their folder by id, so a new id would cut them loose.
    EXPECT_EQ(saved.id, folder.id);
    EXPECT_EQ(saved.name, "Play");
    EXPECT_EQ(saved.tint, FolderTint::mint);
    // The icon and the expanded state were not touched in the sheet, so they must come through the
    // save unchanged. A save that rebuilt the folder from only the edited fields would lose them.
    EXPECT_EQ(saved.symbolName, "gamecontroller.fill");
    EXPECT_TRUE(saved.isExpanded);
}

TEST_F(FolderEditorSheetTest, DeleteRemovesTheFolderAtOnceAndKeepsItsRepositories) {
    const LogicalFolder folder{.name = "Old", .symbolName = "folder.fill"};
    store->setLogicalFolders({folder});
    // The repository points at the folder by id, which gives the deletion a link to clear.
    const RepositoryItem repository{.name = "kept", .localPath = "/nonexistent/kept", .logicalFolderID = folder.id};
    store->setRepositories({repository});
    FolderEditorSheet sheet(*store, folder);
    present(sheet);

    // One click is enough: the checks follow directly, with no confirmation to answer and no
    // waiting.
    QTest::mouseClick(child<QPushButton>(sheet, "deleteFolderButton"), Qt::LeftButton);

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(store->logicalFolders().isEmpty());
    ASSERT_EQ(store->repositories().size(), 1);
    // The repository itself stays in the store, but its folder id is now empty, so nothing refers
    // to a folder that no longer exists.
    EXPECT_FALSE(store->repositories().first().logicalFolderID);
}

TEST_F(FolderEditorSheetTest, AnIconOutsideTheCatalogueIsPreviewedAndNamedByItsSymbol) {
    const LogicalFolder folder{.name = "Odd", .symbolName = "custom.symbol", .tint = FolderTint::slate};
    // The folder is not put in the store here, so the sheet has to show it from the object it is
    // given.
    FolderEditorSheet sheet(*store, folder);
    present(sheet);

    EXPECT_EQ(child<QLabel>(sheet, "headerSummary")->text(), label(FolderTint::slate) + " \u00B7 custom.symbol");
    EXPECT_FALSE(shownSymbols(sheet).contains("custom.symbol")) << "no cell is chosen";
    clickIcon(sheet, "star.fill");
    EXPECT_EQ(child<QLabel>(sheet, "headerSummary")->text(), label(FolderTint::slate) + " \u00B7 " + catalogueLabel("star.fill"));
}

TEST_F(FolderEditorSheetTest, SearchingLooksThroughTheWholeCatalogueAndTheCategoryComesBackAfterwards) {
    FolderEditorSheet sheet(*store);
    present(sheet);
    auto* search = child<QLineEdit>(sheet, "iconSearchField");
    // Filters the catalogue without reordering it. As lists are compared element by element, the
    // checks below cover the order of the icons as well as their selection.
    const auto catalogueWhere = [](const std::function<bool(const FolderIconEntry&)>& keep) {
        QStringList symbols;
        for (const FolderIconEntry& entry : FolderIconCatalog::allEntries()) {
            if (keep(entry)) symbols.append(entry.symbol);
        }
        return symbols;
    };

    QTest::mouseClick(child<QAbstractButton>(sheet, "categoryChip_Health"), Qt::LeftButton);
    const QStringList health = catalogueWhere([](const FolderIconEntry& e) { return e.category == FolderIconCategory::health; });
    EXPECT_EQ(shownSymbols(sheet), health);

    retype(*search, "   ");
    EXPECT_TRUE(isShown(sheet, "categoryChips")) << "spaces alone are no search";
    EXPECT_TRUE(isShown(sheet, "iconSearchClearButton")) << "but the text is not empty";
    EXPECT_EQ(shownSymbols(sheet), health);

    // Searching ignores case and outer spaces: " FOOD " must give the same icons as matching
    // "food". It also leaves the chosen Health category aside, so icons from the whole catalogue
    // can appear.
    retype(*search, " FOOD ");
    EXPECT_FALSE(isShown(sheet, "categoryChips"));
    const QStringList food = catalogueWhere([](const FolderIconEntry& e) { return e.matches(u"food"); });
    EXPECT_EQ(shownSymbols(sheet), food) << "the category's icons and other matches, in catalogue order";
    EXPECT_TRUE(food.contains("fork.knife"));

    retype(*search, "zzz  ");
    EXPECT_TRUE(isShown(sheet, "noMatchingIconsLabel"));
    EXPECT_FALSE(isShown(sheet, "iconGrid"));
    // The message quotes the text as typed, so both trailing spaces are still there although the
    // search itself ignores outer spaces.
    EXPECT_EQ(child<QLabel>(sheet, "noMatchingIconsLabel")->text(), "No matching icons for \u201Czzz  \u201D");

    QTest::mouseClick(child<QAbstractButton>(sheet, "iconSearchClearButton"), Qt::LeftButton);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_FALSE(isShown(sheet, "iconSearchClearButton"));
    EXPECT_TRUE(isShown(sheet, "categoryChips"));
    EXPECT_TRUE(child<QAbstractButton>(sheet, "categoryChip_Health")->isChecked());
    EXPECT_EQ(shownSymbols(sheet), health);
}

TEST_F(FolderEditorSheetTest, EscapeClosesWithoutTouchingTheStore) {
    const LogicalFolder folder{.name = "Same", .symbolName = "folder.fill"};
    store->setLogicalFolders({folder});
    FolderEditorSheet sheet(*store, folder);
    present(sheet);
    // Name and tint are both changed first, so that Escape has edits to discard.
    retype(*child<QLineEdit>(sheet, "folderNameField"), "Changed");
    QTest::mouseClick(child<QAbstractButton>(sheet, "tintSwatch_pink"), Qt::LeftButton);

    QTest::keyClick(child<QLineEdit>(sheet, "folderNameField"), Qt::Key_Escape);

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // Compares the whole list with the folder as it was before, so a change to a compared field,
    // an added entry or a removed one would show.
    EXPECT_EQ(store->logicalFolders(), QList<LogicalFolder>{folder});
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
