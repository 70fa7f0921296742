// The activity console's own texts measured in the pixels painted, in light, in dark and after a switch
// from light to dark: the count and the Clear button on the header's translucent band, and the empty state.

#include "Core/GitEngine/GitActivityLog.h"
#include "UI/ActivityConsole/GitActivityConsoleView.h"
#include "UI/TextsReadAsPainted.h"

#include <QLayout>

using TextsReadAsPainted::child;

TEST(ConsoleTextsReadAsPainted, TheHeaderAndTheEmptyStateRead) {
    const auto console = [](QWidget& host) { host.layout()->addWidget(new GitActivityConsoleView(&host)); };
    GitActivityLog::shared().clear();
    TextsReadAsPainted::expectEachReads({{"empty console", console, [](QWidget& host) {
                                              return QList<TextsReadAsPainted::ShownText>{child(host, "consoleCount"),
                                                                                          child(host, "consoleEmptyState")};
                                          }}});
    GitActivityLog::shared().record(GitCommandLogEntry::forRun({"status"}, QStringLiteral("/tmp/repo"), 0, 12, {}, {}));
    TextsReadAsPainted::expectEachReads({{"console with a run", console, [](QWidget& host) {
                                              return QList<TextsReadAsPainted::ShownText>{child(host, "consoleCount"),
                                                                                          child(host, "clearLogButton", {2, 2, 2, 2})};
                                          }}});
    GitActivityLog::shared().clear();
}
