#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The tool sheets' frame (ToolSheetFrame) as the analytics and CI inspector sheets use it: the title is
// theirs to set, the header is inset by `headerInset`, the content is a layout edge to edge, and the
// footer's button is "Done". The caller sizes the sheet.
struct InspectorSheetFrame {
    QLabel* title = nullptr;
    QHBoxLayout* headerControls = nullptr;  // at the trailing end of the header
    QVBoxLayout* content = nullptr;         // between the two dividers, edge to edge
};

InspectorSheetFrame installInspectorSheetFrame(QDialog& sheet, const QString& symbol, const QString& subtitle, int headerInset);
