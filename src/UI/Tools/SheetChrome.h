#pragma once

#include <QString>

#include <functional>

class QColor;
class QDialog;
class QHBoxLayout;
class QPalette;
class QWidget;

// The frame the tool sheets share: a header strip on the control background with a symbol, a title and
// a subtitle, and a footer with one closing button that Escape also presses.
namespace SheetChrome {

// The header panel; `controls` receives the sheet's own controls at its trailing edge.
QWidget* header(QWidget* parent, const QString& symbol, const std::function<QColor(const QPalette&)>& symbolColor,
                const QString& title, const QString& subtitle, QHBoxLayout** controls);
// The footer: flexible space and `caption` ("Done", "Close"), which closes `sheet`.
QWidget* footer(QDialog& sheet, const QString& caption);

}  // namespace SheetChrome
