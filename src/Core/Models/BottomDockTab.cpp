/*
 * Turns the bottom dock's tabs into their texts and back; the way back finds only tabs listed in
 * `allBottomDockTabCases()`.
 */
#include "Core/Models/BottomDockTab.h"

#include "Core/Models/RawValueLookup.h"

QString rawValue(BottomDockTab tab) {
    switch (tab) {
    case BottomDockTab::terminal: return QStringLiteral("Terminal");
    case BottomDockTab::console: return QStringLiteral("Git Console");
    }
    Q_UNREACHABLE();
}

std::optional<BottomDockTab> bottomDockTabFromRawValue(QStringView text) {
    return enumFromRawValue<BottomDockTab>(allBottomDockTabCases(), text);
}
