#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The frame the analytics and CI inspector sheets share: a header band on the control background at
// 60 % opacity with a symbol (16 points, accent colour), a title (14.5 points, semibold, object name
// "sheetTitle") over a secondary subtitle (11.5 points), flexible space and the caller's controls; a divider;
// the content; a divider; and a footer of flexible space and "Done" (object name "doneButton"), which
// Escape triggers too. The caller sizes the sheet.
struct InspectorSheetFrame {
    QLabel* title = nullptr;
    QHBoxLayout* headerControls = nullptr;  // at the trailing end of the header
    QVBoxLayout* content = nullptr;         // between the two dividers, edge to edge
};

InspectorSheetFrame installInspectorSheetFrame(QDialog& sheet, const QString& symbol, const QString& subtitle, int headerInset);
