#include <gtest/gtest.h>

#include "UI/DesignSystem/ContentUnavailableView.h"

#include <QLabel>

namespace {

const QString description = QStringLiteral(
    "Choose a modified file from the list to view syntax-highlighted diffs, visual image comparisons, and stage "
    "individual hunks.");

int descriptionHeight(const ContentUnavailableView& view) {
    return view.findChild<QLabel*>(QStringLiteral("contentUnavailableDescription"))->height();
}

}  // namespace

// A pane first shown narrow (a page of a stack gets its real width only once shown) and then widened gives
// its description the few lines it needs at the new width, not the many it needed when narrow.
TEST(ContentUnavailableView, AWidenedPaneGivesItsDescriptionTheHeightItNeedsAtItsNewWidth) {
    ContentUnavailableView widened(QStringLiteral("Select a File to Inspect"), QStringLiteral("doc.text"), description);
    widened.resize(100, 600);
    widened.show();
    widened.resize(800, 600);

    ContentUnavailableView wide(QStringLiteral("Select a File to Inspect"), QStringLiteral("doc.text"), description);
    wide.resize(800, 600);
    wide.show();

    EXPECT_EQ(descriptionHeight(widened), descriptionHeight(wide));
    EXPECT_LT(descriptionHeight(wide), 3 * QFontMetrics(wide.findChild<QLabel*>("contentUnavailableDescription")->font()).lineSpacing());
}
