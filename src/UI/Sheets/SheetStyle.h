#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

class LineLimitedLabel;
class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPalette;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The look the workspace sheets share: a column of rows with 14 points between them and 20 around, a
// header of a symbol and a title, secondary text, and a button row that ends in Cancel (Escape) and the
// confirming button (Return). Sizes are logical pixels.
namespace SheetStyle {

// `base` at `pixelSize` pixels and `weight`.
QFont font(const QFont& base, int pixelSize, QFont::Weight weight = QFont::Normal);

// The primary text colour at `opacity`.
QColor primary(const QPalette& palette, qreal opacity);
// The desktop's hairline colour (the text colour, faint) at `opacity`.
QColor separator(const QPalette& palette, qreal opacity = 1.0);
QColor withOpacity(QColor color, qreal opacity);

// Makes `sheet` a window-modal dialog laid out as one leading-aligned column `width` points wide whose
// height follows its content, and returns that column.
QVBoxLayout* installColumn(QDialog& sheet, int width);
// Makes `sheet` a window-modal dialog of the fixed `size`, laid out as one column from edge to edge with no
// space between its parts (headers, dividers and lists bring their own insets), and returns that column.
QVBoxLayout* installEdgeToEdgeColumn(QDialog& sheet, QSize size);

// The header row: `symbol` (16 points, accent colour) and `title` (15 points, semibold, object name
// "sheetTitle"), 8 points apart.
QHBoxLayout* headerRow(const QString& symbol, const QString& title, QWidget* parent);

// A label drawn in the secondary text colour, which follows the palette.
QLabel* secondaryLabel(const QString& text, int pixelSize, QWidget* parent, QFont::Weight weight = QFont::Normal);
// Draws `label`'s text in the secondary colour from now on, following the palette: the palette's
// placeholder colour, darkened or lightened where it would be too faint to read on what is under it.
void showAsSecondaryText(QWidget& label);

// A label for a refusal under a field: red (as dark or light as reading it takes, following the
// appearance), wrapped at the column's width to at most `problemLineLimit` lines, hidden while it has no text.
constexpr int problemLineLimit = 4;
LineLimitedLabel* problemLabel(const char* objectName, QWidget* parent);
void setProblem(LineLimitedLabel& label, const QString& problem);

struct Buttons {
    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
};

// Appends the button row to `column`: `leading` (when given) at the leading edge, flexible space, "Cancel"
// (object name "cancelButton", closes the sheet as rejected; Escape does the same) and the confirming
// button (object name "confirmButton", the default button, so Return clicks it while it is enabled, and
// accent-filled to look it). The caller connects the confirming button.
Buttons addButtonRow(QBoxLayout& column, QDialog& sheet, const QString& confirmTitle, QWidget* leading = nullptr);

}
