// The repository popover's "All Repositories…" link measured in the pixels painted, in light, in dark and
// after a switch from light to dark.

#include "Core/State/WorkspaceStore.h"
#include "UI/Sidebar/LogicalFoldersRepoPopover.h"
#include "UI/TextsReadAsPainted.h"

#include <QLayout>

TEST(RepoPopoverReadsAsPainted, TheAllRepositoriesLinkReadsAfterEverySwitch) {
    WorkspaceStore store;
    TextsReadAsPainted::expectEachReads(
        {{"repository popover",
          [&store](QWidget& host) {
              // Shown inside the host rather than as a popup of its own.
              auto* popover = new LogicalFoldersRepoPopover(store, &host);
              popover->setWindowFlags(Qt::Widget);
              popover->setAttribute(Qt::WA_DeleteOnClose, false);
              host.layout()->addWidget(popover);
          },
          [](QWidget& host) {
              return QList<TextsReadAsPainted::ShownText>{TextsReadAsPainted::child(host, "allRepositoriesButton", {20, 2, 2, 2})};
          },
          QSize(320, 420)}});
}
