#include "SidebarTestSupport.h"

#include "UI/Sidebar/SidebarFooterView.h"
#include "UI/Sidebar/SidebarTransferCardView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>

namespace {

using Status = GitTransferOperationState::Status;

TEST(SidebarTransferPercent, RoundsHalvesAwayFromZero) {
    struct Case {
        double fraction;
        const char* text;
    };
    for (const Case& c : {Case{0.004, "0%"}, Case{0.125, "13%"}, Case{0.375, "38%"}, Case{0.999, "100%"}, Case{1, "100%"},
                          Case{0, "0%"}}) {
        EXPECT_EQ(SidebarTransferCardView::percentText(c.fraction), c.text) << c.fraction;
    }
}

class SidebarTransferCard : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        show(repositoryNamed("kelvo"));
        sidebar->show();
        card = sidebar->findChild<SidebarTransferCardView*>("sidebarTransferProgressCard");
        ASSERT_NE(card, nullptr);
    }
    void publish(Status status, std::optional<double> fraction = std::nullopt, std::optional<QUuid> repositoryID = {}) {
        store->setActiveTransferOperation(GitTransferOperationState{
            .repositoryID = repositoryID.value_or(*store->activeRepositoryID()),
            .title = "Fetching remotes",
            .status = status,
            .progressFraction = fraction,
            .phaseText = status == Status::failed ? "fatal: could not read from remote" : "Receiving objects: 37%",
        });
    }
    bool shown(const char* name) const {
        auto* widget = card->findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(card);
    }
    SidebarTransferCardView* card = nullptr;
};

TEST_F(SidebarTransferCard, EachStatusHasItsLook) {
    EXPECT_FALSE(card->isVisible()) << "no transfer, no card";

    publish(Status::running);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(shown("transferProgressBar"));
    EXPECT_EQ(card->findChild<QProgressBar*>("transferProgressBar")->maximum(), 0) << "indeterminate";
    EXPECT_FALSE(shown("transferPercent"));
    EXPECT_TRUE(shown("transferOutputButton"));
    EXPECT_EQ(card->findChild<QAbstractButton*>("transferOutputButton")->text(), "Output…");
    EXPECT_FALSE(shown("dismissTransferButton"));

    publish(Status::running, 0.375);
    EXPECT_TRUE(shown("transferPercent"));
    EXPECT_EQ(card->findChild<QLabel*>("transferPercent")->text(), "38%");

    publish(Status::succeeded, 1);
    EXPECT_FALSE(shown("transferProgressBar"));
    EXPECT_FALSE(shown("transferOutputButton"));
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_FALSE(store->isTransferOutputSheetPresented()) << "a finished transfer has nothing to show";

    publish(Status::failed);
    EXPECT_TRUE(shown("dismissTransferButton"));
    EXPECT_EQ(card->findChild<QAbstractButton*>("transferOutputButton")->text(), "Details…");
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_TRUE(store->isTransferOutputSheetPresented());

    // The dismiss click stays with its button: the card does not open the output as well.
    store->setIsTransferOutputSheetPresented(false);
    QTest::mouseClick(card->findChild<QAbstractButton*>("dismissTransferButton"), Qt::LeftButton);
    EXPECT_FALSE(store->activeTransferOperation().has_value());
    EXPECT_FALSE(store->isTransferOutputSheetPresented());
    EXPECT_FALSE(card->isVisible());
}

TEST_F(SidebarTransferCard, AnotherRepositorysTransferIsNotShown) {
    publish(Status::running, std::nullopt, QUuid::createUuid());
    EXPECT_FALSE(card->isVisible());
}

TEST_F(SidebarTransferCard, FooterButtonsOpenTheirToolsAndLightUpWhenTheToolHasSomethingToShow) {
    const auto button = [&](const char* name) {
        auto* found = sidebar->findChild<SidebarFooterToolButton*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    EXPECT_FALSE(button("footerTerminalButton")->isActive());
    button("footerTerminalButton")->click();
    EXPECT_TRUE(store->isBottomDockPresented());
    EXPECT_TRUE(button("footerTerminalButton")->isActive());
    store->setActiveBottomDockTab(BottomDockTab::console);
    EXPECT_FALSE(button("footerTerminalButton")->isActive()) << "the dock shows the console";

    EXPECT_FALSE(button("footerUndoHistoryButton")->isActive());
    store->setUndoStack({GitUndoAction{}});
    EXPECT_TRUE(button("footerUndoHistoryButton")->isActive());

    const WorkspaceStore& state = *store;
    for (const auto& [name, flag] : std::initializer_list<std::pair<const char*, std::function<bool()>>>{
             {"footerCompareButton", [&] { return state.isCompareSheetPresented(); }},
             {"footerAnalyticsButton", [&] { return state.isAnalyticsSheetPresented(); }},
             {"footerHooksButton", [&] { return state.isHooksSheetPresented(); }},
             {"footerIdentitiesButton", [&] { return state.isIdentityProfilesSheetPresented(); }},
             {"footerUndoHistoryButton", [&] { return state.isUndoHistorySheetPresented(); }},
         }) {
        button(name)->click();
        EXPECT_TRUE(flag()) << name;
    }
}

}  // namespace
