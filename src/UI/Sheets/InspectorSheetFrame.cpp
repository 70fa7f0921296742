/*
 * Builds a window-modal sheet out of the ToolSheetFrame pieces and returns pointers to the parts
 * that a sheet fills in afterwards.
 */
#include "UI/Sheets/InspectorSheetFrame.h"

#include "UI/Sheets/ToolSheetFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

InspectorSheetFrame installInspectorSheetFrame(QDialog& sheet, const QString& symbol, const QString& subtitle, int headerInset) {
    sheet.setWindowModality(Qt::WindowModal);
    // The sheet sets the title itself, from what it inspects.
    const ToolSheetFrame::Header header = ToolSheetFrame::header(symbol, QString(), subtitle, &sheet);
    header.row->setContentsMargins(headerInset, headerInset, headerInset, headerInset);
    auto* content = new QWidget(&sheet);
    InspectorSheetFrame frame;
    frame.title = header.title;
    frame.headerControls = header.row;
    frame.content = new QVBoxLayout(content);
    frame.content->setContentsMargins(0, 0, 0, 0);
    frame.content->setSpacing(0);
    // assemble installs the sheet's top-level layout, so the sheet must not have one yet. The
    // content widget is still empty here; the caller fills it through `frame.content`.
    ToolSheetFrame::assemble(sheet, header.strip, content, ToolSheetFrame::footer(sheet, QStringLiteral("Done")));
    return frame;
}
