// Renders the CI inspector over a failed run with its jobs and log, in the light and the dark appearance.
// With KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include <gtest/gtest.h>

#include "CIFixtures.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/CIInspector/CIPipelineInspectorSheet.h"
#include "UI/ScreenshotSupport.h"

#include <QApplication>
#include <QTest>

namespace {

class CIInspectorScreenshots : public AppearanceScreenshots {};

TEST_P(CIInspectorScreenshots, AFailedRunWithItsLog) {
    WorkspaceStore store;
    store.setCiInspectorTitle(QStringLiteral("GitHub Actions"));
    store.setCiPipelineRuns(sampleRuns());
    store.setSelectedCIRunID(901);
    store.setCiJobs(sampleJobs());
    store.setSelectedCIJobID(2);
    store.setCiJobLogText(sampleLog());
    CIPipelineInspectorSheet sheet(store);
    sheet.show();
    QTest::qWait(50);
    const QImage image = ScreenshotSupport::save(sheet, QStringLiteral("ci-inspector") + suffix());
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(1120, 720));

    store.setCiPipelineRuns({});
    store.setCiJobs({});
    store.setCiJobLogText(QStringLiteral("Sign in to GitHub in Settings → GitHub to view GitHub Actions logs."));
    QTest::qWait(50);  // the log lays its new line out on the event loop's next turn, as it does for the user
    ScreenshotSupport::save(sheet, QStringLiteral("ci-inspector-signed-out") + suffix());
}

INSTANTIATE_TEST_SUITE_P(Appearances, CIInspectorScreenshots, testing::Bool());

}  // namespace
