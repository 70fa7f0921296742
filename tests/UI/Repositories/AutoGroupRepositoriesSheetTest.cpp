#include "UI/Sheets/SheetTestSupport.h"

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/LinkButton.h"
#include "UI/Repositories/AutoGroupRepositoriesSheet.h"
#include "UI/Sheets/SegmentedControl.h"
#include "support/PaintedTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <algorithm>

namespace {

class AutoGroupRepositoriesSheetTest : public SheetTest {
protected:
    static RepositoryItem repository(const QString& path) {
        return RepositoryItem{.name = path.section(u'/', -1), .localPath = path};
    }
    // Two folders on disk with two repositories each, and two repositories sharing a prefix elsewhere.
    void fillLibrary() {
        store->setRepositories({repository("/work/api/server"), repository("/work/api/client"),
                                repository("/work/web/site"), repository("/work/web/admin"),
                                repository("/x/acme-one"), repository("/y/acme-two")});
    }
    static QListView* list(const QWidget& sheet) { return child<QListView>(sheet, "proposalsList"); }
    static QRect rowRect(const QWidget& sheet, int row) { return list(sheet)->visualRect(list(sheet)->model()->index(row, 0)); }
    static void clickAt(const QWidget& sheet, const QPoint& point) {
        QTest::mouseClick(list(sheet)->viewport(), Qt::LeftButton, {}, point);
    }
    static QPoint checkbox(const QWidget& sheet, int row) { return rowRect(sheet, row).topLeft() + QPoint(19, 21); }
    static QPoint pencil(const QWidget& sheet, int row, const QString& name) {
        const QRect rect = rowRect(sheet, row);
        const qreal column = rect.width() - 12 - 4 - 12 - 14 - 10;
        const qreal nameWidth = std::min(QFontMetricsF(DesignFonts::system(13, QFont::DemiBold)).horizontalAdvance(name) + 1,
                                         column * 0.45);
        return rect.topLeft() + QPoint(int(12 + 14 + 10 + 12 + 7 + nameWidth + 4 + 7), 3 + 9 + 10);
    }
    static QString status(const QWidget& sheet) { return child<QLabel>(sheet, "groupingStatus")->text(); }
    static QString applyTitle(const QWidget& sheet) { return child<QPushButton>(sheet, "confirmButton")->text(); }
};

TEST_F(AutoGroupRepositoriesSheetTest, OpensOnSmartWithTheRecommendedSelection) {
    fillLibrary();
    AutoGroupRepositoriesSheet sheet(*store);
    present(sheet);

    // Two folders of two, and /x and /y with one each (the option for two per folder is off).
    ASSERT_EQ(sheet.proposals().size(), 4);
    EXPECT_EQ(sheet.selectedProposalIDs().size(), 4);
    EXPECT_EQ(status(sheet), "6 repositories \u2192 4 folders");
    EXPECT_EQ(applyTitle(sheet), "Group 6 Repos");

    clickAt(sheet, checkbox(sheet, 0));
    clickAt(sheet, rowRect(sheet, 1).center() + QPoint(rowRect(sheet, 1).width() / 3, 0));
    EXPECT_EQ(sheet.selectedProposalIDs().size(), 2);
    EXPECT_EQ(status(sheet), "2 repositories \u2192 2 folders");
    clickAt(sheet, checkbox(sheet, 3));
    EXPECT_EQ(status(sheet), "1 repository \u2192 1 folder");
    EXPECT_EQ(applyTitle(sheet), "Group 1 Repos");
    child<LinkButton>(sheet, "clearButton")->click();
    EXPECT_EQ(status(sheet), "Select groups to create or update");
    EXPECT_EQ(applyTitle(sheet), "Apply Grouping");
    EXPECT_FALSE(child<QPushButton>(sheet, "confirmButton")->isEnabled());
    child<LinkButton>(sheet, "selectAllButton")->click();

    // A change of mode recomputes and reselects; "Name Prefix" hides the two-repository option.
    child<SegmentedControl>(sheet, "modePicker")->setCurrentIndex(2);
    EXPECT_FALSE(child<QCheckBox>(sheet, "skipSingleRepoFoldersToggle")->isVisible());
    EXPECT_EQ(child<QLabel>(sheet, "sheetSubtitle")->text(),
              "Groups sibling repositories that share a common project name prefix (e.g. qvx-*, silverbrookowls-*).");
    ASSERT_EQ(sheet.proposals().size(), 1);
    EXPECT_EQ(sheet.proposals()[0].folderName, "acme");
    child<SegmentedControl>(sheet, "modePicker")->setCurrentIndex(1);
    EXPECT_TRUE(child<QCheckBox>(sheet, "skipSingleRepoFoldersToggle")->isVisible());
}

TEST_F(AutoGroupRepositoriesSheetTest, RootContainersArePreselectedOnlyWhenNothingElseIs) {
    store->setRepositories({repository("/code/a"), repository("/code/team/b")});
    AutoGroupRepositoriesSheet sheet(*store);
    child<SegmentedControl>(sheet, "modePicker")->setCurrentIndex(1);  // parent folders: /code holds /code/team
    ASSERT_EQ(sheet.proposals().size(), 2);
    EXPECT_EQ(sheet.selectedProposalIDs().size(), 1) << "the non-root proposal only";

    store->setRepositories({repository("~/solo")});  // the home folder is always a root container
    child<QCheckBox>(sheet, "skipSingleRepoFoldersToggle")->setChecked(true);
    child<QCheckBox>(sheet, "skipSingleRepoFoldersToggle")->setChecked(false);
    ASSERT_EQ(sheet.proposals().size(), 1);
    EXPECT_TRUE(sheet.proposals()[0].isRootContainer);
    EXPECT_EQ(sheet.selectedProposalIDs().size(), 1) << "with only root containers, all are preselected";
    child<LinkButton>(sheet, "recommendedButton")->click();
    EXPECT_TRUE(sheet.selectedProposalIDs().isEmpty()) << "Recommended never falls back to them";

    store->setRepositories({});
    child<QCheckBox>(sheet, "onlyUngroupedToggle")->setChecked(false);
    EXPECT_EQ(child<ContentUnavailableView>(sheet, "proposalsEmptyState")->description(),
              "No matching parent folders or shared prefixes were found.");
    EXPECT_FALSE(child<LinkButton>(sheet, "selectAllButton")->isEnabled());
}

// The names under a proposal take at most two lines; where they need more, the names are cut with an
// ellipsis and the count of the others still ends the text, as painted.
TEST_F(AutoGroupRepositoriesSheetTest, TheCountOfTheOthersIsNeverCutFromTheNames) {
    struct Case {
        const char* name;
        QString stem;
        int repositories;
        QString more;
        bool cut;
    };
    for (const Case& c : {Case{"short names", "r", 8, " +1 more", false},
                          Case{"long names", "a-repository-with-a-rather-long-descriptive-name-", 10, " +3 more", true}}) {
        QList<RepositoryItem> repositories;
        for (int index = 0; index < c.repositories; ++index)
            repositories.append(repository(QStringLiteral("/work/big/%1%2").arg(c.stem).arg(index)));
        store->setRepositories(repositories);
        AutoGroupRepositoriesSheet sheet(*store);
        present(sheet);
        ASSERT_EQ(sheet.proposals().size(), 1) << c.name;
        const QStringList painted = paintedTexts(*list(sheet)->viewport());
        const auto last = std::find_if(painted.begin(), painted.end(),
                                       [&](const QString& text) { return text.endsWith(c.more.trimmed()); });
        ASSERT_NE(last, painted.end()) << c.name << ": " << painted.join(u'|').toStdString();
        EXPECT_TRUE(last->endsWith(c.more)) << c.name << ": " << last->toStdString();
        EXPECT_EQ(last->contains(u'\u2026'), c.cut) << c.name << ": " << last->toStdString();
    }
}

TEST_F(AutoGroupRepositoriesSheetTest, ARenamedProposalAppliesUnderItsNewName) {
    const LogicalFolder api{.name = "API"};
    store->setLogicalFolders({api});
    store->setRepositories({repository("/work/api/server"), repository("/work/api/client")});
    AutoGroupRepositoriesSheet sheet(*store);
    present(sheet);
    ASSERT_EQ(sheet.proposals().size(), 1);
    EXPECT_EQ(sheet.proposals()[0].existingFolderID, api.id);

    clickAt(sheet, pencil(sheet, 0, "API"));
    auto* field = list(sheet)->findChild<QLineEdit*>("proposalNameField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "API");
    retype(*field, "  Backend ");
    clickAt(sheet, rowRect(sheet, 0).center() + QPoint(rowRect(sheet, 0).width() / 3, 10));
    EXPECT_EQ(sheet.selectedProposalIDs().size(), 1) << "a click on the row being edited keeps its selection";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(list(sheet)->isPersistentEditorOpen(list(sheet)->model()->index(0, 0))) << "Return ends the editing";
    EXPECT_TRUE(sheet.isVisible()) << "and only the editing: the sheet stays open";
    EXPECT_EQ(store->logicalFolders().size(), 1) << "nothing is applied yet";
    EXPECT_EQ(sheet.selectedProposals()[0].folderName, "Backend");

    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_EQ(store->logicalFolders().size(), 2);
    EXPECT_EQ(store->logicalFolders()[1].name, "Backend");
    EXPECT_EQ(toasts.last().title, "Grouped 2 repositories into 1 folder");
}

TEST_F(AutoGroupRepositoriesSheetTest, EscapeClosesWithoutAChange) {
    fillLibrary();
    AutoGroupRepositoriesSheet sheet(*store);
    present(sheet);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_TRUE(store->logicalFolders().isEmpty());
}

}  // namespace
