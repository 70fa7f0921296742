#pragma once

#include "UI/SheetRouting/SheetRoute.h"

#include <QList>

// Every sheet of the application, in the order the main window attaches them: the store property that
// presents it and the factory that builds it.
QList<SheetRoute> applicationSheetRoutes();
