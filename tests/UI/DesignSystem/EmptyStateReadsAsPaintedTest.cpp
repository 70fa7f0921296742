// An empty state's description measured in the pixels painted, in light, in dark and after a switch from
// light to dark.

#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/TextsReadAsPainted.h"

#include <QLayout>

TEST(EmptyStateReadsAsPainted, TheDescriptionReadsAfterEverySwitch) {
    TextsReadAsPainted::expectEachReads(
        {{"empty state",
          [](QWidget& host) {
              host.layout()->addWidget(new ContentUnavailableView("No Changes", "checkmark.circle", "The working copy is clean.", &host));
          },
          [](QWidget& host) {
              return QList<TextsReadAsPainted::ShownText>{TextsReadAsPainted::child(host, "contentUnavailableDescription")};
          }}});
}
