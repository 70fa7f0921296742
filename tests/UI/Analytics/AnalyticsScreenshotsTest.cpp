// Renders the analytics sheet with a busy repository's figures, in the light and the dark appearance. With
// KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include <gtest/gtest.h>

#include "AnalyticsSnapshots.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/Analytics/RepoAnalyticsSheet.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class AnalyticsScreenshots : public AppearanceScreenshots {};

TEST_P(AnalyticsScreenshots, ChartsOfABusyRepository) {
    WorkspaceStore store;
    const RepositoryItem item{.name = "kelvo", .localPath = "/nowhere"};
    store.setRepositories({item});
    store.setActiveRepositoryID(item.id);
    store.setAnalyticsSnapshot(busyRepositorySnapshot());
    store.setAnalyticsRepositoryID(item.id);
    RepoAnalyticsSheet sheet(store);
    sheet.show();
    QTest::qWait(50);
    const QImage top = ScreenshotSupport::save(sheet, QStringLiteral("analytics-top") + suffix());
    EXPECT_EQ(top.size() / top.devicePixelRatio(), QSize(920, 680));

    auto* scroll = sheet.findChild<QScrollArea*>("analyticsFigures");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QTest::qWait(50);
    ScreenshotSupport::save(sheet, QStringLiteral("analytics-bottom") + suffix());

    store.setIsLoadingAnalytics(true);
    ScreenshotSupport::save(sheet, QStringLiteral("analytics-loading") + suffix());
}

INSTANTIATE_TEST_SUITE_P(Appearances, AnalyticsScreenshots, testing::Bool());

}  // namespace
