#pragma once

#include <QString>

// The per-user folder where KelvoGit keeps its files (the workspace file among them): the platform's
// application data location joined with "KelvoGit". Tests see a private location because they turn on
// QStandardPaths' test mode.
namespace DataFolder {
QString applicationSupportDirectory();
QString kelvoDirectory();
}
