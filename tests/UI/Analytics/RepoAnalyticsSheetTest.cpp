/*
 * Drives the analytics sheet through its store: each sheet test changes the WorkspaceStore after
 * the sheet exists and then reads labels, buttons and pages back by object name, so renaming a
 * widget breaks these tests. The fixture's store holds two repositories with the first one active.
 * The remaining tests call static helpers and a free function directly, without a sheet or store,
 * and pin rounding, minimum widths and colour parsing.
 */
#include <gtest/gtest.h>

#include "AnalyticsSnapshots.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/Analytics/ContributorBarsView.h"
#include "UI/Analytics/FileCompositionView.h"
#include "UI/Analytics/HexColor.h"
#include "UI/Analytics/RepoAnalyticsSheet.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class RepoAnalyticsSheetTest : public testing::Test {
protected:
    RepoAnalyticsSheetTest() {
        // The item brings its own id, which is kept so that a test can say whose figures a
        // snapshot holds. The copy put in the store carries the same id.
        const RepositoryItem item{.name = "kelvo", .localPath = "/nowhere"};
        repositoryID = item.id;
        store.setRepositories({item, RepositoryItem{.name = "notes", .localPath = "/nowhere"}});
        store.setActiveRepositoryID(item.id);
    }

    QString title(const RepoAnalyticsSheet& sheet) const { return sheet.findChild<QLabel*>("sheetTitle")->text(); }
    // The page the content area shows.
    static QString page(const RepoAnalyticsSheet& sheet) {
        // At most one name is returned, the first visible one in this order; an empty string means
        // that none of the three shows. isVisibleTo asks whether the widget would show if the
        // sheet did, so the sheet need not be on screen.
        for (const char* name : {"analyticsLoading", "analyticsEmpty", "analyticsFigures"}) {
            const auto* widget = sheet.findChild<QWidget*>(name);
            if (widget && widget->isVisibleTo(&sheet)) return QString::fromLatin1(name);
        }
        return {};
    }

    WorkspaceStore store;
    QUuid repositoryID;
};

TEST_F(RepoAnalyticsSheetTest, FollowsTheStoreThroughItsThreeStates) {
    RepoAnalyticsSheet sheet(store);
    auto* refresh = sheet.findChild<QPushButton*>("refreshButton");
    EXPECT_EQ(page(sheet), QStringLiteral("analyticsEmpty"));
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_EQ(title(sheet), QStringLiteral("Repository Analytics — kelvo"));

    // A snapshot is already there when loading starts, so the next check proves that the loading
    // page goes before figures at hand.
    store.setAnalyticsSnapshot(busyRepositorySnapshot());
    store.setAnalyticsRepositoryID(repositoryID);
    store.setIsLoadingAnalytics(true);
    EXPECT_EQ(page(sheet), QStringLiteral("analyticsLoading"));
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_TRUE(sheet.findChild<QPushButton*>("closeButton")->isEnabled());

    store.setIsLoadingAnalytics(false);
    EXPECT_EQ(page(sheet), QStringLiteral("analyticsFigures"));
    EXPECT_TRUE(refresh->isEnabled());
    QStringList values;
    // The texts are compared in the order findChildren returns them, so the order of the cards
    // counts as well as their figures.
    for (const QLabel* value : sheet.findChildren<QLabel*>("kpiValue")) values << value->text();
    EXPECT_EQ(values, (QStringList{"1500", "23", "842", "14.62 MiB"}));

    // Another repository becomes active: the figures still name the repository they belong to.
    store.setActiveRepositoryID(store.repositories()[1].id);
    EXPECT_EQ(title(sheet), QStringLiteral("Repository Analytics — kelvo"));
    store.setActiveRepositoryID(std::nullopt);
    // With neither an active repository nor a snapshot, the title keeps its prefix and dash and
    // names nobody.
    store.setAnalyticsSnapshot(std::nullopt);
    EXPECT_EQ(title(sheet), QStringLiteral("Repository Analytics — "));
}

