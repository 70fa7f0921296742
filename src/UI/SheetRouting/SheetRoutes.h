#pragma once

#include "UI/SheetRouting/SheetRoute.h"

#include <QList>

// Every sheet of the application, in the order the main window attaches them: the store property that
// presents it and the factory that builds it. A sheet whose feature is not in this build yet is a
// PlaceholderSheet; when the feature arrives, its row's factory becomes the real sheet.
QList<SheetRoute> applicationSheetRoutes();
