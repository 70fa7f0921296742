#pragma once

#include <QMessageBox>

#include <memory>

// A message box whose text and informative text show exactly as written, with no buttons yet. Qt reads a
// message box's texts as rich text when they look like markup, and `setTextFormat` reaches only the main
// label: the informative label is made later, as automatic text. A folder named `<img src=/some/file>` would
// make the box read that local file (a named pipe there holds the window). Every message box is made here.
std::unique_ptr<QMessageBox> makePlainMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                                 const QString& informativeText, QWidget* parent);