TEST_F(RepoAnalyticsSheetTest, DropsExactlyTheCardsOfEmptyLists) {
    RepoAnalyticsSheet sheet(store);
    // Seven and twenty-four zeros are lists with entries, so their cards stay; the lists left out
    // here are empty, and their cards must not exist at all, not merely be hidden.
    RepoAnalyticsSnapshot snapshot{.weekdayActivity = QList<int>(7, 0), .hourActivity = QList<int>(24, 0)};
    store.setAnalyticsSnapshot(snapshot);
    for (const char* card : {"weeklyCard", "fileCompositionCard", "contributorsCard"})
        EXPECT_EQ(sheet.findChild<QWidget*>(card), nullptr) << card;
    for (const char* card : {"weekdayCard", "hourCard"}) EXPECT_NE(sheet.findChild<QWidget*>(card), nullptr) << card;
    EXPECT_EQ(sheet.findChildren<QWidget*>("kpiCard").size(), 4);

    // The same sheet gets a fuller snapshot, so cards dropped earlier have to appear again.
    store.setAnalyticsSnapshot(busyRepositorySnapshot());
    for (const char* card : {"weeklyCard", "fileCompositionCard", "contributorsCard"})
        EXPECT_NE(sheet.findChild<QWidget*>(card), nullptr) << card;
}

TEST_F(RepoAnalyticsSheetTest, EscapeClosesTheSheetAsDoneDoes) {
    RepoAnalyticsSheet sheet(store);
    sheet.show();
    // The spy counts only what is emitted after it is made, so it has to come before the key.
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(RepoAnalyticsSheet::weekdayLabels(), (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
}

TEST(AnalyticsProportions, RoundSharesAndKeepBarsVisible) {
    struct Share {
        int count;
        int total;
        const char* text;
    };
    // 1 of 8 is 12.5% and rounds up to 13%. A total of 0 gives the result of a total of 1: 0 of 0
    // is 0% and 2 of 0 is 200%, with no division by zero.
    for (const Share& c : {Share{1, 8, "13%"}, Share{1, 3, "33%"}, Share{0, 0, "0%"}, Share{2, 0, "200%"},
                           Share{7, 7, "100%"}}) {
        EXPECT_EQ(FileCompositionView::shareText(c.count, c.total), QString::fromLatin1(c.text)) << c.count << "/" << c.total;
    }
    EXPECT_EQ(ContributorBarsView::barWidth(300, 612, 612), 300);
    // In proportion this bar would be 300 * 2 / 612, just under 1 pixel; it gets the minimum of 6,
    // as does a count of 0 out of 0.
    EXPECT_EQ(ContributorBarsView::barWidth(300, 2, 612), 6);
    EXPECT_EQ(ContributorBarsView::barWidth(300, 0, 0), 6);
    EXPECT_EQ(FileCompositionView::legendColumns(100), 1);
    EXPECT_EQ(FileCompositionView::legendColumns(500), 4);
}

TEST(AnalyticsHexColor, ReadsTheLowTwentyFourBitsOfTheLeadingHexDigits) {
    struct Case {
        const char* text;
        QRgb rgb;
    };
    // Reading stops at the first character that is no hex digit: "#12G456" gives 0x12 and
    // "#zz1234" gives 0. Longer numbers keep their low 24 bits, so 0x1234567890 becomes 0x567890.
    // Eighteen F digits are more than 64 bits hold and must still give 0xFFFFFF.
    for (const Case& c : {Case{"#64748B", 0x64748B}, Case{"64748b", 0x64748B}, Case{"0x64748B", 0x64748B},
                          Case{"  #F05138;", 0xF05138}, Case{"", 0}, Case{"#zz1234", 0}, Case{"#12G456", 0x12},
                          Case{"FFFFFFFFFFFFFFFFFF", 0xFFFFFF}, Case{"#1234567890", 0x567890}}) {
        const QColor color = colorFromHex(QString::fromLatin1(c.text));
        // The table holds colours without alpha, while rgb() includes it, so full opacity is added
        // before comparing.
        EXPECT_EQ(color.rgb(), 0xFF000000u | c.rgb) << c.text;
        EXPECT_EQ(color.alpha(), 255) << c.text;
    }
}

}  // namespace
