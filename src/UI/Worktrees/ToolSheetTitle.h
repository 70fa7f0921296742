#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QHBoxLayout;
class QPalette;
class QWidget;

// The leading part of the worktree, bisect and LFS sheet headers: a 36-point tile in the tool's colour
// (faint) with its symbol on it, then the title (15 points, semibold) over a secondary line (12 points).
// Returns the title's own row, so a sheet can put a badge after the title.
QHBoxLayout* addToolSheetTitle(QHBoxLayout& row, const QString& symbolName, std::function<QColor(const QPalette&)> tint,
                               qreal tileOpacity, const QString& title, const QString& subtitle, QWidget* parent);
