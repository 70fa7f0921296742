#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The tabs of the bottom dock under the workspace.
enum class BottomDockTab { terminal, console };

constexpr std::array<BottomDockTab, 2> allBottomDockTabCases() {
    return {BottomDockTab::terminal, BottomDockTab::console};
}
QString rawValue(BottomDockTab tab);  // "Terminal", "Git Console"
std::optional<BottomDockTab> bottomDockTabFromRawValue(QStringView text);
