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
        // Its words as painted: all of them, not cut short with "…" by a width the row squeezed it to.
        const bool resolverHasWords = !resolver->text().isEmpty() && resolver->width() >= resolver->sizeHint().width();
        if (!resolverHasWords) {
            EXPECT_FALSE(othersShown) << "the main action gave way first";
        }
        if (!othersShown && resolverHasWords) resolverKeptWordsAlone = true;
        EXPECT_NE(othersShown, more->isVisible()) << "the other choices are either shown or in the menu";
    }
    EXPECT_TRUE(resolverKeptWordsAlone);
}
