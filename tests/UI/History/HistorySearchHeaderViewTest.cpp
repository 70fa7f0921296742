/*
 * Exercises the search header of the history column together with the store it writes to. Typing,
 * Return, the choice of a mode and the clear button go in through the header, and the query, the
 * running flag and the search results are read back from the store. Results are an optional list:
 * no value means that no results are held, while an empty list is a result without commits.
 */
#include "HistoryViewTestSupport.h"

#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/ProgressSpinner.h"
#include "UI/History/HistorySearchHeaderView.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

class HistorySearchHeaderViewTest : public HistoryViewTest {
protected:
    void SetUp() override {
        HistoryViewTest::SetUp();
        writeHistory();
        openRepository();
        header = std::make_unique<HistorySearchHeaderView>(*store, "All Commits");
        header->resize(420, 40);
        header->show();
        field = child<QLineEdit>(*header, "historySearchField");
    }

    // The header was built on `*store`, so it is destroyed before the base class tears down.
    // `field` belongs to the header and must not be used after this reset.
    void TearDown() override {
        header.reset();
        HistoryViewTest::TearDown();
    }

    bool searchFinished() {
        return waitFor([&] { return !store->isSearchingHistory(); });
    }

    std::unique_ptr<HistorySearchHeaderView> header;
    QLineEdit* field = nullptr;
};

}  // namespace

TEST_F(HistorySearchHeaderViewTest, EachModeHasItsPlaceholderAndTheMenuListsThemInOrder) {
    struct Case {
        HistorySearchMode mode;
        QString placeholder;
    };
    for (const Case& c : {Case{HistorySearchMode::message, "Filter All Commits by message, author, SHA\u2026"},
                          Case{HistorySearchMode::pickaxeCode, "Press \u21A9 to search added/removed code (-S)\u2026"},
                          Case{HistorySearchMode::pickaxeRegex, "Press \u21A9 to search diff regex (-G)\u2026"},
                          Case{HistorySearchMode::author, "Press \u21A9 to search commits by author\u2026"},
                          Case{HistorySearchMode::filePath, "Press \u21A9 to search commits touching file path\u2026"}}) {
        // The mode is set on the store, not through the header, so the header's texts have to
        // follow the store's changes.
        store->setHistorySearchMode(c.mode);
        EXPECT_EQ(field->placeholderText(), c.placeholder);
        EXPECT_EQ(child<DesignButton>(*header, "historySearchModeButton")->text(), rawValue(c.mode));
    }
    // Among the placeholders only the message mode's names the scope, so the mode goes back to
    // message before the new title is checked.
    header->setScopeTitle("main");
    store->setHistorySearchMode(HistorySearchMode::message);
    EXPECT_EQ(field->placeholderText(), "Filter main by message, author, SHA\u2026");

    auto* button = child<DesignButton>(*header, "historySearchModeButton");
    EXPECT_EQ(button->toolTip(), "History search mode: Message, Pickaxe Code (-S), Regex (-G), Author, or File Path");
    EXPECT_EQ(itemTexts(*button->menu()), (QStringList{"Message", "Code (-S)", "Regex (-G)", "Author", "File Path"}));
}

TEST_F(HistorySearchHeaderViewTest, TypingFiltersTheMessageModeAndReturnSearchesTheGitModes) {
    QTest::keyClicks(field, "dots");
    EXPECT_EQ(store->historySearchQuery(), "dots");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(store->isSearchingHistory()) << "return does nothing in the message mode";
    EXPECT_EQ(store->pickaxeSearchResults(), std::nullopt);

    header->chooseMode(HistorySearchMode::pickaxeCode);  // text in the field: searches at once
    ASSERT_TRUE(searchFinished());
    ASSERT_TRUE(store->pickaxeSearchResults().has_value());
    EXPECT_EQ(store->pickaxeSearchResults()->size(), 1);

    header->chooseMode(HistorySearchMode::pickaxeRegex);  // another git mode searches again
    ASSERT_TRUE(searchFinished());
    EXPECT_TRUE(store->pickaxeSearchResults().has_value());

    header->chooseMode(HistorySearchMode::message);
    EXPECT_EQ(store->pickaxeSearchResults(), std::nullopt) << "the message mode drops the results";

    // Setting the mode on the store leaves the search to the Return key. The earlier results were
    // dropped just before, so the six found here come from the author search.
    store->setHistorySearchMode(HistorySearchMode::author);
    field->clear();
    QTest::keyClicks(field, "Kelvo");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(searchFinished());
    ASSERT_TRUE(store->pickaxeSearchResults().has_value());
    EXPECT_EQ(store->pickaxeSearchResults()->size(), 6);
}

TEST_F(HistorySearchHeaderViewTest, ABlankQueryOnlyChangesTheModeAndTheClearButtonEmptiesTheField) {
    store->setHistorySearchMode(HistorySearchMode::author);
    // An empty list is planted as the held result, so that a blank query which dropped or replaced
    // it would show.
    store->setPickaxeSearchResults(QList<Commit>{});
    auto* clear = child<QToolButton>(*header, "historySearchClearButton");
    EXPECT_FALSE(clear->isVisible());

    QTest::keyClicks(field, " \t");
    EXPECT_TRUE(clear->isVisible()) << "white space is text for the clear button";
    header->chooseMode(HistorySearchMode::pickaxeCode);
    EXPECT_FALSE(store->isSearchingHistory());
    EXPECT_EQ(store->pickaxeSearchResults(), QList<Commit>{}) << "the held result stays";

    // Clearing the field also drops the held results, from an empty list to no value, and the
    // button hides itself once there is no text.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(store->pickaxeSearchResults(), std::nullopt);
    EXPECT_FALSE(clear->isVisible());
}

TEST_F(HistorySearchHeaderViewTest, TheSpinnerStandsInForTheMagnifierWhileGitSearches) {
    auto* magnifier = child<QLabel>(*header, "historySearchMagnifier");
    auto* spinner = header->findChild<ProgressSpinner*>();
    EXPECT_TRUE(magnifier->isVisible());
    EXPECT_FALSE(spinner->isVisible());
    // The flag is raised by hand, so the swap can be seen without the timing of a real search; it
    // is lowered again before the header is torn down.
    store->setIsSearchingHistory(true);
    EXPECT_FALSE(magnifier->isVisible());
    EXPECT_TRUE(spinner->isVisible());
    store->setIsSearchingHistory(false);
}
