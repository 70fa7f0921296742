#pragma once

#include <QString>

#include <functional>

class ElidedLabel;
class QColor;
class QDialog;
class QPalette;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The frame the repository tool sheets share, top to bottom: a header strip on the control background
// (a 16-point symbol, in the accent colour unless the sheet picks one, the title at 14.5 points semibold, an optional subtitle, then
// the sheet's own controls), a divider, the content, a divider and a footer whose one button closes the
// sheet (Escape does the same).
namespace ToolSheetFrame {

struct Header {
    QWidget* strip = nullptr;
    ElidedLabel* title = nullptr;
    QHBoxLayout* row = nullptr;  // the sheet appends its controls after the title
    QVBoxLayout* titles = nullptr;  // the title, then the subtitle; the sheet may add a line
};

// The title label is named "sheetTitle", the subtitle (when not empty) "sheetSubtitle"; the subtitle wraps
// rather than being cut where the sheet's controls leave it too little room. The title takes one line and
// ends in "…" where the room runs out: a sheet may name a repository or run in it, of any length.
Header header(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent,
              const std::function<QColor(const QPalette&)>& symbolColor = {});

// The footer row: flexible space and `closeTitle` ("Done", "Close"), named "closeButton".
QWidget* footer(QDialog& sheet, const QString& closeTitle);

// A plain-text label at `points` in the secondary text colour.
QLabel* secondaryText(const QString& text, double points, const char* objectName, QWidget* parent);

// Lays `sheet` out as header, divider, `content` (stretching), divider, footer.
void assemble(QDialog& sheet, QWidget* header, QWidget* content, QWidget* footer);

}  // namespace ToolSheetFrame
