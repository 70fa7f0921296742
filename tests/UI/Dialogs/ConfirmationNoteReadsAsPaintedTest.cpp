// A confirmation's coral note measured in the pixels painted, in light, in dark and after a switch from
// light to dark: dropping a branch on one that is not checked out says why merging is not offered.

#include "Core/State/StoreActionTestSupport.h"
#include "UI/Dialogs/BranchDropDialog.h"
#include "UI/TextsReadAsPainted.h"

#include <QLayout>

namespace {

class ConfirmationNoteReadsAsPainted : public StoreActionTest {};

}  // namespace

TEST_F(ConfirmationNoteReadsAsPainted, TheNoteReadsAfterEverySwitch) {
    repo.commitFile(QStringLiteral("a.txt"), "a\n", QStringLiteral("first"));
    repo.createBranch(QStringLiteral("feature/x"));
    refreshAndWait(*store);
    Branch main, feature;
    for (const Branch& branch : active().branches) (branch.name == "main" ? main : feature) = branch;
    store->setBranchDropPrompt(BranchActionPrompt{.sourceBranch = main, .targetBranch = feature});
    TextsReadAsPainted::expectEachReads({{"branch drop",
                                          [this](QWidget& host) {
                                              // Shown inside the host, as the window's own part it is.
                                              auto* dialog = new BranchDropDialog(*store, &host);
                                              dialog->setWindowFlags(Qt::Widget);
                                              host.layout()->addWidget(dialog);
                                          },
                                          [](QWidget& host) {
                                              return QList<TextsReadAsPainted::ShownText>{TextsReadAsPainted::child(host, "dialogNote")};
                                          },
                                          QSize(520, 320)}});
}
