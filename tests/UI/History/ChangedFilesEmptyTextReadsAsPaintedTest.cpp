// The changed-files strip's empty text measured in the pixels painted, in light, in dark and after a switch
// from light to dark.

#include "UI/History/ChangedFilesStrip.h"
#include "UI/TextsReadAsPainted.h"

#include <QLayout>

// Only the strip is built, without a store or a commit, as its texts and sizes all come from the
// options passed in.
TEST(ChangedFilesEmptyTextReadsAsPainted, TheEmptyTextReadsAfterEverySwitch) {
    TextsReadAsPainted::expectEachReads(
        {{"changed files",
          [](QWidget& host) {
              // The host is the strip's parent and so deletes it; the lambda keeps no pointer.
              auto* strip = new ChangedFilesStrip({.title = QStringLiteral("Changed Files"),
                                                   .emptyText = QStringLiteral("No changed files in this commit."),
                                                   .cornerRadius = 5,
                                                   .verticalRowPadding = 4.5,
                                                   .selectedFillOpacity = 0.15,
                                                   .selectedStrokeOpacity = 0.42,
                                                   .showsBothCountsTogether = true},
                                                  &host);
              // An empty list with no selected file is the state in which the strip shows its
              // empty text.
              strip->setFiles({}, std::nullopt);
              host.layout()->addWidget(strip);
          },
          [](QWidget& host) {
              // The label is found by object name in the host. No size is given, so the helper's
              // own default applies.
              return QList<TextsReadAsPainted::ShownText>{TextsReadAsPainted::child(host, "changedFilesEmptyText")};
          }}});
}
