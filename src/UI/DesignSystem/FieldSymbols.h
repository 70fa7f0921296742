#pragma once

#include <QSizeF>
#include <QString>

class QLineEdit;

// The symbols a text field shows inside its frame, drawn in the field's toned-down text colour as dark or
// light as seeing them there takes, and drawn again whenever the field's palette changes, so they follow a
// switch of appearance.
namespace FieldSymbols {

// A symbol at the field's leading edge (a magnifying glass on a filter field), `size` points.
void addLeading(QLineEdit& field, const QString& symbolName, QSizeF size);

// The field's own clear button, shown while it holds text. The style's clear symbol is a fixed grey that
// fades into light and dark fields alike; this one is a control that reads on the field.
void showClearButton(QLineEdit& field);

}  // namespace FieldSymbols
