#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// What the scan and auto-group sheets share: the header (a tinted symbol tile, a title and a subtitle) and
// the faint band behind their options.
namespace LibrarySheetParts {

// The header row; `subtitle` receives its subtitle label (object name "sheetSubtitle") when given.
QWidget* header(const QString& symbol, const QString& title, const QString& subtitleText, QWidget* parent,
                QLabel** subtitle = nullptr);
// A plain band in the control background colour, faint, to hold the options rows.
QWidget* optionsBand(QWidget* parent);

struct Footer {
    QWidget* widget = nullptr;
    QLabel* status = nullptr;   // at the leading edge
    QPushButton* confirm = nullptr;  // object name "confirmButton", the default button (Return)
};
// The footer row: the status text, then "Cancel" (Escape too; rejects `sheet`) and the confirming button.
Footer footer(QDialog& sheet, const QString& statusObjectName, const QString& confirmTitle);
// Sets the footer's status: secondary while it reports a choice, tertiary while it asks for one.
void showStatus(QLabel& status, const QString& text, bool reportsChoice);

// "1 repository", "3 repositories".
QString counted(qsizetype count, const char* one, const char* many);

}  // namespace LibrarySheetParts
