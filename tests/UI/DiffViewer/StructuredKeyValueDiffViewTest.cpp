// The structured preview offscreen: what the main thread does when the filter changes.

#include "UI/DiffViewer/StructuredKeyValueDiffView.h"

#include "UI/DiffViewer/PreviewWork.h"

#include "support/HostilePreviewInputs.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScopeGuard>
#include <QSemaphore>

// A keystroke in the filter passes over every entry on the preview pool, not on the main thread: with both
// preview threads held, the entries shown stay as they were until the pool is free, then show the latest
// query's, whatever was typed between.
TEST(StructuredKeyValueDiffView, TheFilterPassesOverTheEntriesOffTheMainThread) {
    StructuredKeyValueDiffView view(false);
    view.resize(900, 600);
    view.show();
    view.setTexts(HostilePreviewInputs::jsonOfKeys(300, 1), HostilePreviewInputs::jsonOfKeys(300, 2));
    ASSERT_TRUE(waitFor([&] { return !view.isReading(); }));
    ASSERT_EQ(view.entries().size(), 300);

    const auto held = std::make_shared<QSemaphore>();
    for (int thread = 0; thread < 2; ++thread) previewThreadPool().start([held] { held->acquire(); });
    auto release = qScopeGuard([held] { held->release(2); });
    auto& filter = *view.findChild<QLineEdit*>("structuredFilter");
    filter.setText("k2");
    filter.setText("k29");
    EXPECT_TRUE(view.isReading());
    EXPECT_EQ(view.entries().size(), 300) << "the main thread filtered the entries";
    release.dismiss();
    held->release(2);
    ASSERT_TRUE(waitFor([&] { return !view.isReading(); }));
    QStringList shown;
    for (const StructuredKeyValueDiff::Entry& entry : view.entries()) shown.append(entry.keyPath);
    EXPECT_EQ(shown, (QStringList{"k29", "k290", "k291", "k292", "k293", "k294", "k295", "k296", "k297", "k298", "k299"}));
}
