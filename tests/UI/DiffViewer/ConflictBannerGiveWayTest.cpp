// The conflict banner narrowed step by step: its main action, the resolver, keeps its words longest.
#include "Core/State/StoreTestSupport.h"
#include "UI/DiffViewer/ConflictBannerView.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

using ConflictBannerGiveWay = StoreTest;

}  // namespace

TEST_F(ConflictBannerGiveWay, TheOtherChoicesGoIntoTheMenuBeforeTheResolverLosesItsWords) {
    WorkspaceStore store;
    QWidget host;
    auto* banner = new ConflictBannerView(store, &host);
    host.resize(1200, 100);
    host.show();
    const auto* resolver = banner->findChild<QPushButton*>("conflictResolver");
    const auto* more = banner->findChild<QWidget*>("conflictMoreButton");
    ASSERT_TRUE(resolver && more);
    bool resolverKeptWordsAlone = false;
    for (int width = 1200; width >= banner->minimumWidth(); width -= 10) {
        banner->setGeometry(0, 0, width, banner->sizeHint().height());
        QCoreApplication::processEvents();
        SCOPED_TRACE(width);
        bool othersShown = false;
        for (const char* name : {"conflictUseMine", "conflictUseTheirs", "conflictExternalTool"})
            othersShown = othersShown || banner->findChild<QWidget*>(name)->isVisible();
        if (resolver->text().isEmpty()) {
            EXPECT_FALSE(othersShown) << "the main action gave way first";
        }
        if (!othersShown && !resolver->text().isEmpty()) resolverKeptWordsAlone = true;
        EXPECT_NE(othersShown, more->isVisible()) << "the other choices are either shown or in the menu";
    }
    EXPECT_TRUE(resolverKeptWordsAlone);
}
