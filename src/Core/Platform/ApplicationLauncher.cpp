/*
 * Default answers for launchers that do not override these two: nothing is started or reported.
 */
#include "Core/Platform/ApplicationLauncher.h"

bool ApplicationLauncher::openFileInApplication(const QString&, const QString&) { return false; }

bool ApplicationLauncher::compareFilesInApplication(const QString&, const QString&, const QString&) { return false; }
