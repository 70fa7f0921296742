// The comparison's +/- totals measured in the pixels painted, in light, in dark and after a switch from
// light to dark.

#include "UI/RefSheets/RefSheetTestSupport.h"
#include "UI/TextsReadAsPainted.h"
#include "UI/Tools/CompareRefsSheet.h"

#include <QLayout>

namespace {

class CompareTotalsReadAsPainted : public RefSheetTest {};

}  // namespace

TEST_F(CompareTotalsReadAsPainted, TheTotalsReadAfterEverySwitch) {
    repo->commitFile("README.md", "read me\n", "Base");
    repo->createBranch("topic");
    repo->checkout("topic");
    repo->commitFile("notes.txt", "one\ntwo\n", "Add notes");
    repo->checkout("main");
    repo->commitFile("README.md", "read me first\n", "Main edits the readme");
    activate(*repo);
    store->openCompareSheet(std::nullopt, "topic");
    ASSERT_TRUE(waitFor([&] { return !store->isLoadingComparison(); }));
    TextsReadAsPainted::expectEachReads({{"comparison",
                                          [this](QWidget& host) {
                                              // Shown inside the host, as a sheet of the window.
                                              auto* sheet = new CompareRefsSheet(*store, &host);
                                              sheet->setWindowFlags(Qt::Widget);
                                              host.layout()->addWidget(sheet);
                                          },
                                          [](QWidget& host) {
                                              return QList<TextsReadAsPainted::ShownText>{
                                                  TextsReadAsPainted::child(host, "totalAdditions"),
                                                  TextsReadAsPainted::child(host, "totalDeletions")};
                                          },
                                          QSize(1000, 640)}});
}
